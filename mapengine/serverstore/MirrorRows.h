#pragma once
// The copy of a server library on the clerk's machine (ServerMirror.h) as an SQLite file, and the
// writer of a layer's rows into it. For the server store.
//
// The file holds the copy's own tables, mapengine_mirror (key, value: the library it copies, the
// change counter and the stamp of the commit it reflects; without a counter it is not whole) and
// mapengine_mirror_layers (id, name, and the number of rows of the layer's table), and per layer a
// table named like the layer ("OID", "geom" a GeoPackage blob without envelope) with its R-tree
// rtree_<layer>_geom: the library file's names, so that StoredFigures reads both alike, checking each
// pass against the layer's rows and their order (checks()); each page is checked against its sum as
// it is read (PageSums.h). A layer cannot be named mapengine_...

#include "mapengine/FigureChecks.h"
#include "mapengine/SqliteHandles.h"
#include "mapengine/serverstore/MirrorRtree.h"

#include <QByteArray>
#include <QString>

namespace mapengine::MirrorRows {

/// The header of a GeoPackage blob without envelope (little-endian, srs 0) put before a figure's WKB.
inline constexpr char kBlobHeader[8] = {'G', 'P', 0, 1, 0, 0, 0, 0};

/// The name of the R-tree of a layer's table.
inline QString rtreeName(const QString& layer) {
  return QStringLiteral("rtree_%1_geom").arg(layer);
}

/// The copy's own table of keys and values, and of layers.
inline constexpr char kMetaTable[] = "mapengine_mirror";
inline constexpr char kLayerTable[] = "mapengine_mirror_layers";

/// How the direct reader checks the rows of a copy (its damaged callback left to the caller).
FigureChecks checks();

/// Runs a statement without rows; false when SQLite refuses it (its error stays on the connection).
bool exec(sqlite3* db, const QByteArray& sql);
/// The copy's own tables, made when missing.
bool makeTables(sqlite3* db);
/// A layer's table and R-tree (both new, no rows), and its row among the copy's layers.
bool makeLayer(sqlite3* db, qint64 id, const QString& layer);
/// The layer's table, R-tree and row gone (absent ones are no failure).
bool dropLayer(sqlite3* db, qint64 id, const QString& layer);
/// The layer's number of rows as the copy notes it; -1 when it notes none.
qint64 notedRows(sqlite3* db, qint64 id);
/// Notes what the copy reflects: the library's identity, the change counter and its commit's stamp.
bool noteHead(sqlite3* db, const QString& identity, qint64 counter, const QString& stamp);

/// Writes the rows of one layer into the copy, inside the caller's transaction: each row's blob into
/// the table and its box into the R-tree (a row without figure has none).
/// - Whole: into a layer just made, the rows in ascending key order (a row twice, or out of order,
///   fails), the boxes gathered and the R-tree built at once by finish().
/// - Changes: rows replaced or added, and removed, one at a time, the R-tree changed by its module.
/// finish() notes the layer's number of rows.
class LayerWriter {
 public:
  enum class Mode { Whole, Changes };

  LayerWriter(sqlite3* db, qint64 id, const QString& layer, Mode mode);
  /// False when the statements cannot be made (the layer missing, a damaged file).
  bool ready() const { return mReady; }
  /// A row as the server holds it: OID and WKB (size below 0: no figure).
  bool write(qint64 oid, const char* wkb, int size);
  /// Changes: the row removed, when there.
  bool remove(qint64 oid);
  /// The R-tree of a whole layer built, and the layer's number of rows noted.
  bool finish();
  qint64 rows() const { return mRows; }

 private:
  sqlite3* mDb;
  qint64 mId;
  QString mRtree;
  Mode mMode;
  bool mReady = false;
  SqliteStatementPtr mRow;
  SqliteStatementPtr mBox;
  SqliteStatementPtr mUnbox;
  SqliteStatementPtr mHas;
  SqliteStatementPtr mRemove;
  RtreeBoxes mBoxes;  // Whole: the boxes so far
  QByteArray mBlob;   // the last row's blob, its buffer kept from row to row
  qint64 mRows = 0;   // the layer's rows
  qint64 mBoxed = 0;  // Whole: rows with a box
  qint64 mLast = 0;   // Whole: the last row's "OID"
};

}  // namespace mapengine::MirrorRows
