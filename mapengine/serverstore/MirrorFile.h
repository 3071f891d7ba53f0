#pragma once
// The copy on the clerk's machine (ServerMirror.h) built whole as a fresh file written page by page:
// its schema made by SQLite in a database in memory (the copy's own tables, each layer's table and
// R-tree, no rows), the rows of each layer's table and of its R-tree's tables then written as pages
// (MirrorPages.h) after the schema's pages, and the schema's first page, which holds the file's
// header, last. One insert per row would cost several times what the server takes to send the rows.
//
// The file is the one of the copy's connection, which holds SQLite's exclusive lock on it throughout
// (no other connection reads or writes it) and writes nothing itself meanwhile; the header written
// last tells that connection that the file changed, so that it reads it anew. A build that fails
// leaves the file damaged: the caller makes it anew. The caller syncs the file once it is whole; the
// pages are synced behind the writes as they go (Linux, MirrorPages.h), so that little is left for
// that sync.

#include "mapengine/serverstore/MirrorPages.h"
#include "mapengine/serverstore/MirrorRtree.h"

#include <QByteArray>
#include <QString>
#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_file;

namespace mapengine {

/// The header of a GeoPackage blob without envelope (little-endian, srs 0) that the copy puts before
/// a figure's WKB.
inline constexpr char kMirrorBlobHeader[8] = {'G', 'P', 0, 1, 0, 0, 0, 0};

/// The name of the R-tree of a layer's table in the copy.
inline QString mirrorRtreeName(const QString& layer) {
  return QStringLiteral("rtree_%1_geom").arg(layer);
}

class MirrorFile {
 public:
  /// The file of db (see above) to be written anew with the schema makeSchema makes in an empty
  /// database (the given layers' tables among it, named as given); nullptr when the file or the
  /// schema is not of the form written here (the caller then inserts the rows). Nothing is written yet.
  /// rowsWritten, when given, counts the layers' rows written.
  static std::unique_ptr<MirrorFile> make(sqlite3* db, const std::vector<QString>& layers,
                                          const std::function<bool(sqlite3*)>& makeSchema,
                                          std::atomic<qint64>* rowsWritten = nullptr);
  /// Only once the connection's transaction has ended: the file's descriptor of its own that it closes
  /// would take the connection's locks with it (POSIX drops a process's locks on a file with any of
  /// its descriptors).
  ~MirrorFile();
  MirrorFile(const MirrorFile&) = delete;
  MirrorFile& operator=(const MirrorFile&) = delete;

  /// Writes the schema's pages but the first: the file's header stays as it was until finish().
  bool writeSchema();
  /// Adds a row to the layer (its index in the layers; size -1: no figure); rows of one layer come
  /// one after another, best in ascending "OID" (a row after many above it comes late). False when a
  /// write failed; an "OID" that comes twice fails the layer (here or at endLayer()). The figure's
  /// box is made from its WKB.
  bool addRow(size_t layer, qint64 oid, const char* wkb, int size);
  /// Adds a row as addRow() does, without its box: the caller puts the boxes of the layer's rows
  /// (addBox()) in the order of its rows.
  bool addRowAlone(size_t layer, qint64 oid, const char* wkb, int size);
  /// Puts a row's box into the layer's R-tree (nothing for an empty box); on one thread at a time,
  /// which may be another than addRow's, and never during the layer's endLayer().
  void addBox(size_t layer, qint64 oid, const MapRect& box);
  /// The box of a row's figure in the layer's R-tree (none for a row without figure).
  static MapRect figureBounds(const char* wkb, int size);
  /// After the layer's last row: its table's upper levels and its R-tree written.
  bool endLayer(size_t layer);
  /// After the last layer: the header written and the file cut after its last page.
  bool finish();
  /// Rows came late: insertLateRows() is to follow.
  bool hasLateRows() const;
  /// After finish() and the end of the connection's transaction, inside a new one: the rows that
  /// came late inserted through SQLite.
  bool insertLateRows(sqlite3* db);

 private:
  struct Layer;
  struct Waiting;
  bool writeLowest(Layer& to);
  size_t waitingRows() const;
  MirrorFile(sqlite3_file* file, const QByteArray& path, int pageSize, quint32 schemaPages);

  sqlite3_file* mFile;
  int mWriteback;          // a descriptor of the file of its own, or -1
  QByteArray mSchema;      // the schema's pages, the header in the first
  QByteArray mFileHeader;  // the file's header as it was
  std::unique_ptr<MirrorPages::PageFile> mPages;
  std::vector<std::unique_ptr<Layer>> mLayers;
  std::atomic<qint64>* mRowsWritten = nullptr;
  // The rows waiting: those that came in ascending "OID" in order, the others in a heap (the lowest
  // on top), so that rows in order cost no look at the heap.
  std::deque<Waiting> mWaitingInOrder;
  std::vector<Waiting> mWaiting;
  std::vector<std::vector<uchar>> mSlots;  // their records, each buffer kept for the next row
  std::vector<size_t> mFreeSlots;
  size_t mWaitingBytes = 0;
};

}  // namespace mapengine
