/*
 * Makes and fills the SQLite tables of the copied layers, reporting failure by false rather than
 * by exception. makeTables comes first, then makeLayer for a layer, since a LayerWriter prepares
 * its statements against that layer's table. The writer keeps rows, boxes and row count in step,
 * and finish() stores the count in the layer's row, where a later writer of changes picks it up
 * and checks() has it looked up by name. No transaction is opened here, so after a failure part
 * way the earlier steps stay until the caller rolls back.
 */
#include "mapengine/serverstore/MirrorRows.h"

#include "common/core/helpers/Invariant.h"
#include "mapengine/GpkgBlob.h"

#include <cstring>

namespace mapengine::MirrorRows {

namespace {

QByteArray quotedRtree(const QString& layer) {
  // The name is built from the bare layer name and quoted as a whole; quoting the layer first
  // would put the quotes inside the name.
  return quotedSqliteName(rtreeName(layer));
}

}  // namespace

FigureChecks checks() {
  FigureChecks checks;
  checks.countSql = QByteArray("SELECT rows FROM ") + kLayerTable + " WHERE name = ?1";
  return checks;
}

bool exec(sqlite3* db, const QByteArray& sql) {
  return sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool makeTables(sqlite3* db) {
  // The primary key on key lets noteHead's INSERT OR REPLACE overwrite an old value instead of
  // adding a second row.
  return exec(db, QByteArray("CREATE TABLE IF NOT EXISTS ") + kMetaTable + " (key TEXT PRIMARY KEY, value)") &&
         exec(db, QByteArray("CREATE TABLE IF NOT EXISTS ") + kLayerTable +
                      " (id INTEGER PRIMARY KEY, name TEXT, rows INTEGER NOT NULL DEFAULT 0)");
}

// A row with the same id is replaced and its count starts again at 0, but a table still there
// under the layer's name makes this fail, so dropLayer has to come first.
bool makeLayer(sqlite3* db, qint64 id, const QString& layer) {
  SqliteStatementPtr note =
      prepareSqlite(db, QByteArray("INSERT OR REPLACE INTO ") + kLayerTable + " (id, name, rows) VALUES (?1, ?2, 0)");
  if (!note) return false;
  const QByteArray text = layer.toUtf8();
  sqlite3_bind_int64(note.get(), 1, id);
  sqlite3_bind_text(note.get(), 2, text.constData(), int(text.size()), SQLITE_TRANSIENT);
  return sqlite3_step(note.get()) == SQLITE_DONE &&
         exec(db, "CREATE TABLE " + quotedSqliteName(layer) + " (\"OID\" INTEGER PRIMARY KEY, \"geom\" BLOB)") &&
         exec(db, "CREATE VIRTUAL TABLE " + quotedRtree(layer) + " USING rtree(id, minx, maxx, miny, maxy)");
}

bool dropLayer(sqlite3* db, qint64 id, const QString& layer) {
  return exec(db, "DROP TABLE IF EXISTS " + quotedSqliteName(layer)) &&
         exec(db, "DROP TABLE IF EXISTS " + quotedRtree(layer)) &&
         exec(db, QByteArray("DELETE FROM ") + kLayerTable + " WHERE id = " + QByteArray::number(id));
}

// A failed query gives -1 just as a missing row does; 0 means a layer noted as empty.
qint64 notedRows(sqlite3* db, qint64 id) {
  SqliteStatementPtr rows =
      prepareSqlite(db, QByteArray("SELECT rows FROM ") + kLayerTable + " WHERE id = " + QByteArray::number(id));
  return rows && sqlite3_step(rows.get()) == SQLITE_ROW ? sqlite3_column_int64(rows.get(), 0) : -1;
}

bool noteHead(sqlite3* db, const QString& identity, qint64 counter, const QString& stamp) {
  SqliteStatementPtr note =
      prepareSqlite(db, QByteArray("INSERT OR REPLACE INTO ") + kMetaTable + " (key, value) VALUES (?1, ?2)");
  if (!note) return false;
  const auto put = [&](const char* key, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    sqlite3_bind_text(note.get(), 1, key, -1, SQLITE_STATIC);
    // SQLite takes its own copy, because bytes ends with this call while the binding outlives the
    // reset.
    sqlite3_bind_text(note.get(), 2, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
    const bool done = sqlite3_step(note.get()) == SQLITE_DONE;
    sqlite3_reset(note.get());
    return done;
  };
  if (!put("library", identity) || !put("stamp", stamp)) return false;
  // The counter goes in last, once the other two keys are stored, and is bound as an integer
  // rather than as text.
  sqlite3_bind_text(note.get(), 1, "counter", -1, SQLITE_STATIC);
  sqlite3_bind_int64(note.get(), 2, counter);
  return sqlite3_step(note.get()) == SQLITE_DONE;
}

// --- LayerWriter ---

LayerWriter::LayerWriter(sqlite3* db, qint64 id, const QString& layer, Mode mode)
    : mDb(db), mId(id), mRtree(rtreeName(layer)), mMode(mode) {
  const QByteArray table = quotedSqliteName(layer);
  const bool whole = mode == Mode::Whole;
  mRow = prepareSqlite(db, QByteArray(whole ? "INSERT" : "INSERT OR REPLACE") + " INTO " + table +
                               " (\"OID\", \"geom\") VALUES (?1, ?2)");
  mReady = bool(mRow);
  // A whole layer needs only the insert: mRows stays 0 and the other statements stay null, which
  // is why remove() refuses this mode.
  if (whole) return;
  mBox = prepareSqlite(
      db, "INSERT OR REPLACE INTO " + quotedRtree(layer) + " (id, minx, maxx, miny, maxy) VALUES (?1, ?2, ?3, ?4, ?5)");
  mUnbox = prepareSqlite(db, "DELETE FROM " + quotedRtree(layer) + " WHERE id = ?1");
  mHas = prepareSqlite(db, "SELECT 1 FROM " + table + " WHERE \"OID\" = ?1");
  mRemove = prepareSqlite(db, "DELETE FROM " + table + " WHERE \"OID\" = ?1");
  mRows = notedRows(db, id);
  mReady = mReady && mBox && mUnbox && mHas && mRemove && mRows >= 0;
}

namespace {

// Steps a statement bound by the caller once and resets it; true when it ran to its end.
bool stepOnce(sqlite3_stmt* statement) {
  const bool done = sqlite3_step(statement) == SQLITE_DONE;
  // The reset makes the statement ready to be bound again; the result is taken before it.
  sqlite3_reset(statement);
  return done;
}

}  // namespace

bool LayerWriter::write(qint64 oid, const char* wkb, int size) {
  if (!mReady) return false;
  // The test on mRows lets the first row have any key, since mLast starts at 0: a first key of -5
  // passes, and then -5 or lower is refused.
  if (mMode == Mode::Whole && mRows > 0 && oid <= mLast) return false;
  const auto* figure = reinterpret_cast<const unsigned char*>(wkb);
  const MapRect bounds = size > 0 ? GpkgBlob::wkbBounds(figure, size_t(size)) : MapRect{};
  // Size 0 counts as no figure too and stores NULL. A WKB of 21 bytes becomes a blob of 8 + 21 =
  // 29.
  if (size > 0) {
    mBlob.resize(qsizetype(sizeof kBlobHeader) + size);
    std::memcpy(mBlob.data(), kBlobHeader, sizeof kBlobHeader);
    std::memcpy(mBlob.data() + sizeof kBlobHeader, wkb, size_t(size));
  } else {
    mBlob.clear();
  }
  bool existed = false;
  // Looked up before the write, because a replacing insert reports one changed row whether or not
  // the key was there.
  if (mMode == Mode::Changes) {
    sqlite3_bind_int64(mHas.get(), 1, oid);
    const int rc = sqlite3_step(mHas.get());
    sqlite3_reset(mHas.get());
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) return false;
    existed = rc == SQLITE_ROW;
  }
  sqlite3_bind_int64(mRow.get(), 1, oid);
  if (size > 0)
    sqlite3_bind_blob(mRow.get(), 2, mBlob.constData(), int(mBlob.size()), SQLITE_STATIC);
  else
    sqlite3_bind_null(mRow.get(), 2);
  if (!stepOnce(mRow.get())) return false;
  // With 10 rows, replacing one leaves 10 and adding one gives 11.
  mRows += existed ? 0 : 1;
  mLast = oid;
  if (mMode == Mode::Whole) {
    if (!bounds.empty) {
      mBoxes.add(oid, bounds);
      ++mBoxed;
    }
    return true;
  }
  // A row that is now without bounds must lose the box of its former figure; deleting a box that
  // is not there succeeds as well.
  sqlite3_stmt* boxing = bounds.empty ? mUnbox.get() : mBox.get();
  sqlite3_bind_int64(boxing, 1, oid);
  if (!bounds.empty) {
    sqlite3_bind_double(boxing, 2, bounds.minX);
    sqlite3_bind_double(boxing, 3, bounds.maxX);
    sqlite3_bind_double(boxing, 4, bounds.minY);
    sqlite3_bind_double(boxing, 5, bounds.maxY);
  }
  return stepOnce(boxing);
}

bool LayerWriter::remove(qint64 oid) {
  if (!mReady || mMode != Mode::Changes) return false;
  sqlite3_bind_int64(mRemove.get(), 1, oid);
  if (!stepOnce(mRemove.get())) return false;
  // Read before mUnbox runs, as that delete would overwrite the number; it is 0 for an absent key,
  // so the count stays right.
  mRows -= sqlite3_changes(mDb);
  sqlite3_bind_int64(mUnbox.get(), 1, oid);
  return stepOnce(mUnbox.get());
}

bool LayerWriter::finish() {
  if (!mReady) return false;
  if (mMode == Mode::Whole) {
    MRR_INVARIANT(qint64(mBoxes.size()) == mBoxed, "every figure's box waits for the R-tree");
    // This moves the gathered boxes out of mBoxes, so a whole layer is finished once, after its
    // last row.
    if (!fillEmptyRtree(mDb, mRtree, mBoxes)) return false;
  }
  MRR_INVARIANT(mRows >= 0, "a layer of the copy never holds fewer than no rows");
  SqliteStatementPtr note = prepareSqlite(mDb, QByteArray("UPDATE ") + kLayerTable + " SET rows = ?1 WHERE id = ?2");
  if (!note) return false;
  sqlite3_bind_int64(note.get(), 1, mRows);
  sqlite3_bind_int64(note.get(), 2, mId);
  // An UPDATE that matches no row also ends in SQLITE_DONE; the changed-row count catches a layer
  // whose row is gone.
  return sqlite3_step(note.get()) == SQLITE_DONE && sqlite3_changes(mDb) == 1;
}

}  // namespace mapengine::MirrorRows
