#include "mapengine/serverstore/ServerMirror.h"

#include "common/core/db/Connection.h"
#include "common/core/db/SqlQuote.h"
#include "common/core/helpers/Invariant.h"
#include "mapengine/serverstore/FreshMirror.h"
#include "mapengine/serverstore/MirrorRows.h"
#include "mapengine/serverstore/PackedRows.h"
#include "mapengine/serverstore/PageSums.h"
#include "mapengine/serverstore/ServerNames.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QtEndian>
#include <vector>

namespace mapengine {

namespace {

const QLatin1String kMirroredCounterKey("change_count");  // the server library's counter row
// The row of the lowest stamp whose deletions are all listed (none: nothing was pruned).
const QLatin1String kDeletedFromKey("deletions_listed_from");
// The list of the commits' stamps and the function of its trigger.
const QLatin1String kCommitsTable("mapengine_commits");
const QLatin1String kCommitsFunction("mapengine_note_commit");

constexpr int kMirrorBusyTimeoutMs = 30000;

using MirroredLayers = std::map<qint64, QString>;  // id → name

// Rows per block the server sends: a round of the driver per block instead of per row.
constexpr int kMirrorBlockRows = 2048;
// Rows per piece of a layer read whole through the connection: each piece one statement, so that
// neither side holds the whole layer.
constexpr int kMirrorPieceRows = 8192;
// Rows per block of a piece, at most (a block holds the rows of one range of as many "OID"s: the
// server groups them at half the cost of numbering the rows).
constexpr int kMirrorPieceBlockRows = 256;

// The copy's counter and stamp as the file notes them; counter -1 without one.
struct CopyHead {
  qint64 counter = -1;
  QString stamp;
  QString identity;
};

}  // namespace

// --- what the server holds ---

QString ServerMirror::serverFailure(const db::DbResult& failed) {
  if (failed.connectionLost) return QStringLiteral("读取服务器时与服务器的连接已断开");
  return QStringLiteral("读取服务器时出错：%1").arg(failed.message);
}

db::ReadResult<ServerMirror::Head> ServerMirror::readHead(db::Connection& server, const QString& schema) {
  const QString library = ServerNames::qualified(schema, QStringLiteral("mapengine_library"));
  const db::QueryResult head =
      server.query(QStringLiteral("select (select value from %1 where key = ?), cast(to_regclass(?) as oid), "
                                  "to_regclass(?) is not null, current_database(), current_setting('port'), "
                                  "(select value from %1 where key = ?), to_regclass(?) is not null")
                       .arg(library),
                   {kMirroredCounterKey, library, ServerNames::qualified(schema, QStringLiteral("mapengine_deleted")),
                    kDeletedFromKey, ServerNames::qualified(schema, kCommitsTable)});
  if (!head) return head.error();
  if (head.isEmpty() || head.at(0).value(0).isNull())
    return db::DbResult::failure(QStringLiteral("服务器图库%1没有变更计数").arg(schema));
  const db::Record& row = head.at(0);
  Head read;
  read.counter = row.value(0).toLongLong();
  read.identity = QStringList{row.text(3), row.text(4), schema, row.text(1)}.join(u'/');
  read.deletedListed = row.value(2).toBool();
  read.deletedFrom = row.value(5).toLongLong();
  read.keepsStamps = row.value(6).toBool();
  if (read.keepsStamps) {
    const db::ReadResult<QString> stamp = stampAt(server, schema, read.counter);
    if (!stamp.ok()) return stamp.error();
    read.stamp = *stamp;
  }
  const db::QueryResult layers =
      server.query(QStringLiteral("select id, name from %1").arg(ServerNames::qualified(schema, "mapengine_layers")));
  if (!layers) return layers.error();
  const db::QueryResult stamped =
      server.query(QStringLiteral("select c.relname from pg_catalog.pg_attribute a join pg_catalog.pg_class c on "
                                  "c.oid = a.attrelid join pg_catalog.pg_namespace n on n.oid = c.relnamespace "
                                  "where n.nspname = ? and a.attname = ? and not a.attisdropped"),
                   {schema, stampColumn()});
  if (!stamped) return stamped.error();
  for (const db::Record& layer : layers) read.layers.emplace(layer.value(0).toLongLong(), layer.text(1));
  for (const db::Record& table : stamped) read.stamped.insert(table.text(0));
  return read;
}

db::ReadResult<QString> ServerMirror::stampAt(db::Connection& server, const QString& schema, qint64 counter) {
  const db::ScalarResult stamp = server.scalar(
      QStringLiteral("select stamp from %1 where counter = ?").arg(ServerNames::qualified(schema, kCommitsTable)),
      {counter});
  if (!stamp.ok()) return stamp.error();
  return stamp.value().isNull() ? QString() : stamp.value().toString();
}

db::DbResult ServerMirror::readLayerInPieces(db::Connection& server, const QString& schema, const QString& layer,
                                             const std::function<bool(qint64 oid, const char* wkb, int size)>& row,
                                             bool& rowsTaken) {
  rowsTaken = true;
  const QString table = ServerNames::qualified(schema, ServerNames::featureTable(layer));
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
    bool readable = true;
    const db::DbResult read = server.forEachRow(after.isEmpty() ? first : next, after, [&](const db::Record& record) {
      rows += record.value(0).toLongLong();
      after = {record.value(1).toLongLong()};
      readable = PackedRows::eachRow(ServerNames::bytesOf(record.value(2)), [&](qint64 oid, const char* wkb, int size) {
        return rowsTaken = row(oid, wkb, size);
      });
      return readable;
    });
    if (read && !readable && rowsTaken) return db::DbResult::failure(QStringLiteral("服务器送来的数据无法读取"));
    if (!read || !rowsTaken || rows < kMirrorPieceRows) return read;
  }
}

db::ReadResult<QString> ServerMirror::pathIn(const QString& folder, db::Connection& server, const QString& schema) {
  const db::QueryResult where =
      server.query(QStringLiteral("select current_database(), current_setting('port'), inet_server_addr()"));
  if (!where) return where.error();
  if (where.isEmpty()) return db::DbResult::failure(QStringLiteral("服务器未答复"));
  const QString identity =
      QStringList{where.at(0).text(0), where.at(0).text(1), where.at(0).text(2), schema}.join(u'/');
  const QByteArray digest = QCryptographicHash::hash(identity.toUtf8(), QCryptographicHash::Md5).toHex().left(24);
  return QDir(folder).filePath(QStringLiteral("library-%1.copy").arg(QString::fromLatin1(digest)));
}

void ServerMirror::removeFormerCopy(const QString& path) {
  QString former = path;
  former.replace(QRegularExpression(QStringLiteral("\\.copy$")), QStringLiteral(".mirror"));
  if (former == path) return;
  for (const char* suffix : {"", "-wal", "-shm"}) QFile::remove(former + QLatin1String(suffix));
}

// --- the copy ---

ServerMirror::ServerMirror(db::Connection& server, const QString& schema, const QString& path)
    : mServer(server), mSchema(schema), mPath(path) {}

ServerMirror::~ServerMirror() = default;

FigureChecks ServerMirror::checks() {
  return MirrorRows::checks();
}

namespace {

// The copy's counter, stamp and library as the file notes them.
bool readCopyHead(sqlite3* db, CopyHead& head) {
  SqliteStatementPtr meta = prepareSqlite(db, QByteArray("SELECT key, value FROM ") + MirrorRows::kMetaTable);
  if (!meta) return false;
  int rc;
  while ((rc = sqlite3_step(meta.get())) == SQLITE_ROW) {
    const QByteArray key(reinterpret_cast<const char*>(sqlite3_column_text(meta.get(), 0)));
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(meta.get(), 1)));
    if (key == "counter" && sqlite3_column_type(meta.get(), 1) == SQLITE_INTEGER)
      head.counter = sqlite3_column_int64(meta.get(), 1);
    if (key == "stamp") head.stamp = text;
    if (key == "library") head.identity = text;
  }
  return rc == SQLITE_DONE;
}

// SQLite's quick check of the file's pages (each page's form, every page used once, the rows of each
// table in key order), which reads every page in use and so checks every page's sum, the R-tree's
// boxes among them: "ok" when it found nothing wrong, else the first thing it found (the page that
// failed its sum, where one did).
QString checkFile(sqlite3* db) {
  SqliteStatementPtr quick = prepareSqlite(db, "PRAGMA quick_check(1)");
  QString found = QString::fromUtf8(sqlite3_errmsg(db));
  if (quick) {
    const int rc = sqlite3_step(quick.get());
    found = rc == SQLITE_ROW ? QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(quick.get(), 0)))
                             : QString::fromUtf8(sqlite3_errstr(rc));
  }
  return found == QLatin1String("ok") || PageSums::failedPage(db) == 0 ? found : damagedPage(db);
}

// A file shorter than its header counts (where the header's count holds: its two change counters
// agree), in the program's words; "" for any other file.
QString cutShort(const QString& path) {
  QFile file(path);
  const QByteArray header = file.open(QIODevice::ReadOnly) ? file.read(100) : QByteArray();
  if (header.size() < 100) return {};
  const auto* bytes = reinterpret_cast<const uchar*>(header.constData());
  const int sizeField = qFromBigEndian<quint16>(bytes + 16);
  const qint64 pageSize = sizeField == 1 ? 65536 : sizeField;
  if (pageSize < 512 || header.mid(24, 4) != header.mid(92, 4)) return {};
  const qint64 counted = qFromBigEndian<quint32>(bytes + 28);
  const qint64 held = file.size() / pageSize;
  return held < counted ? QStringLiteral("文件被截短：记有%1页，只有%2页").arg(counted).arg(held) : QString();
}

}  // namespace

std::unique_ptr<ServerMirror> ServerMirror::open(const QString& path, db::Connection& server, const QString& schema,
                                                 bool check, Found& found, QString& why) {
  why.clear();
  found = Found::Missing;
  if (path.isEmpty() || !QFile::exists(path)) return nullptr;
  std::unique_ptr<ServerMirror> mirror(new ServerMirror(server, schema, path));
  sqlite3* raw = nullptr;
  const int opened = sqlite3_open_v2(path.toUtf8().constData(), &raw, SQLITE_OPEN_READWRITE, PageSums::vfs());
  mirror->mDb.reset(raw);
  if (opened != SQLITE_OK || !PageSums::vfs()) {
    found = mirrorFolderRefused(raw) ? Found::Refused : Found::Damaged;
    why = mirrorFileFailure(raw, QStringLiteral("打开"), path);
    return nullptr;
  }
  sqlite3_busy_timeout(raw, kMirrorBusyTimeoutMs);
  CopyHead head;
  const QString checked = check ? checkFile(raw) : QStringLiteral("ok");
  const PageSums::Layout layout = PageSums::layoutOf(raw);
  const bool withSums = layout == PageSums::Layout::Summed;
  const bool read = checked == QLatin1String("ok") && withSums &&
                    MirrorRows::exec(raw, "PRAGMA synchronous = NORMAL") &&
                    MirrorRows::exec(raw, "PRAGMA cache_size = -65536") && readCopyHead(raw, head);
  // Whole; what it reflects is known once a catch-up compared it with the server (counter() until then -1).
  if (read && head.counter >= 0) {
    found = Found::Whole;
    return mirror;
  }
  found = Found::Damaged;
  const QString shorter = checked != QLatin1String("ok") ? cutShort(path) : QString();
  if (checked != QLatin1String("ok"))
    why = QStringLiteral("%1已损坏（%2）").arg(QDir::toNativeSeparators(path), shorter.isEmpty() ? checked : shorter);
  else if (layout == PageSums::Layout::Empty)
    why = QStringLiteral("%1已损坏（文件为空）").arg(QDir::toNativeSeparators(path));
  else if (!withSums)
    why = QStringLiteral("%1的页没有校验和（由旧版程序建立）").arg(QDir::toNativeSeparators(path));
  else if (!read)
    why = mirrorFileFailure(raw, QStringLiteral("读取"), path);
  else
    why = QStringLiteral("%1不完整").arg(QDir::toNativeSeparators(path));
  return nullptr;
}

// One catch-up in place: the server's snapshot read against the copy's state under its write lock.
class ServerMirror::CatchUp {
 public:
  explicit CatchUp(ServerMirror& mirror) : m(mirror), mDb(mirror.mDb.get()) {}

  /// True when the copy is brought up, or left as it is to be built whole (m.mToBuildWhole) or opened
  /// anew (m.mReplaced); false with failure().
  bool run();
  const QString& failure() const { return mFailure; }

 private:
  bool readCopyLayers();
  QString reasonToBuildWhole();
  bool bringUp();
  bool readWhole(qint64 id, const QString& layer);
  bool readChanged(const MirroredLayers& layers);
  bool applyDeleted(const MirroredLayers& layers);
  /// The copy's last step failed: why, where; a damaged file is left to be built whole.
  bool copyFailed(const QString& step);
  bool serverFailed(const db::DbResult& failed);

  ServerMirror& m;
  sqlite3* mDb;
  Head mHead;
  CopyHead mCopy;
  MirroredLayers mCopyLayers;
  std::map<qint64, std::unique_ptr<MirrorRows::LayerWriter>> mWriters;  // by layer id, of the layers kept
  QString mFailure;
};

bool ServerMirror::CatchUp::copyFailed(const QString& step) {
  const int code = sqlite3_extended_errcode(mDb);
  if (code == SQLITE_READONLY_DBMOVED)
    m.mReplaced = true;  // another program put a new copy in this one's place: the file is opened anew
  else if (sqliteFileDamaged(code))
    m.mToBuildWhole = mirrorFileFailure(mDb, step, m.mPath);
  else
    mFailure = mirrorFileFailure(mDb, step, m.mPath);
  return false;
}

bool ServerMirror::CatchUp::serverFailed(const db::DbResult& failed) {
  mFailure = serverFailure(failed);
  return false;
}

bool ServerMirror::CatchUp::readCopyLayers() {
  if (!readCopyHead(mDb, mCopy)) return false;
  SqliteStatementPtr layers = prepareSqlite(mDb, QByteArray("SELECT id, name FROM ") + MirrorRows::kLayerTable);
  if (!layers) return false;
  int rc;
  while ((rc = sqlite3_step(layers.get())) == SQLITE_ROW)
    mCopyLayers.emplace(sqlite3_column_int64(layers.get(), 0),
                        QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(layers.get(), 1))));
  return rc == SQLITE_DONE;
}

// Why the copy cannot be brought up from the server's lists, but is to be read whole; "" when it can.
QString ServerMirror::CatchUp::reasonToBuildWhole() {
  if (mCopy.counter < 0) return QStringLiteral("不完整");
  if (mCopy.identity != mHead.identity) return QStringLiteral("属于另一图库");
  if (mCopy.counter > mHead.counter)
    return QStringLiteral("所见的提交（第%1次）服务器没有，服务器只有%2次提交（服务器可能已从备份还原）")
        .arg(mCopy.counter)
        .arg(mHead.counter);
  // The server's stamp of the copy's commit: another one, after a restore or a failover, whatever the
  // server committed since.
  QString stamp;
  if (mHead.keepsStamps) {
    const db::ReadResult<QString> there = mCopy.counter == mHead.counter ? db::ReadResult<QString>(mHead.stamp)
                                                                         : stampAt(m.mServer, m.mSchema, mCopy.counter);
    if (!there.ok()) {
      serverFailed(there.error());
      return {};
    }
    stamp = *there;
  }
  if (stamp != mCopy.stamp)
    return QStringLiteral("所见的第%1次提交与服务器的不同（服务器可能已从备份还原或切换到备用服务器）")
        .arg(mCopy.counter);
  // Deletions the copy missed and the server no longer lists (only those above the lowest noted stamp are).
  if (mHead.deletedListed && mCopy.counter + 1 < mHead.deletedFrom && mCopy.counter != mHead.counter)
    return QStringLiteral("错过的删除服务器已不再列出");
  return {};
}

bool ServerMirror::CatchUp::run() {
  const db::ReadResult<Head> head = readHead(m.mServer, m.mSchema);
  if (!head.ok()) return serverFailed(head.error());
  mHead = *head;
  if (MirrorRows::exec(mDb, "BEGIN IMMEDIATE")) {
    bool ok = readCopyLayers() || copyFailed(QStringLiteral("读取"));
    if (ok) {
      m.mToBuildWhole = reasonToBuildWhole();
      ok = mFailure.isEmpty();
    }
    if (ok && m.mToBuildWhole.isEmpty() && mCopy.counter != mHead.counter)
      (void)(bringUp() &&
             (MirrorRows::noteHead(mDb, mHead.identity, mHead.counter, mHead.stamp) ||
              copyFailed(QStringLiteral("写入"))) &&
             (MirrorRows::exec(mDb, "COMMIT") || copyFailed(QStringLiteral("写入"))));
    // Nothing written (in step, to be built whole, or failed): the lock goes.
    if (!sqlite3_get_autocommit(mDb)) MirrorRows::exec(mDb, "ROLLBACK");
  } else {
    copyFailed(QStringLiteral("写入"));
  }
  if (!m.mToBuildWhole.isEmpty() || m.mReplaced)
    m.mCounter = -1;
  else if (mFailure.isEmpty())
    m.mCounter = mHead.counter;
  return mFailure.isEmpty();
}

// The copy brought up to the server's snapshot in place: the layers gone dropped, those known read
// since the copy's counter, the others read whole.
bool ServerMirror::CatchUp::bringUp() {
  MRR_INVARIANT(mCopy.counter <= mHead.counter, "the copy is never ahead of what the server committed");
  const bool deletionsKnown = mHead.deletedListed && mCopy.counter + 1 >= mHead.deletedFrom;
  for (const auto& [id, layer] : mCopyLayers) {
    const auto there = mHead.layers.find(id);
    if ((there == mHead.layers.end() || there->second != layer) && !MirrorRows::dropLayer(mDb, id, layer))
      return copyFailed(QStringLiteral("写入"));
  }
  MirroredLayers kept;  // layers read since the copy's counter
  for (const auto& [id, layer] : mHead.layers) {
    const auto here = mCopyLayers.find(id);
    const bool known = here != mCopyLayers.end() && here->second == layer;
    if (known && deletionsKnown && mHead.stamped.contains(ServerNames::featureTable(layer))) {
      kept.emplace(id, layer);
      continue;
    }
    if (!readWhole(id, layer)) return false;
  }
  for (const auto& [id, layer] : kept) {
    auto writer = std::make_unique<MirrorRows::LayerWriter>(mDb, id, layer, MirrorRows::LayerWriter::Mode::Changes);
    if (!writer->ready()) return copyFailed(QStringLiteral("读取"));
    mWriters.emplace(id, std::move(writer));
  }
  // The deletions before the rows written since: an OID deleted and made again.
  if (!applyDeleted(kept) || !readChanged(kept)) return false;
  for (const auto& [id, writer] : mWriters)
    if (!writer->finish()) return copyFailed(QStringLiteral("写入"));
  return true;
}

// A layer read whole into new tables (made again where the copy had them): its R-tree built at once.
bool ServerMirror::CatchUp::readWhole(qint64 id, const QString& layer) {
  if (!MirrorRows::dropLayer(mDb, id, layer) || !MirrorRows::makeLayer(mDb, id, layer))
    return copyFailed(QStringLiteral("写入"));
  MirrorRows::LayerWriter writer(mDb, id, layer, MirrorRows::LayerWriter::Mode::Whole);
  if (!writer.ready()) return copyFailed(QStringLiteral("写入"));
  bool written = true;
  const db::DbResult read = readLayerInPieces(
      m.mServer, m.mSchema, layer, [&](qint64 oid, const char* wkb, int size) { return writer.write(oid, wkb, size); },
      written);
  if (!written) return copyFailed(QStringLiteral("写入"));
  if (!read) return serverFailed(read);
  return writer.finish() || copyFailed(QStringLiteral("写入"));
}

// The rows of the layers stamped after the copy's counter, in one statement: per layer its position
// and its rows in blocks.
bool ServerMirror::CatchUp::readChanged(const MirroredLayers& layers) {
  if (layers.empty()) return true;
  std::vector<MirrorRows::LayerWriter*> writers;
  QStringList selects;
  QVariantList params;
  for (const auto& [id, layer] : layers) {
    writers.push_back(mWriters.at(id).get());
    selects << QStringLiteral("select %1 as layer, \"OID\", ST_AsBinary(geom) as wkb from %2 where %3 > ?")
                   .arg(selects.size())
                   .arg(ServerNames::qualified(m.mSchema, ServerNames::featureTable(layer)),
                        db::quoteName(stampColumn()));
    params << mCopy.counter;
  }
  const QString sql = QStringLiteral(
                          "select layer, %1 from (%2) as changed group by layer, \"OID\" / %3 "
                          "order by layer, \"OID\" / %3")
                          .arg(PackedRows::blockSql(), selects.join(QStringLiteral(" union all ")))
                          .arg(kMirrorBlockRows);
  bool written = true;
  bool readable = true;
  const db::DbResult read = m.mServer.forEachRow(sql, params, [&](const db::Record& record) {
    const qsizetype layer = record.value(0).toLongLong();
    readable = layer >= 0 && layer < qsizetype(writers.size());
    if (!readable) return false;
    MirrorRows::LayerWriter& writer = *writers[size_t(layer)];
    readable = PackedRows::eachRow(ServerNames::bytesOf(record.value(1)), [&](qint64 oid, const char* wkb, int size) {
      return written = writer.write(oid, wkb, size);
    });
    return readable;
  });
  if (!written) return copyFailed(QStringLiteral("写入"));
  if (!read) return serverFailed(read);
  if (!readable) return serverFailed(db::DbResult::failure(QStringLiteral("服务器送来的数据无法读取")));
  return true;
}

// The rows deleted since the copy's counter, from the layers kept (not read whole).
bool ServerMirror::CatchUp::applyDeleted(const MirroredLayers& layers) {
  if (layers.empty()) return true;
  QHash<QString, qint64> byTable;
  for (const auto& [id, layer] : layers) byTable.insert(ServerNames::featureTable(layer), id);
  bool written = true;
  const db::DbResult read =
      m.mServer.forEachRow(QStringLiteral("select layer_table, oid from %1 where stamp > ?")
                               .arg(ServerNames::qualified(m.mSchema, QStringLiteral("mapengine_deleted"))),
                           {mCopy.counter}, [&](const db::Record& record) {
                             const auto layer = byTable.constFind(record.text(0));
                             if (layer == byTable.constEnd()) return true;
                             written = mWriters.at(*layer)->remove(record.value(1).toLongLong());
                             return written;
                           });
  if (!written) return copyFailed(QStringLiteral("写入"));
  return read || serverFailed(read);
}

std::optional<QString> ServerMirror::catchUp() {
  mToBuildWhole.clear();
  mReplaced = false;
  if (!mDb) return QStringLiteral("副本未打开");
  if (!sqlite3_get_autocommit(mDb.get())) return std::nullopt;  // a read of the copy is under way: it stays as it is
  if (mServer.inTransaction()) return QStringLiteral("连接正在事务中");
  db::DbResult begun = mServer.beginTransaction();
  if (begun) begun = mServer.execute(QStringLiteral("set transaction isolation level repeatable read, read only"));
  if (!begun) {
    if (mServer.inTransaction()) mServer.rollback();
    return serverFailure(begun);
  }
  CatchUp step(*this);
  const bool done = step.run();
  // A read-only transaction: its end changes nothing of what was read.
  if (done)
    (void)mServer.commit();
  else
    mServer.rollback();
  if (!done) return step.failure();
  return std::nullopt;
}

// --- the server's side ---

QString ServerMirror::deletionsNoteKey() {
  return kDeletedFromKey;
}

const QString& ServerMirror::stampColumn() {
  static const QString column = QStringLiteral("CHANGED");
  return column;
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

// The statements of the list of the commits' stamps: each write of the counter's row (a commit raises
// it once) notes a random stamp under the new counter. create: "create" or "create or replace".
QStringList commitStampSql(const QString& schema, const QString& create) {
  const QString commits = ServerNames::qualified(schema, kCommitsTable);
  const QString library = ServerNames::qualified(schema, QStringLiteral("mapengine_library"));
  const QString function = db::quoteName(schema) + u'.' + kCommitsFunction;
  return {QStringLiteral("%1 function %2() returns trigger language plpgsql as $$ begin "
                         "if new.key = '%3' then "
                         "insert into %4 (counter, stamp) values (cast(new.value as bigint), "
                         "md5(random()::text || clock_timestamp()::text || pg_backend_pid()::text)) "
                         "on conflict (counter) do update set stamp = excluded.stamp; "
                         "end if; return null; end $$")
              .arg(create, function, kMirroredCounterKey, commits),
          QStringLiteral("create trigger %1 after insert or update on %2 for each row execute function %3()")
              .arg(kCommitsFunction, library, function)};
}

}  // namespace

db::DbResult ServerMirror::pruneDeleted(db::Connection& server, const QString& schema, qint64 counter, qint64 kept) {
  if (kept <= 0 || counter % kept != 0) return db::DbResult::success();
  const QString deleted = ServerNames::qualified(schema, QStringLiteral("mapengine_deleted"));
  const QString commits = ServerNames::qualified(schema, kCommitsTable);
  const db::QueryResult lists =
      server.query(QStringLiteral("select to_regclass(?) is not null, to_regclass(?) is not null"), {deleted, commits});
  if (!lists) return lists.error();
  if (lists.isEmpty() || !lists.at(0).value(0).toBool()) return db::DbResult::success();
  const qint64 from = counter - kept + 1;
  db::DbResult r = server.execute(QStringLiteral("delete from %1 where stamp < ?").arg(deleted), {from});
  // The note's row: the one under its key, made after the library's rows the first time.
  if (r) r = server.execute(deletionsNoteSql(schema, QString::number(from)));
  // The stamp of the commit before the lowest listed one stays: a copy at that counter checks it.
  if (r && lists.at(0).value(1).toBool())
    r = server.execute(QStringLiteral("delete from %1 where counter < ?").arg(commits), {from - 1});
  return r;
}

QStringList ServerMirror::stampSetupSql(const QString& schema) {
  const QString deleted = ServerNames::qualified(schema, QStringLiteral("mapengine_deleted"));
  return QStringList{
             QStringLiteral("create table %1 (layer_table text not null, oid bigint not null, stamp bigint not null)")
                 .arg(deleted),
             QStringLiteral("create index on %1 (stamp)").arg(deleted),
             stampFunctionSql(schema, QStringLiteral("create"), QStringLiteral("mapengine_stamp"),
                              QStringLiteral("\"OID\"")),
             stampFunctionSql(schema, QStringLiteral("create"), QStringLiteral("mapengine_stamp_entity"),
                              QStringLiteral("id")),
             QStringLiteral("create table %1 (counter bigint primary key, stamp text not null)")
                 .arg(ServerNames::qualified(schema, kCommitsTable))} +
         commitStampSql(schema, QStringLiteral("create"));
}

QStringList ServerMirror::entityStampUpgradeSql(const QString& schema) {
  const QString entities = QStringLiteral("mapengine_entities");
  QStringList steps = stampSql(schema, entities, QStringLiteral("id"));
  // The index's deletions before now were never listed: a program that saw an older count reads the
  // index whole once.
  steps << deletionsNoteSql(schema, nextStampSql(schema));
  QString body;
  for (const QString& step : steps) body += QStringLiteral("execute %1; ").arg(db::quote(step));
  // The list of the commits' stamps, from the next commit on (the commits before it have none: a copy
  // that saw one of them noted none either).
  const QString library = ServerNames::qualified(schema, QStringLiteral("mapengine_library"));
  const QStringList commits = commitStampSql(schema, QStringLiteral("create or replace"));
  return {stampFunctionSql(schema, QStringLiteral("create or replace"), QStringLiteral("mapengine_stamp_entity"),
                           QStringLiteral("id")),
          QStringLiteral("do $upgrade$ begin if to_regclass(%1) is null then %2end if; end $upgrade$")
              .arg(db::quote(ServerNames::qualified(schema, entities + QStringLiteral("_changed"))), body),
          QStringLiteral("create table if not exists %1 (counter bigint primary key, stamp text not null)")
              .arg(ServerNames::qualified(schema, kCommitsTable)),
          commits.value(0),
          QStringLiteral("do $upgrade$ begin if not exists (select from pg_catalog.pg_trigger where tgname = %1 and "
                         "tgrelid = to_regclass(%2)) then execute %3; end if; end $upgrade$")
              .arg(db::quote(kCommitsFunction), db::quote(library), db::quote(commits.value(1)))};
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
