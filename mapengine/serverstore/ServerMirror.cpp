#include "mapengine/serverstore/ServerMirror.h"

#include "common/core/db/Connection.h"
#include "common/core/db/ServerStream.h"
#include "common/core/db/SqlQuote.h"
#include "common/core/helpers/Invariant.h"
#include "mapengine/ChangeCounter.h"
#include "mapengine/GpkgBlob.h"
#include "mapengine/serverstore/MirrorFile.h"
#include "mapengine/serverstore/MirrorPipe.h"
#include "mapengine/serverstore/MirrorRtree.h"
#include "mapengine/serverstore/PackedRows.h"
#include "mapengine/serverstore/ServerNames.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <QtEndian>
#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <thread>
#include <vector>

namespace mapengine {

namespace {

const QLatin1String kMirroredCounterKey("change_count");  // the server library's counter row
// The row of the lowest stamp whose deletions are all listed (none: nothing was pruned).
const QLatin1String kDeletedFromKey("deletions_listed_from");

// The copy's own tables; a layer cannot be named mapengine_...
constexpr char kMetaTable[] = "mapengine_mirror";
constexpr char kLayerTable[] = "mapengine_mirror_layers";
constexpr int kMirrorBusyTimeoutMs = 30000;

// A layer read whole over several streams is read side by side in parts of its pages, each part one
// statement of the snapshot (a range of the rows' places, which the server reads without a scan of
// the rest): each part a share of the pages left (the parts shrink towards the end, so that the
// streams end together), within these bounds.
constexpr qint64 kMirrorPartPagesAtLeast = 128;
constexpr qint64 kMirrorPartPagesAtMost = 1024;
constexpr int kMirrorPartsOfPagesLeft = 2;  // a part: the pages left ÷ (this × the streams)
// A stream starts a part while it is less than this many parts a stream past the part being written:
// the parts read meanwhile wait in memory, and a stream that ended a part goes on while the writer
// catches up with the parts before it.
constexpr size_t kMirrorPartsAheadPerStream = 2;
// The server reads a range of the rows' places by itself from PostgreSQL 14 on; before, each part
// would scan the whole table.
constexpr int kTidRangeServerVersion = 140000;

using MirroredLayers = std::map<qint64, QString>;  // id → name

std::vector<QString> namesOf(const MirroredLayers& layers) {
  std::vector<QString> names;
  for (const auto& [id, layer] : layers) names.push_back(layer);
  return names;
}

bool mirrorExec(sqlite3* db, const QByteArray& sql) {
  return sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Sets the copy's journal mode ("wal" or "off"); true when the copy is in that mode now. Leaving WAL
// fails while another connection has the file open.
bool setMirrorJournal(sqlite3* db, const char* mode) {
  SqliteStatementPtr set = prepareSqlite(db, QByteArray("PRAGMA journal_mode = ") + mode);
  if (!set || sqlite3_step(set.get()) != SQLITE_ROW) return false;
  const auto* now = reinterpret_cast<const char*>(sqlite3_column_text(set.get(), 0));
  return now && qstricmp(now, mode) == 0;
}

// Puts the copy in or out of the mode of a build whole: without the journal and without syncs at its
// commits (the build syncs the file once itself, syncMirrorFile), or back in WAL with its usual
// syncs. True when the copy is in the asked mode now.
bool setMirrorBuilding(sqlite3* db, bool building) {
  if (!building)
    return setMirrorJournal(db, "wal") && mirrorExec(db, "PRAGMA synchronous = NORMAL") &&
           mirrorExec(db, "PRAGMA cache_size = -65536");
  if (!setMirrorJournal(db, "off")) return false;
  if (mirrorExec(db, "PRAGMA synchronous = OFF") && mirrorExec(db, "PRAGMA cache_size = -4096")) return true;
  setMirrorJournal(db, "wal");
  return false;
}

// Writes what the file system holds of the copy's file to the disk (the VFS's own sync).
bool syncMirrorFile(sqlite3* db) {
  sqlite3_file* file = nullptr;
  return sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) == SQLITE_OK && file && file->pMethods &&
         file->pMethods->xSync(file, SQLITE_SYNC_NORMAL) == SQLITE_OK;
}

// The counter the copy notes; -1 without one (a copy new or never built whole) or when unreadable.
qint64 mirrorCounter(sqlite3* db) {
  SqliteStatementPtr counter =
      prepareSqlite(db, QByteArray("SELECT value FROM ") + kMetaTable + " WHERE key = 'counter'");
  return counter && sqlite3_step(counter.get()) == SQLITE_ROW ? sqlite3_column_int64(counter.get(), 0) : -1;
}

QByteArray mirrorRtree(const QString& layer) {
  return quotedSqliteName(mirrorRtreeName(layer));
}

// The copy's own tables, made when missing.
bool makeMirrorTables(sqlite3* db) {
  return mirrorExec(db, QByteArray("CREATE TABLE IF NOT EXISTS ") + kMetaTable + " (key TEXT PRIMARY KEY, value)") &&
         mirrorExec(db,
                    QByteArray("CREATE TABLE IF NOT EXISTS ") + kLayerTable + " (id INTEGER PRIMARY KEY, name TEXT)");
}

// A layer's table and R-tree (new), and its row in the copy's list of layers.
bool makeMirrorLayer(sqlite3* db, qint64 id, const QString& layer) {
  SqliteStatementPtr note =
      prepareSqlite(db, QByteArray("INSERT OR REPLACE INTO ") + kLayerTable + " (id, name) VALUES (?1, ?2)");
  if (!note) return false;
  const QByteArray text = layer.toUtf8();
  sqlite3_bind_int64(note.get(), 1, id);
  sqlite3_bind_text(note.get(), 2, text.constData(), int(text.size()), SQLITE_TRANSIENT);
  return sqlite3_step(note.get()) == SQLITE_DONE &&
         mirrorExec(db, "CREATE TABLE " + quotedSqliteName(layer) + " (\"OID\" INTEGER PRIMARY KEY, \"geom\" BLOB)") &&
         mirrorExec(db, "CREATE VIRTUAL TABLE " + mirrorRtree(layer) + " USING rtree(id, minx, maxx, miny, maxy)");
}

}  // namespace

// One catch-up: the server's snapshot read against the copy's state under its write lock.
class ServerMirror::CatchUp {
 public:
  explicit CatchUp(ServerMirror& mirror) : m(mirror), mDb(mirror.mDb.get()) {}

  bool run();

 private:
  bool readServer();
  bool readPages(const std::vector<QString>& layers);
  bool readCopy();
  bool dropLayer(qint64 id, const QString& layer);
  bool makeLayer(qint64 id, const QString& layer);
  bool readRows(const std::vector<QString>& layers, qint64 since);
  bool readWhole(const std::vector<QString>& layers);
  std::unique_ptr<MirrorFile> freshFile();
  bool writeFresh(MirrorFile& file);
  bool bringUp(bool foreign);
  bool readLayers(const std::vector<QString>& layers, const MirrorPipe::Writer& write, bool withBounds = false);
  bool readPieces(const QString& layer, size_t index, MirrorPipe& pipe);
  bool streamLayer(const QString& layer, size_t index, MirrorPipe& pipe, bool withBounds);
  /// A part of a layer read side by side: the rows in its pages [from, to) (to below 0: to the end).
  struct Part {
    size_t layer;
    qint64 from;
    qint64 to;
    bool lastOfLayer;
  };
  std::vector<Part> partsOf(const std::vector<QString>& layers, size_t streams) const;
  bool readSideBySide(const std::vector<QString>& layers, MirrorPipe& pipe, bool withBounds);
  bool streamRows(db::ServerStream& stream, const QString& sql, size_t index, size_t part, MirrorPipe& pipe,
                  bool withBounds);
  QString streamSql(const QString& layer) const;
  bool applyDeleted(const MirroredLayers& layers);
  bool finish();
  bool noteWhole();
  bool leaveToBuild();

  ServerMirror& m;
  sqlite3* mDb;
  // The server's state.
  qint64 mCounter = -1;
  QString mIdentity;
  MirroredLayers mLayers;
  QSet<QString> mStamped;  // feature tables with the stamp column
  bool mDeletedListed = false;
  qint64 mDeletedFrom = 0;        // the lowest stamp whose deletions are all listed
  QHash<QString, qint64> mPages;  // the feature tables' pages, where layers are read side by side
  // The copy's.
  qint64 mCopyCounter = -1;
  QString mCopyIdentity;
  MirroredLayers mCopyLayers;
};

bool ServerMirror::CatchUp::readServer() {
  db::Connection& server = m.mServer;
  const QString library = ServerNames::qualified(m.mSchema, QStringLiteral("mapengine_library"));
  const db::QueryResult head =
      server.query(QStringLiteral("select (select value from %1 where key = ?), cast(to_regclass(?) as oid), "
                                  "to_regclass(?) is not null, current_database(), current_setting('port'), "
                                  "(select value from %1 where key = ?)")
                       .arg(library),
                   {kMirroredCounterKey, library,
                    ServerNames::qualified(m.mSchema, QStringLiteral("mapengine_deleted")), kDeletedFromKey});
  if (!head || head.isEmpty() || head.at(0).value(0).isNull()) return false;
  const db::Record& row = head.at(0);
  mCounter = row.value(0).toLongLong();
  mIdentity = QStringList{row.text(3), row.text(4), m.mSchema, row.text(1)}.join(u'/');
  mDeletedListed = row.value(2).toBool();
  mDeletedFrom = row.value(5).toLongLong();
  const db::QueryResult layers = server.query(
      QStringLiteral("select id, name from %1").arg(ServerNames::qualified(m.mSchema, "mapengine_layers")));
  const db::QueryResult stamped =
      server.query(QStringLiteral("select c.relname from pg_catalog.pg_attribute a join pg_catalog.pg_class c on "
                                  "c.oid = a.attrelid join pg_catalog.pg_namespace n on n.oid = c.relnamespace "
                                  "where n.nspname = ? and a.attname = ? and not a.attisdropped"),
                   {m.mSchema, stampColumn()});
  if (!layers || !stamped) return false;
  for (const db::Record& layer : layers) mLayers.emplace(layer.value(0).toLongLong(), layer.text(1));
  for (const db::Record& table : stamped) mStamped.insert(table.text(0));
  return true;
}

// The pages of the layers' feature tables, where the server reads a range of them by itself (else
// none: the layers are read by the first stream alone). The server waits for a lock on each table
// as the stream's read would.
bool ServerMirror::CatchUp::readPages(const std::vector<QString>& layers) {
  QStringList tables;
  for (const QString& layer : layers) tables << ServerNames::featureTable(layer);
  const db::QueryResult pages = m.mServer.query(
      QStringLiteral("select c.relname, pg_relation_size(c.oid) / cast(current_setting('block_size') as bigint) "
                     "from pg_catalog.pg_class c join pg_catalog.pg_namespace n on n.oid = c.relnamespace "
                     "where n.nspname = ? and c.relkind = 'r' and c.relname = any(string_to_array(?, ',')) and "
                     "cast(current_setting('server_version_num') as integer) >= ?"),
      {m.mSchema, tables.join(u','), kTidRangeServerVersion});
  if (!pages) return false;
  mPages.clear();
  for (const db::Record& table : pages) mPages.insert(table.text(0), table.value(1).toLongLong());
  return true;
}

bool ServerMirror::CatchUp::readCopy() {
  SqliteStatementPtr meta = prepareSqlite(mDb, QByteArray("SELECT key, value FROM ") + kMetaTable);
  SqliteStatementPtr layers = prepareSqlite(mDb, QByteArray("SELECT id, name FROM ") + kLayerTable);
  if (!meta || !layers) return false;
  int rc;
  while ((rc = sqlite3_step(meta.get())) == SQLITE_ROW) {
    const QByteArray key(reinterpret_cast<const char*>(sqlite3_column_text(meta.get(), 0)));
    if (key == "counter") mCopyCounter = sqlite3_column_int64(meta.get(), 1);
    if (key == "library")
      mCopyIdentity = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(meta.get(), 1)));
  }
  if (rc != SQLITE_DONE) return false;
  while ((rc = sqlite3_step(layers.get())) == SQLITE_ROW)
    mCopyLayers.emplace(sqlite3_column_int64(layers.get(), 0),
                        QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(layers.get(), 1))));
  return rc == SQLITE_DONE;
}

bool ServerMirror::CatchUp::dropLayer(qint64 id, const QString& layer) {
  return mirrorExec(mDb, "DROP TABLE IF EXISTS " + quotedSqliteName(layer)) &&
         mirrorExec(mDb, "DROP TABLE IF EXISTS " + mirrorRtree(layer)) &&
         mirrorExec(mDb, QByteArray("DELETE FROM ") + kLayerTable + " WHERE id = " + QByteArray::number(id));
}

bool ServerMirror::CatchUp::makeLayer(qint64 id, const QString& layer) {
  return makeMirrorLayer(mDb, id, layer);
}

namespace {

// Writes rows of one layer into the copy: the figure's blob in the table, its box in the R-tree, or
// (a layer read whole into new tables) its box kept for the R-tree built at the end (finishTree).
struct MirrorRowWriter {
  QString rtree;
  SqliteStatementPtr row;
  SqliteStatementPtr box;
  SqliteStatementPtr unboxed;
  bool whole = false;
  std::vector<MirrorBox> boxes;  // whole: the boxes so far
  QByteArray blob;               // the last row's blob, its buffer kept from row to row

  MirrorRowWriter(sqlite3* db, const QString& layer, bool wholeLayer)
      : rtree(mirrorRtreeName(layer)),
        row(prepareSqlite(
            db, "INSERT OR REPLACE INTO " + quotedSqliteName(layer) + " (\"OID\", \"geom\") VALUES (?1, ?2)")),
        box(prepareSqlite(db, "INSERT OR REPLACE INTO " + mirrorRtree(layer) +
                                  " (id, minx, maxx, miny, maxy) VALUES (?1, ?2, ?3, ?4, ?5)")),
        unboxed(prepareSqlite(db, "DELETE FROM " + mirrorRtree(layer) + " WHERE id = ?1")),
        whole(wholeLayer) {}
  bool ready() const { return row && box && unboxed; }

  bool write(qint64 oid, const char* wkb, int size) {
    const auto* figure = reinterpret_cast<const unsigned char*>(wkb);
    const MapRect bounds = size > 0 ? GpkgBlob::wkbBounds(figure, size_t(size)) : MapRect{};
    sqlite3_bind_int64(row.get(), 1, oid);
    if (size > 0) {
      blob.resize(qsizetype(sizeof kMirrorBlobHeader) + size);
      std::memcpy(blob.data(), kMirrorBlobHeader, sizeof kMirrorBlobHeader);
      std::memcpy(blob.data() + sizeof kMirrorBlobHeader, wkb, size_t(size));
      sqlite3_bind_blob(row.get(), 2, blob.constData(), int(blob.size()), SQLITE_STATIC);
    } else {
      sqlite3_bind_null(row.get(), 2);
    }
    bool written = sqlite3_step(row.get()) == SQLITE_DONE;
    sqlite3_reset(row.get());
    if (whole) {
      if (!bounds.empty) boxes.push_back({oid, bounds});
      return written;
    }
    sqlite3_stmt* boxing = bounds.empty ? unboxed.get() : box.get();
    sqlite3_bind_int64(boxing, 1, oid);
    if (!bounds.empty) {
      sqlite3_bind_double(boxing, 2, bounds.minX);
      sqlite3_bind_double(boxing, 3, bounds.maxX);
      sqlite3_bind_double(boxing, 4, bounds.minY);
      sqlite3_bind_double(boxing, 5, bounds.maxY);
    }
    written = written && sqlite3_step(boxing) == SQLITE_DONE;
    sqlite3_reset(boxing);
    return written;
  }

  // Whole: the R-tree of the boxes, after the last row.
  bool finishTree(sqlite3* db) { return !whole || fillEmptyRtree(db, rtree, boxes); }

  // A block of rows as the server packs them (PackedRows.h).
  bool writeBlock(const QByteArray& block) {
    return PackedRows::eachRow(block, [this](qint64 oid, const char* wkb, int size) { return write(oid, wkb, size); });
  }
};

// Rows per block the server sends: a round of the driver per block instead of per row.
constexpr int kMirrorBlockRows = 2048;

// Rows per piece of a layer read whole: each piece one statement of the snapshot, so that the copy's
// writer has the first rows while the server still sends the rest.
constexpr int kMirrorPieceRows = 8192;
// Rows per block of a piece, at most (a block holds the rows of one range of as many "OID"s: the
// server groups them at half the cost of numbering the rows): small enough that the driver hands a
// block over in one piece of its own.
constexpr int kMirrorPieceBlockRows = 256;

}  // namespace

// The rows of the layers' feature tables stamped after since (every row for since < 0) into the
// copy, in one statement: per layer its position and its rows in blocks.
bool ServerMirror::CatchUp::readRows(const std::vector<QString>& layers, qint64 since) {
  if (layers.empty()) return true;
  std::vector<std::unique_ptr<MirrorRowWriter>> writers;
  QStringList selects;
  QVariantList params;
  for (const QString& layer : layers) {
    writers.push_back(std::make_unique<MirrorRowWriter>(mDb, layer, since < 0));
    if (!writers.back()->ready()) return false;
    QString rows = QStringLiteral("select %1 as layer, \"OID\", ST_AsBinary(geom) as wkb from %2")
                       .arg(selects.size())
                       .arg(ServerNames::qualified(m.mSchema, ServerNames::featureTable(layer)));
    if (since >= 0) {
      rows += QStringLiteral(" where %1 > ?").arg(db::quoteName(stampColumn()));
      params << since;
    }
    selects << rows;
  }
  const QString sql = QStringLiteral(
                          "select layer, %1 from (%2) as changed group by layer, \"OID\" / %3 "
                          "order by layer, \"OID\" / %3")
                          .arg(PackedRows::blockSql(), selects.join(QStringLiteral(" union all ")))
                          .arg(kMirrorBlockRows);
  bool written = true;
  const db::DbResult read = m.mServer.forEachRow(sql, params, [&](const db::Record& record) {
    const qsizetype layer = record.value(0).toLongLong();
    written = layer >= 0 && layer < qsizetype(writers.size()) &&
              writers[size_t(layer)]->writeBlock(ServerNames::bytesOf(record.value(1)));
    return written;
  });
  for (const auto& writer : writers) written = written && writer->finishTree(mDb);
  return read.ok && written;
}

// The rows of layers (their tables just made) into the copy, each layer in pieces read one after
// another on this thread while the pipe's thread writes the piece before; each layer's R-tree built
// from its boxes after its last piece, while the next layer is read.
bool ServerMirror::CatchUp::readWhole(const std::vector<QString>& layers) {
  if (layers.empty()) return true;
  std::vector<std::unique_ptr<MirrorRowWriter>> writers;
  for (const QString& layer : layers) {
    writers.push_back(std::make_unique<MirrorRowWriter>(mDb, layer, true));
    if (!writers.back()->ready()) return false;
  }
  // The copy's connection is the pipe's alone until the layers are read.
  return readLayers(layers, [&](const MirrorPipe::Piece& piece) {
    MirrorRowWriter& writer = *writers[piece.layer];
    return piece.last ? writer.finishTree(mDb) : writer.writeBlock(piece.block);
  });
}

// The server's layers read whole into the copy's fresh file (MirrorFile.h), its rows written as pages
// while the figures' boxes go into the layers' R-trees on a thread of their own.
bool ServerMirror::CatchUp::writeFresh(MirrorFile& file) {
  MirrorPipe boxes([&](MirrorPipe::Piece& piece) {
    const bool bounded = !piece.bounds.empty() && qint64(piece.bounds.size()) == PackedRows::rowsOf(piece.block);
    const MapRect* bounds = bounded ? piece.bounds.data() : nullptr;
    return PackedRows::eachRow(piece.block, [&](qint64 oid, const char* wkb, int size) {
      file.addBox(piece.layer, oid, bounds ? *bounds++ : MirrorFile::figureBounds(wkb, size));
      return true;
    });
  });
  const auto write = [&](MirrorPipe::Piece& piece) {
    // The layer's R-tree once all its boxes are in.
    if (piece.last) return boxes.drain() && file.endLayer(piece.layer);
    const size_t layer = piece.layer;
    const QByteArray block = piece.block;  // shared with the boxes' piece
    return boxes.push(std::move(piece)) && PackedRows::eachRow(block, [&](qint64 oid, const char* wkb, int size) {
             return file.addRowAlone(layer, oid, wkb, size);
           });
  };
  const bool written = file.writeSchema() && readLayers(namesOf(mLayers), write, true);
  return boxes.finish() && written && file.finish() &&
         // Rows that came late go in by SQLite, which reads the file anew in a transaction of its own.
         (!file.hasLateRows() ||
          (mirrorExec(mDb, "COMMIT") && mirrorExec(mDb, "BEGIN EXCLUSIVE") && file.insertLateRows(mDb)));
}

// Reads the layers whole, each in pieces one after another on this thread, while the pipe's thread
// writes the piece before (write); true when every read and write succeeded. With bounds, a streamed
// piece comes with its figures' boxes, made on this thread, which mostly waits for the server.
bool ServerMirror::CatchUp::readLayers(const std::vector<QString>& layers, const MirrorPipe::Writer& write,
                                       bool withBounds) {
  MirrorPipe pipe(write);
  // The stream reads the layers in the catch-up's snapshot, which it joins now (the server's process
  // meanwhile warmed up); without one they come through the connection.
  const bool streamed = m.mStream && m.mStream->joinSharedRead();
  if (streamed && !m.mSideStreams.empty()) {
    // A failure here (a cancel among them) fails the catch-up, as a failed read does.
    const bool read = readPages(layers) && (mPages.isEmpty() || readSideBySide(layers, pipe, withBounds));
    if (!read || !mPages.isEmpty()) return pipe.finish() && read;
  }
  bool read = true;
  for (size_t i = 0; read && i < layers.size(); ++i)
    read = streamed ? streamLayer(layers[i], i, pipe, withBounds) : readPieces(layers[i], i, pipe);
  return pipe.finish() && read;
}

QString ServerMirror::CatchUp::streamSql(const QString& layer) const {
  return QStringLiteral("select cast(\"OID\" as bigint), ST_AsBinary(geom) from %1")
      .arg(ServerNames::qualified(m.mSchema, ServerNames::featureTable(layer)));
}

// One layer's rows streamed in the server's order of storage (mostly "OID" order; asking for that
// order would make the server read them through the index, at twice the time), handed to the pipe in
// blocks; false when the read fails or the pipe stopped.
bool ServerMirror::CatchUp::streamLayer(const QString& layer, size_t index, MirrorPipe& pipe, bool withBounds) {
  return streamRows(*m.mStream, streamSql(layer), index, 0, pipe, withBounds) && pipe.push({index, {}, true, {}});
}

// The rows of sql handed to the pipe in blocks as part; false when the read fails or the pipe stopped.
bool ServerMirror::CatchUp::streamRows(db::ServerStream& stream, const QString& sql, size_t index, size_t part,
                                       MirrorPipe& pipe, bool withBounds) {
  PackedRows::Packer packer;
  std::vector<MapRect> bounds;
  const auto handOver = [&] { return pipe.push({index, packer.take(), false, std::exchange(bounds, {})}, part); };
  bool handed = true;
  const db::DbResult read = stream.forEachRow(sql, {}, [&](const db::ServerStream::Row& row) {
    packer.add(row.int64(0), row.data(1), row.size(1));
    if (withBounds) bounds.push_back(MirrorFile::figureBounds(row.data(1), row.size(1)));
    if (packer.rows() >= kMirrorBlockRows) handed = handOver();
    return handed;
  });
  return read && handed && (packer.rows() == 0 || handOver());
}

// Each layer in parts of its pages, in the order of storage: one part for a small layer.
std::vector<ServerMirror::CatchUp::Part> ServerMirror::CatchUp::partsOf(const std::vector<QString>& layers,
                                                                        size_t streams) const {
  std::vector<Part> parts;
  for (size_t i = 0; i < layers.size(); ++i) {
    const qint64 pages = mPages.value(ServerNames::featureTable(layers[i]), 0);
    for (qint64 from = 0;;) {
      const qint64 left = pages - from;
      const qint64 size =
          std::clamp(left / qint64(kMirrorPartsOfPagesLeft * streams), kMirrorPartPagesAtLeast, kMirrorPartPagesAtMost);
      // The last part reads to the end: pages the table gained since its size was read included.
      if (left - size < kMirrorPartPagesAtLeast) {
        parts.push_back({i, from, -1, true});
        break;
      }
      parts.push_back({i, from, from + size, false});
      from += size;
    }
  }
  return parts;
}

// The layers' parts read by every stream that joins the catch-up's snapshot, each taking the next
// part as it is done with one, while the pipe writes them in order; false when a read or write
// failed (the other readers then stop).
bool ServerMirror::CatchUp::readSideBySide(const std::vector<QString>& layers, MirrorPipe& pipe, bool withBounds) {
  const size_t readers = 1 + m.mSideStreams.size();
  const std::vector<Part> parts = partsOf(layers, readers);
  std::atomic<size_t> next{0};
  std::atomic<bool> failed{false};
  const auto readParts = [&](db::ServerStream& stream) {
    for (size_t at; (at = next.fetch_add(1)) < parts.size();) {
      const Part& part = parts[at];
      QString sql = streamSql(layers[part.layer]);
      if (part.from > 0) sql += QStringLiteral(" where ctid >= '(%1,0)'").arg(part.from);
      if (part.to >= 0) sql += QStringLiteral(" %1 ctid < '(%2,0)'").arg(part.from > 0 ? "and" : "where").arg(part.to);
      if (!pipe.waitForTurn(at, kMirrorPartsAheadPerStream * readers) ||
          !streamRows(stream, sql, part.layer, at, pipe, withBounds) ||
          (part.lastOfLayer && !pipe.push({part.layer, {}, true, {}}, at)) || !pipe.endPart(at)) {
        failed = true;
        pipe.stop();
        return;
      }
    }
  };
  const QString snapshot = m.mStream->sharedSnapshot();
  std::vector<std::thread> sides;
  for (db::ServerStream* side : m.mSideStreams)
    sides.emplace_back([&readParts, &snapshot, side] {
      if (!side->isOpen() || !side->joinSharedReadOf(snapshot)) return;
      readParts(*side);
      (void)side->endJoinedRead();
    });
  readParts(*m.mStream);
  for (std::thread& side : sides) side.join();
  return !failed;
}

// One layer's rows in pieces of kMirrorPieceRows in "OID" order, each after the last "OID" of the one
// before; false when a read fails or the pipe stopped.
bool ServerMirror::CatchUp::readPieces(const QString& layer, size_t index, MirrorPipe& pipe) {
  const QString table = ServerNames::qualified(m.mSchema, ServerNames::featureTable(layer));
  const auto pieceSql = [&](const QString& where) {
    return QStringLiteral(
               "select count(*), max(\"OID\"), %1 from (select \"OID\", ST_AsBinary(geom) as wkb from %2 %3 order by "
               "\"OID\" limit %4) as piece group by \"OID\" / %5 order by \"OID\" / %5")
        .arg(PackedRows::blockSql(), table, where, QString::number(kMirrorPieceRows),
             QString::number(kMirrorPieceBlockRows));
  };
  const QString first = pieceSql(QString());
  const QString next = pieceSql(QStringLiteral("where \"OID\" > ?"));
  QVariantList after;
  for (;;) {
    qint64 rows = 0;
    bool handed = true;
    const db::DbResult read =
        m.mServer.forEachRow(after.isEmpty() ? first : next, after, [&](const db::Record& record) {
          rows += record.value(0).toLongLong();
          after = {record.value(1).toLongLong()};
          handed = pipe.push({index, ServerNames::bytesOf(record.value(2)), false, {}});
          return handed;
        });
    if (!read || !handed) return false;
    if (rows < kMirrorPieceRows) return pipe.push({index, {}, true, {}});
  }
}

// The rows deleted since the copy's counter, from the layers kept (not read whole).
bool ServerMirror::CatchUp::applyDeleted(const MirroredLayers& layers) {
  if (layers.empty()) return true;
  QHash<QString, QString> byTable;
  for (const auto& [id, layer] : layers) byTable.insert(ServerNames::featureTable(layer), layer);
  std::map<QString, std::pair<SqliteStatementPtr, SqliteStatementPtr>> statements;
  bool written = true;
  const db::DbResult read = m.mServer.forEachRow(
      QStringLiteral("select layer_table, oid from %1 where stamp > ?")
          .arg(ServerNames::qualified(m.mSchema, QStringLiteral("mapengine_deleted"))),
      {mCopyCounter}, [&](const db::Record& record) {
        const auto layer = byTable.constFind(record.text(0));
        if (layer == byTable.constEnd()) return true;
        auto& [row, box] = statements[*layer];
        if (!row) {
          row = prepareSqlite(mDb, "DELETE FROM " + quotedSqliteName(*layer) + " WHERE \"OID\" = ?1");
          box = prepareSqlite(mDb, "DELETE FROM " + mirrorRtree(*layer) + " WHERE id = ?1");
        }
        for (sqlite3_stmt* s : {row.get(), box.get()}) {
          written = written && s && sqlite3_bind_int64(s, 1, record.value(1).toLongLong()) == SQLITE_OK &&
                    sqlite3_step(s) == SQLITE_DONE;
          if (s) sqlite3_reset(s);
        }
        return written;
      });
  return read.ok && written;
}

bool ServerMirror::CatchUp::finish() {
  SqliteStatementPtr set =
      prepareSqlite(mDb, QByteArray("INSERT OR REPLACE INTO ") + kMetaTable + " (key, value) VALUES (?1, ?2)");
  if (!set) return false;
  const QByteArray identity = mIdentity.toUtf8();
  sqlite3_bind_text(set.get(), 1, "library", -1, SQLITE_STATIC);
  sqlite3_bind_text(set.get(), 2, identity.constData(), int(identity.size()), SQLITE_STATIC);
  if (sqlite3_step(set.get()) != SQLITE_DONE) return false;
  sqlite3_reset(set.get());
  sqlite3_bind_text(set.get(), 1, "counter", -1, SQLITE_STATIC);
  sqlite3_bind_int64(set.get(), 2, mCounter);
  return sqlite3_step(set.get()) == SQLITE_DONE;
}

bool ServerMirror::CatchUp::run() {
  // Unjournaled, no other connection may read the file while it is written (MirrorFile.h).
  if (!readServer() || !mirrorExec(mDb, m.mUnjournaled ? "BEGIN EXCLUSIVE" : "BEGIN IMMEDIATE")) return false;
  bool ok = readCopy();
  // Another library, one made again, or a copy never built whole (its rows not to be trusted).
  const bool foreign = mCopyIdentity != mIdentity || mCopyCounter < 0 || mCopyCounter > mCounter;
  // A copy that missed deletions the server no longer lists (only those above the lowest noted stamp are).
  const bool missedDeletions = mDeletedListed && mCopyCounter >= 0 && mCopyCounter + 1 < mDeletedFrom;
  // Either is read whole again: here, or by a build behind the reads, for which it is left without counter.
  if (ok && !m.mWholeHere && (foreign || (missedDeletions && mCopyCounter != mCounter))) return leaveToBuild();
  // Read whole with no other program at the file: written as a fresh file, where it can be.
  std::unique_ptr<MirrorFile> fresh = ok && foreign && m.mUnjournaled ? freshFile() : nullptr;
  ok = ok && (fresh ? writeFresh(*fresh) : bringUp(foreign));
  const bool committed = ok && mirrorExec(mDb, "COMMIT");
  int failure = sqlite3_errcode(mDb) & 0xFF;
  if (!committed) mirrorExec(mDb, "ROLLBACK");
  fresh.reset();  // its descriptor closed while SQLite holds no lock on the file (MirrorFile.h)
  if (committed && (!m.mUnjournaled || noteWhole())) {
    m.mCounter = mCounter;
    return true;
  }
  if (committed) failure = sqlite3_errcode(mDb) & 0xFF;
  // Unjournaled, a rollback cannot undo what was written: the copy is made anew.
  m.mDamaged = m.mUnjournaled || failure == SQLITE_CORRUPT || failure == SQLITE_NOTADB;
  mirrorExec(mDb, "ROLLBACK");
  return false;
}

// The copy's fresh file with the server's layers; nullptr when the file cannot be written so.
std::unique_ptr<MirrorFile> ServerMirror::CatchUp::freshFile() {
  return MirrorFile::make(
      mDb, namesOf(mLayers),
      [this](sqlite3* schema) {
        bool made = makeMirrorTables(schema);
        for (auto it = mLayers.begin(); made && it != mLayers.end(); ++it)
          made = makeMirrorLayer(schema, it->first, it->second);
        return made;
      },
      m.mRowsWritten);
}

// The copy brought up to the server's snapshot in place: the layers gone dropped, those known read
// since the copy's counter, the others (all of a copy of another library) read whole.
bool ServerMirror::CatchUp::bringUp(bool foreign) {
  bool ok = true;
  if (foreign) {
    for (const auto& [id, layer] : mCopyLayers) ok = ok && dropLayer(id, layer);
    mCopyLayers.clear();
    mCopyCounter = -1;
  }
  MRR_INVARIANT(!ok || mCopyCounter <= mCounter, "the copy is never ahead of what the server committed");
  const bool current = ok && mCopyCounter == mCounter;
  // The deletions since the copy's counter are all listed (those above it: from the next stamp on).
  const bool deletionsKnown = mDeletedListed && mCopyCounter + 1 >= mDeletedFrom;
  MirroredLayers kept;         // layers read since the copy's counter
  std::vector<QString> whole;  // layers read whole
  for (auto it = mCopyLayers.begin(); ok && !current && it != mCopyLayers.end(); ++it) {
    const auto there = mLayers.find(it->first);
    if (there == mLayers.end() || there->second != it->second) ok = dropLayer(it->first, it->second);
  }
  for (auto it = mLayers.begin(); ok && !current && it != mLayers.end(); ++it) {
    const auto& [id, layer] = *it;
    const auto here = mCopyLayers.find(id);
    const bool known = here != mCopyLayers.end() && here->second == layer;
    const bool stamped = deletionsKnown && mStamped.contains(ServerNames::featureTable(layer));
    if (known && stamped) {
      kept.emplace(id, layer);
      continue;
    }
    // Read whole into new tables: the R-tree is then built at once from all the boxes.
    ok = (!known || dropLayer(id, layer)) && makeLayer(id, layer);
    whole.push_back(layer);
  }
  ok = ok && readWhole(whole);
  if (!current) {
    ok = ok && applyDeleted(kept);  // before the rows written since: an OID deleted and made again
    ok = ok && readRows(namesOf(kept), mCopyCounter);
    // Unjournaled, the counter is noted only once the rows are on the disk (noteWhole).
    ok = ok && (m.mUnjournaled || finish());
  }
  return ok;
}

// The copy left without its counter, for a build behind the reads.
bool ServerMirror::CatchUp::leaveToBuild() {
  if (!mirrorExec(mDb, QByteArray("DELETE FROM ") + kMetaTable + " WHERE key = 'counter'") ||
      !mirrorExec(mDb, "COMMIT")) {
    mirrorExec(mDb, "ROLLBACK");
    return false;
  }
  m.mCounter = -1;
  return true;
}

// After an unjournaled build (its commit wrote the rows without a sync): the file synced once, the
// journal back and then the counter noted in a commit of its own, so that a copy whose rows did not
// all reach the disk never carries a counter.
bool ServerMirror::CatchUp::noteWhole() {
  m.mUnjournaled = !(syncMirrorFile(mDb) && setMirrorBuilding(mDb, false));
  if (m.mUnjournaled || !mirrorExec(mDb, "BEGIN IMMEDIATE")) return false;
  // Another program of the machine built the copy again since the commit: its rows and note stand.
  const qint64 noted = mirrorCounter(mDb);
  if (noted >= 0) mCounter = noted;
  if ((noted >= 0 || finish()) && mirrorExec(mDb, "COMMIT")) return true;
  mirrorExec(mDb, "ROLLBACK");
  return false;
}

// --- ServerMirror ---

ServerMirror::ServerMirror(db::Connection& server, const QString& schema, const QString& path)
    : mServer(server), mSchema(schema), mPath(path) {}

ServerMirror::~ServerMirror() = default;

void ServerMirror::setStreams(const std::vector<db::ServerStream*>& streams) {
  mStream = streams.empty() ? nullptr : streams.front();
  mSideStreams.clear();
  for (size_t i = 1; i < streams.size(); ++i)
    if (streams[i]) mSideStreams.push_back(streams[i]);
}

std::vector<std::unique_ptr<db::ServerStream>> ServerMirror::openStreams(db::Connection& server) {
  std::vector<std::unique_ptr<db::ServerStream>> streams;
  std::vector<db::ServerStream*> opening;
  for (size_t i = 0; i < kStreams; ++i)
    opening.push_back(streams.emplace_back(std::make_unique<db::ServerStream>()).get());
  if (!db::ServerStream::openSideBySide(server, opening, streamWarmUp())) streams.clear();
  return streams;
}

QString ServerMirror::streamWarmUp() {
  // A figure made and handed over in the server's binary form: the process loads PostGIS.
  return QStringLiteral("select ST_AsBinary(ST_GeomFromText('POINT(0 0)'))");
}

QString ServerMirror::deletionsNoteKey() {
  return kDeletedFromKey;
}

const QString& ServerMirror::stampColumn() {
  static const QString column = QStringLiteral("CHANGED");
  return column;
}

QString ServerMirror::pathIn(const QString& folder, db::Connection& server, const QString& schema) {
  const db::QueryResult where =
      server.query(QStringLiteral("select current_database(), current_setting('port'), inet_server_addr()"));
  if (!where || where.isEmpty()) return {};
  const QString identity =
      QStringList{where.at(0).text(0), where.at(0).text(1), where.at(0).text(2), schema}.join(u'/');
  const QByteArray digest = QCryptographicHash::hash(identity.toUtf8(), QCryptographicHash::Md5).toHex().left(24);
  return QDir(folder).filePath(QStringLiteral("library-%1.mirror").arg(QString::fromLatin1(digest)));
}

bool ServerMirror::isWhole(const QString& path) {
  if (path.isEmpty() || !QFile::exists(path)) return false;
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(path.toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
  const SqlitePtr copy(raw);
  return rc == SQLITE_OK && mirrorCounter(raw) >= 0;
}

std::unique_ptr<ServerMirror> ServerMirror::open(const QString& folder, db::Connection& server, const QString& schema) {
  if (folder.isEmpty() || !QDir().mkpath(folder)) return nullptr;
  const QString path = pathIn(folder, server, schema);
  if (path.isEmpty()) return nullptr;
  std::unique_ptr<ServerMirror> mirror(new ServerMirror(server, schema, path));
  if (mirror->openFile()) return mirror;
  // Another program holds the copy (building it whole): left as it is, the server answers.
  if ((sqlite3_errcode(mirror->mDb.get()) & 0xFF) == SQLITE_BUSY) return nullptr;
  if (mirror->remake()) return mirror;
  return nullptr;
}

bool ServerMirror::remake() {
  mDb.reset();
  mCounter = -1;
  for (const char* suffix : {"", "-wal", "-shm"}) QFile::remove(mPath + QLatin1String(suffix));
  if (openFile()) return true;
  mDb.reset();
  return false;
}

bool ServerMirror::openFile() {
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(mPath.toUtf8().constData(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  mDb.reset(raw);
  if (rc != SQLITE_OK) return false;
  sqlite3_busy_timeout(raw, kMirrorBusyTimeoutMs);
  return mirrorExec(raw, "PRAGMA journal_mode = WAL") && mirrorExec(raw, "PRAGMA synchronous = NORMAL") &&
         mirrorExec(raw, "PRAGMA cache_size = -65536") && mirrorExec(raw, "PRAGMA mmap_size = 1073741824") &&
         makeMirrorTables(raw);
}

std::optional<QString> ServerMirror::catchUp(bool wholeHere) {
  mWholeHere = wholeHere;
  if (!mDb) return QStringLiteral("副本未打开");
  if (!sqlite3_get_autocommit(mDb.get())) return std::nullopt;  // a read of the copy is under way: it stays as it is
  if (mServer.inTransaction()) return QStringLiteral("连接正在事务中");
  // A copy without a counter is built whole: without the journal's writes and syncs when no other
  // program has the file open (a failed or interrupted build leaves no counter and is built again).
  mUnjournaled = mirrorCounter(mDb.get()) < 0 && setMirrorBuilding(mDb.get(), true);
  // Layers read whole are streamed in the connection's snapshot where the stream can share it.
  const bool shared = mStream && mStream->isOpen() && mStream->exportSharedRead(mServer);
  db::DbResult server = shared ? db::DbResult::success() : mServer.beginTransaction();
  if (!server) {
    if (mUnjournaled) mUnjournaled = !setMirrorBuilding(mDb.get(), false);
    return server.message;
  }
  if (!shared) server = mServer.execute(QStringLiteral("set transaction isolation level repeatable read, read only"));
  const bool copied = server.ok && CatchUp(*this).run();
  std::optional<QString> failure;
  if (copied) {
    server = shared ? mStream->endSharedRead(mServer) : mServer.commit();
    if (!server) failure = server.message;
  } else {
    failure = server.ok ? QStringLiteral("副本：%1").arg(QString::fromUtf8(sqlite3_errmsg(mDb.get()))) : server.message;
    if (shared)
      (void)mStream->endSharedRead(mServer);
    else
      mServer.rollback();
  }
  if (mUnjournaled && !mDamaged) mUnjournaled = !setMirrorBuilding(mDb.get(), false);  // nothing was written
  if (mDamaged || mUnjournaled) {
    // A damaged or half-built copy: made anew, to be read whole at the next catch-up.
    mDamaged = false;
    mUnjournaled = false;
    remake();
  }
  return failure;
}

namespace {

// The next stamp: the counter the write commits (writers hold the library's lock and raise the
// counter once before they commit).
QString nextStampSql(const QString& schema) {
  return QStringLiteral("(select cast(value as bigint) + 1 from %1 where key = '%2')")
      .arg(ServerNames::qualified(schema, QStringLiteral("mapengine_library")), kMirroredCounterKey);
}

// The trigger function that stamps a row with the next stamp and lists a deleted one under its key
// ("OID" of a feature table, id of the entity index). create: "create" or "create or replace".
QString stampFunctionSql(const QString& schema, const QString& create, const QString& function, const QString& key) {
  return QStringLiteral(
             "%1 function %2.%3() returns trigger language plpgsql as $$ begin "
             "if tg_op = 'DELETE' then "
             "insert into %4 (layer_table, oid, stamp) values (tg_table_name, old.%5, %6); "
             "return old; end if; "
             "new.%7 := %6; return new; end $$")
      .arg(create, db::quoteName(schema), function, ServerNames::qualified(schema, QStringLiteral("mapengine_deleted")),
           key, nextStampSql(schema), db::quoteName(ServerMirror::stampColumn()));
}

// Notes from (an SQL expression) as the lowest stamp whose deletions are all listed, unless a higher
// one is noted already: a note is never lowered, or a program would take unlisted deletions as none.
QString deletionsNoteSql(const QString& schema, const QString& from) {
  return QStringLiteral(
             "with noted as (update %1 set value = cast(greatest(cast(value as bigint), %2) as text) "
             "where key = '%3' returning id) "
             "insert into %1 (id, key, value) select (select coalesce(max(id), 0) + 1 from %1), '%3', "
             "cast(%2 as text) where not exists (select 1 from noted)")
      .arg(ServerNames::qualified(schema, QStringLiteral("mapengine_library")), from, kDeletedFromKey);
}

}  // namespace

db::DbResult ServerMirror::pruneDeleted(db::Connection& server, const QString& schema, qint64 counter, qint64 kept) {
  if (kept <= 0 || counter % kept != 0) return db::DbResult::success();
  const QString deleted = ServerNames::qualified(schema, QStringLiteral("mapengine_deleted"));
  const db::ScalarResult listed = server.scalar(QStringLiteral("select to_regclass(?) is not null"), {deleted});
  if (!listed.ok()) return listed.error();
  if (!listed.value().toBool()) return db::DbResult::success();
  const qint64 from = counter - kept + 1;
  db::DbResult r = server.execute(QStringLiteral("delete from %1 where stamp < ?").arg(deleted), {from});
  // The note's row: the one under its key, made after the library's rows the first time.
  if (r) r = server.execute(deletionsNoteSql(schema, QString::number(from)));
  return r;
}

QStringList ServerMirror::stampSetupSql(const QString& schema) {
  const QString deleted = ServerNames::qualified(schema, QStringLiteral("mapengine_deleted"));
  return {
      QStringLiteral("create table %1 (layer_table text not null, oid bigint not null, stamp bigint not null)")
          .arg(deleted),
      QStringLiteral("create index on %1 (stamp)").arg(deleted),
      stampFunctionSql(schema, QStringLiteral("create"), QStringLiteral("mapengine_stamp"), QStringLiteral("\"OID\"")),
      stampFunctionSql(schema, QStringLiteral("create"), QStringLiteral("mapengine_stamp_entity"),
                       QStringLiteral("id"))};
}

QStringList ServerMirror::entityStampUpgradeSql(const QString& schema) {
  const QString entities = QStringLiteral("mapengine_entities");
  QStringList steps = stampSql(schema, entities, QStringLiteral("id"));
  // The index's deletions before now were never listed: a program that saw an older count reads the
  // index whole once.
  steps << deletionsNoteSql(schema, nextStampSql(schema));
  QString body;
  for (const QString& step : steps) body += QStringLiteral("execute %1; ").arg(db::quote(step));
  return {stampFunctionSql(schema, QStringLiteral("create or replace"), QStringLiteral("mapengine_stamp_entity"),
                           QStringLiteral("id")),
          QStringLiteral("do $upgrade$ begin if to_regclass(%1) is null then %2end if; end $upgrade$")
              .arg(db::quote(ServerNames::qualified(schema, entities + QStringLiteral("_changed"))), body)};
}

QStringList ServerMirror::stampSql(const QString& schema, const QString& table, const QString& key) {
  const QString qualified = ServerNames::qualified(schema, table);
  const QString function =
      db::quoteName(schema) + (key == QLatin1String("OID") ? QStringLiteral(".mapengine_stamp()")
                                                           : QStringLiteral(".mapengine_stamp_entity()"));
  return {
      QStringLiteral("alter table %1 add column %2 bigint").arg(qualified, db::quoteName(stampColumn())),
      QStringLiteral("create index %1 on %2 (%3)")
          .arg(db::quoteName(table + QStringLiteral("_changed")), qualified, db::quoteName(stampColumn())),
      QStringLiteral("create trigger mapengine_stamp before insert or update on %1 for each row execute function %2")
          .arg(qualified, function),
      QStringLiteral("create trigger mapengine_deleted after delete on %1 for each row execute function %2")
          .arg(qualified, function)};
}

}  // namespace mapengine
