#include "mapengine/serverstore/ServerStore.h"

#include "common/core/db/BusyWait.h"
#include "common/core/db/Connection.h"
#include "common/core/db/ServerStream.h"
#include "common/core/db/SqlQuote.h"
#include "common/core/db/WriterLock.h"
#include "common/core/helpers/OperationLog.h"
#include "mapengine/GpkgBlob.h"
#include "mapengine/LibraryState.h"
#include "mapengine/StoredFigures.h"
#include "mapengine/serverstore/FreshMirror.h"
#include "mapengine/serverstore/MirrorBuilder.h"
#include "mapengine/serverstore/PageSums.h"
#include "mapengine/serverstore/ServerDataset.h"
#include "mapengine/serverstore/ServerLibraryFunctions.h"
#include "mapengine/serverstore/ServerLocation.h"
#include "mapengine/serverstore/ServerMirror.h"
#include "mapengine/serverstore/ServerNames.h"
#include "mapengine/serverstore/ServerSharing.h"

#include <sqlite3.h>
#include <QtEndian>
#include <utility>

namespace mapengine {

std::optional<StoreFor> ServerStore::at(const QString& text, db::Connection* connection, const QString& copyFolder) {
  const std::optional<QString> schema = ServerLocation::schemaOf(text);
  if (!schema) return std::nullopt;
  const QString location = ServerLocation::of(*schema);
  const bool plain = ServerLocation::isPlainSchemaName(*schema);
  // The library is named by its schema (by the whole text when that names none); it is reached
  // through the register's data source, which a clerk without one is told to set.
  const bool connected = connection && connection->isOpen() && !connection->isFileDatabase();
  const QString cannotOpen = QStringLiteral("服务器图库") + (plain ? *schema : text) +
                             QStringLiteral("打开失败! \r\n") +
                             (connection ? QStringLiteral("请确认服务器图库已创立！并正确设置服务器图库名称。")
                                         : QStringLiteral("服务器图库须使用ODBC数据源连接！请正确设置数据库连接。"));
  if (!plain) return StoreFor{nullptr, MapError::NotALibrary, location, cannotOpen};
  if (!connected) return StoreFor{nullptr, MapError::NotOpen, location, cannotOpen};
  return StoreFor{std::make_unique<ServerStore>(*connection, *schema, copyFolder), MapError::None, location,
                  cannotOpen};
}

ServerStore::ServerStore(db::Connection& server, const QString& schema, const QString& copyFolder)
    : LibraryStore({/*countsEveryWrite=*/true, /*looksCheaply=*/false, /*madeThroughWorkFile=*/false},
                   {ServerLocation::of(schema), {}, schema, {}}, &server),
      mServer(server),
      mSchema(schema),
      mCopyFolder(copyFolder) {}

ServerStore::~ServerStore() {
  // The reader's statements go before the copy they read.
  dropStoredFigures();
}

namespace {

// The copy on this machine could not be used: the figures are read from the server, and the log says why.
void logFallback(const QString& why) {
  files::OperationLog(files::OperationLog::defaultPath())
      .WriteLog(QStringLiteral("图库的本机副本%1，改从服务器读取图形").arg(why));
}

}  // namespace

// --- opening ---

MapOutcome ServerStore::open(LibraryState& state, const ReadCatalogue& readCatalogue) {
  // The library's tables and its catalogue read as one snapshot of the server's tables.
  registerGdalDrivers();
  state.busyTimeoutMs = db::defaultBusyTimeoutMs();
  dropStoredFigures();
  mDataset.reset();
  const std::shared_ptr<void> reading = oneRead(state);
  const db::ReadResult<ServerDataset::Layout> layout = ServerDataset::readLayout(mServer, mSchema);
  if (!layout.ok()) return {MapError::NotOpen, layout.error().message};
  if (!layout->holdsLibrary) return {MapError::NotALibrary, QStringLiteral("模式 %1 中没有图库").arg(mSchema)};
  mDataset.reset(ServerDataset::open(mServer, mSchema, *layout).release());
  const MapOutcome read = readCatalogue(state);
  if (read.ok()) return MapError::None;
  mDataset.reset();
  return {read.error, GdalErrorScope::lastMessage()};
}

QString ServerStore::accessProblem(const QString& user) {
  if (!db::isPostgres(mServer)) return {};
  return ServerLibrary::accessProblem(mServer, mSchema, user);
}

db::DbResult ServerStore::openAttributeDatabase(db::Connection& connection) const {
  // The attribute tables are tables of the library's schema named as in a file library, some as the
  // register's own tables (采矿申请登记): a connection of their own, whose unqualified names find
  // the schema's tables first, lets the program's SQL on them read them unchanged.
  const std::function<db::DbResult(db::Connection&)> openSecond = mServer.secondOpener();
  if (!openSecond) return db::DbResult::failure(QStringLiteral("服务器的连接未打开"));
  db::DbResult opened = openSecond(connection);
  if (opened)
    opened = connection.setSessionSetup({QStringLiteral("set search_path to %1, public").arg(db::quoteName(mSchema))});
  return opened;
}

// --- the change counter ---

db::ReadResult<bool> ServerStore::moved(LibraryState& state) {
  const db::ReadResult<qint64> counter = ServerLibrary::changeCount(mServer, mSchema);
  if (!counter.ok()) return counter.error();
  return *counter != state.tracking.seenCount();
}

db::ReadResult<ChangeCounter::Head> ServerStore::head(LibraryState&) {
  return ServerLibrary::changeHead(mServer, mSchema);
}

db::ReadResult<std::vector<ChangeCounter::Changed>> ServerStore::since(LibraryState&, qint64 count) {
  return ServerLibrary::changedEntities(mServer, mSchema, count);
}

db::ReadResult<qint64> ServerStore::raise(LibraryState& state) {
  return ServerLibrary::raiseChangeCount(mServer, mSchema, state.keptStamps);
}

// --- writes and reads among programs ---

LibraryStore::Failure ServerStore::beginWrite(LibraryState&, bool) {
  if (mDataset->StartTransaction() == OGRERR_NONE) return std::nullopt;
  return GdalErrorScope::lastMessage();
}

WriteLock ServerStore::lockForWrite(LibraryState& state) {
  return ServerLibrary::lockForWrite(mServer, mSchema, state.busyTimeoutMs);
}

LibraryStore::Failure ServerStore::endWrite(LibraryState&, bool keep) {
  if (!keep) {
    mDataset->RollbackTransaction();
    return std::nullopt;
  }
  if (mDataset->CommitTransaction() == OGRERR_NONE) return std::nullopt;
  return GdalErrorScope::lastMessage();
}

bool ServerStore::outsideWrites(const LibraryState& state) const {
  return !state.write.open();
}

std::shared_ptr<void> ServerStore::oneRead(LibraryState&) {
  // Reads outside a transaction of the connection become one snapshot of the server's tables, which
  // the stream shares when the server lets one in (the entity index is streamed).
  if (mServer.inTransaction()) return nullptr;
  if (db::ServerStream* server = stream(); server && server->beginSharedRead(mServer))
    return std::shared_ptr<void>(
        server, [this](void* shared) { (void)static_cast<db::ServerStream*>(shared)->endSharedRead(mServer); });
  if (!mServer.beginTransaction()) return nullptr;
  if (!mServer.execute(QStringLiteral("set transaction isolation level repeatable read, read only"))) {
    mServer.rollback();
    return nullptr;
  }
  return std::shared_ptr<void>(&mServer, [](void* begun) { static_cast<db::Connection*>(begun)->commit(); });
}

void ServerStore::startBuild(const LibraryState&) {
  mBuilder = std::make_unique<MirrorBuilder>(mServer, mCopyFolder, mSchema);
}

bool ServerStore::openCopy(const LibraryState& state) {
  bool built = false;  // by the builder: opened without a check
  if (mBuilder) {
    switch (mBuilder->outcome()) {
      case MirrorBuilder::Outcome::Building:
        return false;
      case MirrorBuilder::Outcome::Whole:
        built = true;
        break;
      case MirrorBuilder::Outcome::Unusable:
        mMirrorUnusable = true;
        logFallback(QStringLiteral("无法在%1建立（%2）").arg(mCopyFolder, mBuilder->failure()));
        break;
      case MirrorBuilder::Outcome::Failed:
        mMirrorFailedAt = state.tracking.seenCount();
        logFallback(QStringLiteral("无法建立（%1）").arg(mBuilder->failure()));
        break;
      case MirrorBuilder::Outcome::Stopped:
        break;
    }
    mBuilder.reset();
    if (!built) return false;
  }
  if (mMirrorFailedAt == state.tracking.seenCount()) return false;
  const db::ReadResult<QString> path = ServerMirror::pathIn(mCopyFolder, mServer, mSchema);
  if (!path.ok()) return false;  // the server does not answer: the reads say so
  ServerMirror::Found found = ServerMirror::Found::Missing;
  QString why;
  mMirror = ServerMirror::open(*path, mServer, mSchema, !built && !mMirrorChecked, found, why);
  if (mMirror) {
    mMirrorChecked = true;
    return true;
  }
  switch (found) {
    case ServerMirror::Found::Whole:
    case ServerMirror::Found::Missing:
      break;  // a new machine: built behind the reads
    case ServerMirror::Found::Damaged:
      logFallback(QStringLiteral("不能使用（%1），将重新建立").arg(why));
      break;
    case ServerMirror::Found::Refused:
      mMirrorUnusable = true;
      logFallback(QStringLiteral("无法在%1打开（%2）").arg(mCopyFolder, why));
      return false;
  }
  startBuild(state);
  return false;
}

FigureChecks ServerStore::figureChecks() {
  FigureChecks checks = ServerMirror::checks();
  checks.damaged = [this](const QString& why) {
    if (std::exchange(mMirrorDamaged, true)) return;
    // A page that failed its sum is named rather than SQLite's word for the failed read.
    const bool pageFailed = mMirror && PageSums::failedPage(mMirror->db()) > 0;
    logFallback(
        QStringLiteral("读取时发现已损坏（%1），将重新建立").arg(pageFailed ? damagedPage(mMirror->db()) : why));
  };
  return checks;
}

db::ServerStream* ServerStore::stream() {
  if (mStream && mStream->isLost()) mStream.reset();
  if (mStream || mStreamRefused || mServer.isLost()) return mStream.get();
  auto opened = std::make_unique<db::ServerStream>();
  if (const db::DbResult r = opened->open(mServer); !r) {
    if (r.connectionLost || mServer.isLost()) return nullptr;
    mStreamRefused = true;
    files::OperationLog(files::OperationLog::defaultPath())
        .WriteLog(QStringLiteral("服务器图库的图形改经ODBC读取（无法建立数据流：%1）").arg(r.message));
    return nullptr;
  }
  mStream = std::move(opened);
  return mStream.get();
}

std::optional<bool> ServerStore::forEachFigure(const LibraryState&, const LayerRecord& layer,
                                               const std::function<void(qint64 oid, const Figure& figure)>& visit) {
  // Inside a transaction of the connection the dataset answers: it sees the transaction's own writes.
  if (layer.storage != LayerStorage::Persistent || mServer.inTransaction()) return std::nullopt;
  db::ServerStream* server = stream();
  if (!server) return std::nullopt;
  const QString sql =
      QStringLiteral(
          "select cast(\"OID\" as bigint), ST_AsBinary(geom) from %1 where geom is not null order by \"OID\"")
          .arg(ServerNames::qualified(mSchema, ServerNames::featureTable(layer.name)));
  bool started = false;
  Figure figure;  // one for every row: its lists are not made anew for each
  const db::DbResult read = server->forEachRow(sql, {}, [&](const db::ServerStream::Row& row) {
    GpkgBlob::fromWkb(reinterpret_cast<const unsigned char*>(row.data(1)), size_t(std::max(0, row.size(1))), figure);
    started = true;
    if (!figure.isEmpty()) visit(row.int64(0), figure);
    return true;
  });
  if (read) return true;
  if (!started) return std::nullopt;
  return false;
}

std::optional<int> ServerStore::copyPercent() const {
  if (!mBuilder || mBuilder->outcome() != MirrorBuilder::Outcome::Building) return std::nullopt;
  return mBuilder->percent();
}

void ServerStore::bringUpFigures(const LibraryState& state) {
  // A reader that found the copy damaged lets go of it before the copy is replaced.
  if (mStored && mStored->damaged()) mStored.reset();
  bringUpCopy(state);
  StoredFigures::follow(mStored, figuresFile(state), [this] { return figureChecks(); });
}

StoredFigures* ServerStore::storedFigures(const LibraryState& state) const {
  return StoredFigures::on(mStored, figuresFile(state));
}

void ServerStore::bringUpCopy(const LibraryState& state) {
  // Committed figures only: inside a transaction of the connection the server answers.
  if (mMirrorUnusable || mCopyFolder.isEmpty() || mServer.inTransaction()) return;
  if (mMirrorDamaged) {
    // The reader let go of it: the copy is built anew behind the reads.
    mMirrorDamaged = false;
    mMirror.reset();
    startBuild(state);
    return;
  }
  if (!mMirror && !openCopy(state)) return;
  if (inStep(state) || mMirrorFailedAt == state.tracking.seenCount()) return;
  if (const std::optional<QString> failure = mMirror->catchUp()) {
    mMirrorFailedAt = state.tracking.seenCount();
    logFallback(QStringLiteral("无法更新（%1）").arg(*failure));
  } else if (mMirror->replaced()) {
    // Another program of this machine put a new copy in its place: opened anew at the next read.
    mMirror.reset();
  } else if (!mMirror->toBuildWhole().isEmpty()) {
    logFallback(QStringLiteral("须重新建立（%1）").arg(mMirror->toBuildWhole()));
    mMirror.reset();
    startBuild(state);
  }
}

bool ServerStore::inStep(const LibraryState& state) const {
  return mMirror && mMirror->counter() >= 0 && mMirror->counter() >= state.tracking.seenCount();
}

sqlite3* ServerStore::figuresFile(const LibraryState& state) const {
  if (mMirrorUnusable || mMirrorDamaged || mCopyFolder.isEmpty() || mServer.inTransaction() || !inStep(state))
    return nullptr;
  return mMirror->db();
}

void ServerStore::forgetReads(LibraryState&) {
  static_cast<ServerDataset*>(mDataset.get())->forgetReads();
}

// --- the catalogue ---

namespace {

/// A row of the server's catalogue, as the connection handed it over.
class RecordRow final : public CatalogRow {
 public:
  explicit RecordRow(const db::Record& record) : mRecord(record) {}
  qint64 integer(int column) const override { return mRecord.value(column).toLongLong(); }
  double real(int column) const override { return mRecord.value(column).toDouble(); }
  QString text(int column) const override { return mRecord.text(column); }

 private:
  const db::Record& mRecord;
};

/// A row of integers unpacked from a block of the server.
class IntegerRow final : public CatalogRow {
 public:
  explicit IntegerRow(const std::vector<qint64>& values) : mValues(values) {}
  qint64 integer(int column) const override { return mValues[size_t(column)]; }
  double real(int column) const override { return double(mValues[size_t(column)]); }
  QString text(int column) const override { return QString::number(mValues[size_t(column)]); }

 private:
  const std::vector<qint64>& mValues;
};

}  // namespace

bool ServerStore::readCatalog(const LibraryState&, const CatalogQuery& query,
                              const std::function<void(const CatalogRow&)>& readRow) {
  if (query.integers && query.where.isEmpty()) return readIntegers(query, readRow);
  QStringList columns;
  for (const QString& column : query.columns) columns << db::quoteName(column);
  QString sql = QStringLiteral("select %1 from %2")
                    .arg(columns.join(u", "), ServerNames::qualified(mSchema, QLatin1String(query.table)));
  QVariantList values;
  if (!query.where.isEmpty()) {
    sql += QStringLiteral(" where %1 = ?").arg(db::quoteName(query.where));
    values << query.equals;
  }
  return mServer
      .forEachRow(sql, values,
                  [&](const db::Record& record) {
                    readRow(RecordRow(record));
                    return true;
                  })
      .ok;
}

// Streamed in one read when the stream shares the connection's snapshot; else the rows come in
// blocks, each row packed as big-endian 8-byte integers (null as 0): one round of the driver per block
// of rows instead of one per value.
bool ServerStore::readIntegers(const CatalogQuery& query, const std::function<void(const CatalogRow&)>& readRow) {
  const QStringList& columns = query.columns;
  const QString table = ServerNames::qualified(mSchema, QLatin1String(query.table));
  std::vector<qint64> values(size_t(columns.size()));
  const IntegerRow row(values);
  if (mStream && mStream->inTransaction()) {
    QStringList integers;
    for (const QString& column : columns) integers << QStringLiteral("cast(coalesce(%1, 0) as bigint)").arg(column);
    const QString sql = QStringLiteral("select %1 from %2").arg(integers.join(u','), table);
    return mStream
        ->forEachRow(sql, {},
                     [&](const db::ServerStream::Row& streamed) {
                       for (size_t i = 0; i < values.size(); ++i) values[i] = streamed.int64(int(i));
                       readRow(row);
                       return true;
                     })
        .ok;
  }
  QStringList packed;
  for (const QString& column : columns)
    packed << QStringLiteral("int8send(coalesce(cast(%1 as bigint), 0))").arg(column);
  const QString sql = QStringLiteral("select string_agg(%1, ''::bytea) from %2 group by %3 / 4096")
                          .arg(packed.join(QStringLiteral(" || ")), table, columns.first());
  const qsizetype width = columns.size() * 8;
  bool whole = true;
  const db::DbResult read = mServer.forEachRow(sql, [&](const db::Record& record) {
    const QByteArray block = ServerNames::bytesOf(record.value(0));
    whole = block.size() % width == 0;
    for (qsizetype at = 0; whole && at < block.size(); at += width) {
      const auto* packedRow = reinterpret_cast<const uchar*>(block.constData() + at);
      for (size_t i = 0; i < values.size(); ++i) values[i] = qFromBigEndian<qint64>(packedRow + 8 * i);
      readRow(row);
    }
    return whole;
  });
  return read.ok && whole;
}

LibraryStore::Failure ServerStore::deleteEntityRows(LibraryState&, qint64 layerId) {
  const db::DbResult r = mServer.execute(
      QStringLiteral("delete from %1 where layer_id = ?").arg(ServerNames::qualified(mSchema, "mapengine_entities")),
      {layerId});
  if (!r) return r.message;
  return std::nullopt;
}

}  // namespace mapengine
