#pragma once
// Tables of a fresh SQLite file written as pages, without SQLite's inserts: each table's B-tree built
// bottom-up from its rows in key order (leaves filled one after another, then the levels above them,
// the top one at the table's root page), in SQLite's file format. For the copy built whole
// (MirrorFile.h), where one insert per row costs several times what the server takes to send it.
//
// Only rowid tables are written; a row's record is the caller's (recordOf... below give the two forms
// the copy needs). Pages are appended after the pages the file already holds and written through the
// SQLite connection's own file handle, under its lock (another descriptor of the file would drop
// SQLite's POSIX locks on closing).

#include <QByteArray>
#include <QtGlobal>

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

struct sqlite3_file;

namespace mapengine::MirrorPages {

/// Writes size bytes at offset of the file through its own handle; false when a write fails.
bool writeAt(sqlite3_file* file, const uchar* data, size_t size, qint64 offset);

/// The pages of a file from a given page on, appended in order and written in runs by a thread of
/// the page file's own, so that the thread appending them goes on making pages while the system
/// copies the last run into its cache.
class PageFile {
 public:
  /// Pages of pageSize bytes (all usable) appended after page last. With a descriptor of the same file
  /// (writeback, -1: none; open until the page file is gone; Linux), a thread of the page file's own
  /// syncs what was written through it after each MiB while the writing goes on, so that the sync at
  /// the end finds little left to write (the system's own early writeback leaves a virtual machine's
  /// disk cache to that sync).
  PageFile(sqlite3_file* file, int pageSize, quint32 last, int writeback = -1);
  /// Drops the runs not yet written (a page file is flushed before it is used) and waits for a write
  /// and a sync under way.
  ~PageFile();
  PageFile(const PageFile&) = delete;
  PageFile& operator=(const PageFile&) = delete;

  int pageSize() const { return mPageSize; }
  /// The number the next appended page gets.
  quint32 nextPage() const { return mLast + 1; }
  /// The number of the last page appended (or of the last page before).
  quint32 lastPage() const { return mLast; }
  /// Appends a page (pageSize bytes); its number.
  quint32 append(const uchar* page);
  /// Writes a page at its number (one before the appended ones) once the runs handed over before it
  /// are written; false when a write failed (then or before).
  bool put(quint32 number, const uchar* page);
  /// Writes what waits and waits until it is written; false when a write failed (then or before).
  bool flush();
  /// A write failed (here or on the writing thread).
  bool failed() const { return mFailed.load(std::memory_order_relaxed); }

 private:
  struct Run {
    std::vector<uchar> bytes;
    qint64 offset = 0;
  };
  void handOver();
  void waitUntilWritten();
  void writeRuns();
  void askForSync(size_t written);
  void syncWhileWriting();

  sqlite3_file* mFile;
  int mPageSize;
  quint32 mLast;
  quint32 mFirstWaiting;
  std::vector<uchar> mWaiting;  // appended pages not yet handed over, from mFirstWaiting on
  int mWriteback;
  std::atomic<bool> mFailed{false};
  // The runs handed over to the writing thread, in order, and their buffers once written.
  std::mutex mRunLock;
  std::condition_variable mRunsChanged;
  std::deque<Run> mRuns;
  std::vector<std::vector<uchar>> mSpareBuffers;
  bool mWritingRun = false;
  bool mWritingEnd = false;
  // The syncs behind the writes: the bytes written since the last one asked for, and the thread's
  // orders (a sync to make, the end).
  size_t mUnsynced = 0;
  std::mutex mSyncLock;
  std::condition_variable mSyncOrder;
  bool mSyncWanted = false;
  bool mSyncEnd = false;
  std::thread mSyncer;
  std::thread mWriter;  // last: started once the rest is set
};

/// One rowid table's B-tree, its rows added in ascending key.
class TableTree {
 public:
  /// The tree whose root is page root (a page before the ones appended, written at finish()).
  TableTree(PageFile& file, quint32 root);
  /// Adds a row: its key and its record; false when the key is not above the last one or a write failed.
  bool add(qint64 key, const uchar* record, size_t size);
  /// Writes the levels above the leaves and the root; a tree without rows leaves the root page as it
  /// is. False when a write failed.
  bool finish();
  qint64 rows() const { return mRows; }
  /// The key of the last row added (with rows).
  qint64 lastKey() const { return mLastKey; }

 private:
  struct Child {
    quint32 page;
    qint64 maxKey;
  };
  void startLeaf();
  void closeLeaf();
  quint32 spill(const uchar* rest, size_t size);
  bool writeLevels();

  PageFile& mFile;
  quint32 mRoot;
  size_t mUsable;
  size_t mMaxLocal;
  size_t mMinLocal;
  std::vector<uchar> mLeaf;  // the leaf being filled
  int mLeafCells = 0;
  size_t mLeafContent = 0;  // where its cells begin
  qint64 mLeafMax = 0;
  bool mFirstLeafWaiting = false;  // the first leaf is held: it is the root if no second comes
  std::vector<uchar> mFirstLeaf;
  std::vector<uchar> mOverflow;  // an overflow page being filled
  std::vector<Child> mLeaves;
  qint64 mRows = 0;
  qint64 mLastKey = 0;
};

/// The record of a row (the rowid's column, then a blob: prefix's bytes and then data's, or null for
/// a size below 0) into record, which is made as long as the record.
void blobRecord(std::vector<uchar>& record, const char* prefix, size_t prefixSize, const char* data, qint64 size);
/// The whole record of a row (the rowid's column, then an integer), written to out (at least 12
/// bytes); its size.
size_t integerRecord(uchar* out, qint64 value);

}  // namespace mapengine::MirrorPages
