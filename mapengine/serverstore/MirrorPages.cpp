#include "mapengine/serverstore/MirrorPages.h"

#include <sqlite3.h>

#ifdef __linux__
#include <unistd.h>
#endif

#include <QtEndian>
#include <algorithm>
#include <cstring>

namespace mapengine::MirrorPages {

namespace {

// The kinds of B-tree page of a rowid table.
constexpr uchar kInteriorPage = 0x05;
constexpr uchar kLeafPage = 0x0D;
constexpr size_t kLeafHeader = 8;
constexpr size_t kInteriorHeader = 12;
constexpr size_t kWriteRun = 1 << 20;  // appended pages written in runs of about this many bytes
constexpr size_t kSyncRun = 1 << 20;   // written between two syncs behind the writes
constexpr size_t kRunsAhead = 4;       // runs handed over that wait to be written, at most
// The most one write of SQLite's own file handle takes: its Unix layer writes less than 128 KiB a call
// (and reports the rest as a full disk).
constexpr size_t kMostPerWrite = 1 << 16;

// SQLite's variable-length integer: 7 bits a byte, most significant first; the ninth byte whole.
size_t putVarint(uchar* out, quint64 value) {
  if (value <= 0x7f) {
    out[0] = uchar(value);
    return 1;
  }
  if (value & (quint64(0xff000000) << 32)) {
    out[8] = uchar(value);
    value >>= 8;
    for (int i = 7; i >= 0; --i, value >>= 7) out[i] = uchar((value & 0x7f) | 0x80);
    return 9;
  }
  uchar reversed[9];
  size_t n = 0;
  for (; value != 0; value >>= 7) reversed[n++] = uchar((value & 0x7f) | 0x80);
  reversed[0] &= 0x7f;
  for (size_t i = 0; i < n; ++i) out[i] = reversed[n - 1 - i];
  return n;
}

size_t varintSize(quint64 value) {
  uchar scratch[9];
  return putVarint(scratch, value);
}

void putPageHeader(uchar* page, uchar kind, int cells, size_t content) {
  page[0] = kind;
  qToBigEndian<quint16>(0, page + 1);  // no free blocks
  qToBigEndian<quint16>(quint16(cells), page + 3);
  qToBigEndian<quint16>(quint16(content == 65536 ? 0 : content), page + 5);
  page[7] = 0;  // no fragments
}

}  // namespace

bool writeAt(sqlite3_file* file, const uchar* data, size_t size, qint64 offset) {
  for (size_t at = 0; at < size; at += kMostPerWrite)
    if (file->pMethods->xWrite(file, data + at, int(std::min(kMostPerWrite, size - at)), offset + qint64(at)) !=
        SQLITE_OK)
      return false;
  return true;
}

// --- PageFile ---

PageFile::PageFile(sqlite3_file* file, int pageSize, quint32 last, int writeback)
    : mFile(file), mPageSize(pageSize), mLast(last), mFirstWaiting(last + 1), mWriteback(writeback) {
  mWaiting.reserve(kWriteRun + size_t(pageSize));
#ifdef __linux__
  if (mWriteback >= 0) mSyncer = std::thread([this] { syncWhileWriting(); });
#endif
  mWriter = std::thread([this] { writeRuns(); });
}

PageFile::~PageFile() {
  {
    const std::lock_guard<std::mutex> lock(mRunLock);
    mRuns.clear();
    mWritingEnd = true;
  }
  mRunsChanged.notify_all();
  mWriter.join();
  if (!mSyncer.joinable()) return;
  {
    const std::lock_guard<std::mutex> lock(mSyncLock);
    mSyncEnd = true;
  }
  mSyncOrder.notify_one();
  mSyncer.join();
}

// Each run handed over written in turn; a failed write fails the page file, and the runs after it are
// dropped.
void PageFile::writeRuns() {
  std::unique_lock<std::mutex> lock(mRunLock);
  for (;;) {
    mRunsChanged.wait(lock, [this] { return !mRuns.empty() || mWritingEnd; });
    if (mRuns.empty()) return;
    Run run = std::move(mRuns.front());
    mRuns.pop_front();
    mWritingRun = true;
    lock.unlock();
    if (!failed() && !writeAt(mFile, run.bytes.data(), run.bytes.size(), run.offset)) mFailed = true;
    askForSync(run.bytes.size());
    run.bytes.clear();
    lock.lock();
    mSpareBuffers.push_back(std::move(run.bytes));
    mWritingRun = false;
    mRunsChanged.notify_all();
  }
}

// Each sync asked for, one after another; one asked for while one is under way follows it. A sync
// that fails here fails again at the end, where the file's own handle reports it.
void PageFile::syncWhileWriting() {
  std::unique_lock<std::mutex> lock(mSyncLock);
  for (;;) {
    mSyncOrder.wait(lock, [this] { return mSyncWanted || mSyncEnd; });
    if (mSyncEnd) return;
    mSyncWanted = false;
    lock.unlock();
#ifdef __linux__
    (void)::fdatasync(mWriteback);
#endif
    lock.lock();
  }
}

// A sync behind the writes asked for after each kSyncRun bytes written.
void PageFile::askForSync(size_t written) {
  mUnsynced += written;
  if (!mSyncer.joinable() || mUnsynced < kSyncRun) return;
  mUnsynced = 0;
  {
    const std::lock_guard<std::mutex> lock(mSyncLock);
    mSyncWanted = true;
  }
  mSyncOrder.notify_one();
}

quint32 PageFile::append(const uchar* page) {
  mWaiting.insert(mWaiting.end(), page, page + mPageSize);
  const quint32 number = ++mLast;
  if (mWaiting.size() >= kWriteRun) handOver();
  return number;
}

// The pages waiting handed to the writing thread as one run, while at most kRunsAhead wait there.
void PageFile::handOver() {
  if (mWaiting.empty()) return;
  Run run{std::move(mWaiting), qint64(mFirstWaiting - 1) * mPageSize};
  mFirstWaiting = mLast + 1;
  std::unique_lock<std::mutex> lock(mRunLock);
  mRunsChanged.wait(lock, [this] { return mRuns.size() < kRunsAhead; });
  mRuns.push_back(std::move(run));
  if (mSpareBuffers.empty()) {
    mWaiting = {};
    mWaiting.reserve(kWriteRun + size_t(mPageSize));
  } else {
    mWaiting = std::move(mSpareBuffers.back());
    mSpareBuffers.pop_back();
  }
  lock.unlock();
  mRunsChanged.notify_all();
}

void PageFile::waitUntilWritten() {
  std::unique_lock<std::mutex> lock(mRunLock);
  mRunsChanged.wait(lock, [this] { return mRuns.empty() && !mWritingRun; });
}

bool PageFile::put(quint32 number, const uchar* page) {
  if (number == 0 || number >= mFirstWaiting) mFailed = true;
  if (failed()) return false;
  waitUntilWritten();
  if (!failed() && !writeAt(mFile, page, size_t(mPageSize), qint64(number - 1) * mPageSize)) mFailed = true;
  return !failed();
}

bool PageFile::flush() {
  handOver();
  waitUntilWritten();
  return !failed();
}

// --- TableTree ---

TableTree::TableTree(PageFile& file, quint32 root)
    : mFile(file),
      mRoot(root),
      mUsable(size_t(file.pageSize())),
      // The most and the least of a payload kept in its leaf cell (the rest on overflow pages).
      mMaxLocal(mUsable - 35),
      mMinLocal((mUsable - 12) * 32 / 255 - 23),
      mLeaf(mUsable),
      mOverflow(mUsable) {
  startLeaf();
}

void TableTree::startLeaf() {
  std::fill(mLeaf.begin(), mLeaf.end(), uchar(0));
  mLeafCells = 0;
  mLeafContent = mUsable;
}

// The leaf filled: written, or held while it may be the only one (the root).
void TableTree::closeLeaf() {
  putPageHeader(mLeaf.data(), kLeafPage, mLeafCells, mLeafContent);
  if (mLeaves.empty() && !mFirstLeafWaiting) {
    mFirstLeaf = mLeaf;
    mFirstLeafWaiting = true;
    mLeaves.push_back({0, mLeafMax});
  } else {
    if (mFirstLeafWaiting) {
      mLeaves.front().page = mFile.append(mFirstLeaf.data());
      mFirstLeafWaiting = false;
    }
    mLeaves.push_back({mFile.append(mLeaf.data()), mLeafMax});
  }
  startLeaf();
}

// The part of a payload beyond its cell on a chain of overflow pages; the chain's first page.
quint32 TableTree::spill(const uchar* rest, size_t size) {
  const size_t perPage = mUsable - 4;
  const quint32 first = mFile.nextPage();
  for (size_t at = 0; at < size; at += perPage) {
    std::fill(mOverflow.begin(), mOverflow.end(), uchar(0));
    const size_t part = std::min(perPage, size - at);
    // Appended one after another: the next page of the chain is the one after this.
    qToBigEndian<quint32>(at + part < size ? mFile.nextPage() + 1 : 0, mOverflow.data());
    std::memcpy(mOverflow.data() + 4, rest + at, part);
    mFile.append(mOverflow.data());
  }
  return first;
}

bool TableTree::add(qint64 key, const uchar* record, size_t size) {
  if (mRows > 0 && key <= mLastKey) return false;
  size_t local = size;
  if (size > mMaxLocal) {
    const size_t spread = mMinLocal + (size - mMinLocal) % (mUsable - 4);
    local = spread <= mMaxLocal ? spread : mMinLocal;
  }
  uchar head[18];
  size_t headSize = putVarint(head, size);
  headSize += putVarint(head + headSize, quint64(key));
  const size_t cell = std::max<size_t>(headSize + local + (local < size ? 4 : 0), 4);
  if (kLeafHeader + 2 * size_t(mLeafCells + 1) + (mUsable - mLeafContent) + cell > mUsable) closeLeaf();
  const quint32 overflow = local < size ? spill(record + local, size - local) : 0;
  mLeafContent -= cell;
  uchar* at = mLeaf.data() + mLeafContent;
  std::memcpy(at, head, headSize);
  std::memcpy(at + headSize, record, local);
  if (overflow != 0) qToBigEndian<quint32>(overflow, at + headSize + local);
  qToBigEndian<quint16>(quint16(mLeafContent), mLeaf.data() + kLeafHeader + 2 * size_t(mLeafCells));
  ++mLeafCells;
  mLeafMax = key;
  mLastKey = key;
  ++mRows;
  return !mFile.failed();
}

bool TableTree::finish() {
  if (mRows == 0) return !mFile.failed();
  if (mLeafCells > 0) closeLeaf();
  if (mFirstLeafWaiting) {
    mFirstLeafWaiting = false;
    return mFile.put(mRoot, mFirstLeaf.data());
  }
  return writeLevels();
}

// The interior levels, each page's cells its children but the last (the page's right-most child),
// up to the one page that is the root.
bool TableTree::writeLevels() {
  std::vector<Child> children = std::move(mLeaves);
  std::vector<uchar> page(mUsable);
  for (;;) {
    std::vector<std::vector<uchar>> pages;
    std::vector<qint64> maxKeys;
    const size_t n = children.size();
    for (size_t first = 0; first < n;) {
      // The cells that fit; the child after them is the right-most one.
      size_t used = kInteriorHeader, last = first;
      while (last + 1 < n && used + 2 + 4 + varintSize(quint64(children[last].maxKey)) <= mUsable)
        used += 2 + 4 + varintSize(quint64(children[last++].maxKey));
      // Never a page of one child: the one left over goes with the last but one.
      if (n - (last + 1) == 1 && last - first >= 2) --last;
      std::fill(page.begin(), page.end(), uchar(0));
      size_t content = mUsable;
      for (size_t i = first; i < last; ++i) {
        uchar cell[13];
        qToBigEndian<quint32>(children[i].page, cell);
        const size_t size = 4 + putVarint(cell + 4, quint64(children[i].maxKey));
        content -= size;
        std::memcpy(page.data() + content, cell, size);
        qToBigEndian<quint16>(quint16(content), page.data() + kInteriorHeader + 2 * (i - first));
      }
      putPageHeader(page.data(), kInteriorPage, int(last - first), content);
      qToBigEndian<quint32>(children[last].page, page.data() + 8);
      pages.push_back(page);
      maxKeys.push_back(children[last].maxKey);
      first = last + 1;
    }
    if (pages.size() == 1) return mFile.put(mRoot, pages.front().data());
    children.clear();
    for (size_t i = 0; i < pages.size(); ++i) children.push_back({mFile.append(pages[i].data()), maxKeys[i]});
  }
}

// --- records ---

void blobRecord(std::vector<uchar>& record, const char* prefix, size_t prefixSize, const char* data, qint64 size) {
  const size_t blob = size < 0 ? 0 : prefixSize + size_t(size);
  record.resize(11 + blob);
  // The header: its own size, the rowid's column (null in the record), the blob's type.
  record[1] = 0;
  size_t header = 2;
  if (size < 0)
    record[header++] = 0;
  else
    header += putVarint(record.data() + header, quint64(blob) * 2 + 12);
  record[0] = uchar(header);
  if (size >= 0) {
    std::memcpy(record.data() + header, prefix, prefixSize);
    std::memcpy(record.data() + header + prefixSize, data, size_t(size));
  }
  record.resize(header + blob);
}

size_t integerRecord(uchar* out, qint64 value) {
  // The smallest of SQLite's integer forms that holds the value: 1, 2, 3, 4, 6 or 8 bytes.
  static constexpr struct {
    int bytes;
    uchar type;
  } forms[] = {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {6, 5}, {8, 6}};
  for (const auto& form : forms) {
    const qint64 limit = form.bytes == 8 ? 0 : qint64(1) << (8 * form.bytes - 1);
    if (form.bytes < 8 && (value < -limit || value >= limit)) continue;
    out[0] = 3;
    out[1] = 0;
    out[2] = form.type;
    for (int i = 0; i < form.bytes; ++i) out[3 + i] = uchar(quint64(value) >> (8 * (form.bytes - 1 - i)));
    return size_t(3 + form.bytes);
  }
  return 0;
}

}  // namespace mapengine::MirrorPages
