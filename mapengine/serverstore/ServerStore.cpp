/*
 * Serves a server library's figures, catalogue and change counter from three sources: the
 * connection, a second data stream, and an SQLite copy on this machine. bringUpFigures opens,
 * builds or updates the copy, and figuresFile then hands it out if it is in step with the counter
 * the program last saw. Otherwise forEachFigure streams the figures, or declines so that the
 * dataset answers. While the connection is in a transaction, both copy and stream are passed over
 * for figures. Trouble with the copy is logged and remembered in the mMirror flags, and reading
 * goes on from the server.
 */
#include "mapengine/serverstore/ServerStore.h"

#include "common/core/db/Connection.h"
#include "common/core/db/ServerStream.h"
#include "common/core/helpers/OperationLog.h"
#include "mapengine/GpkgBlob.h"
#include "mapengine/LibraryState.h"
#include "mapengine/serverstore/FreshMirror.h"
#include "mapengine/serverstore/MirrorBuilder.h"
#include "mapengine/serverstore/PageSums.h"
#include "mapengine/serverstore/ServerDataset.h"
#include "mapengine/serverstore/ServerLibraryFunctions.h"
#include "mapengine/serverstore/ServerMirror.h"
#include "mapengine/serverstore/ServerNames.h"
#include "mapengine/serverstore/ServerSharing.h"

#include <sqlite3.h>
#include <QtEndian>
#include <utility>

namespace mapengine {

ServerStore::ServerStore(db::Connection& server, const QString& schema) : mServer(server), mSchema(schema) {}

ServerStore::~ServerStore() = default;

namespace {

// The copy on this machine could not be used: the figures are read from the server, and the log says why.
void logFallback(const QString& why) {
  files::OperationLog(files::OperationLog::defaultPath())
      .WriteLog(QStringLiteral("图库的本机副本%1，改从服务器读取图形").arg(why));
}

}  // namespace

// --- the change counter ---

db::ReadResult<bool> ServerStore::moved(LibraryState& state) {
  const db::ReadResult<qint64> counter = ServerLibrary::changeCount(state);
  if (!counter.ok()) return counter.error();
  // Any difference counts as a move, a lower counter included.
  return *counter != state.tracking.seenCount();
}

db::ReadResult<ChangeCounter::Head> ServerStore::head(LibraryState& state) {
  return ServerLibrary::changeHead(state);
}

db::ReadResult<std::vector<ChangeCounter::Changed>> ServerStore::since(LibraryState& state, qint64 count) {
  return ServerLibrary::changedEntities(state, count);
}

db::ReadResult<qint64> ServerStore::raise(LibraryState& state) {
  return ServerLibrary::raiseChangeCount(state);
}

// --- sharing ---

WriteLock ServerStore::lockForWrite(LibraryState& state, const QString&) {
  return ServerLibrary::lockForWrite(state);
}

bool ServerStore::outsideWrites(const LibraryState& state) const {
  return !state.write.open();
}

// The returned pointer is a guard: its deleter ends the read, so the caller holds it for as long
// as the reads must agree, and no longer than this store lives. Null means that no snapshot was
// begun here, either because a transaction is already open or because the server refused one.
std::shared_ptr<void> ServerStore::oneRead(LibraryState&) {
  // Reads outside a transaction of the connection become one snapshot of the server's tables, which
  // the stream shares when the server lets one in (the entity index is streamed).
  if (mServer.inTransaction()) return nullptr;
  if (db::ServerStream* server = stream(); server && server->beginSharedRead(mServer))
    return std::shared_ptr<void>(
        server, [this](void* shared) { (void)static_cast<db::ServerStream*>(shared)->endSharedRead(mServer); });
  if (!mServer.beginTransaction()) return nullptr;
  // PostgreSQL accepts the isolation level only before the transaction's first query. At the
  // default level each statement would see its own moment, and the tables read one after another
  // might not fit together.
  if (!mServer.execute(QStringLiteral("set transaction isolation level repeatable read, read only"))) {
    mServer.rollback();
    return nullptr;
  }
  return std::shared_ptr<void>(&mServer, [](void* begun) { static_cast<db::Connection*>(begun)->commit(); });
}

void ServerStore::startBuild(const LibraryState& state) {
  mBuilder = std::make_unique<MirrorBuilder>(mServer, state.mirrorFolder, mSchema);
}

// Collects the builder's outcome if there is one, then tries to open the copy file. Returns true
// with mMirror set; false means that the server answers for now, with a build perhaps running or
// just started. It never waits for the builder, so it is called again at later reads until the
// copy is there.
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
        // Stops later attempts altogether, since bringUpFigures returns at once when this is set.
        // A failed build, below, is held back only until the counter moves.
        mMirrorUnusable = true;
        logFallback(QStringLiteral("无法在%1建立（%2）").arg(state.mirrorFolder, mBuilder->failure()));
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
  // One attempt per counter value: after a failure at 41 nothing is tried while the program still
  // sees 41, and the next attempt comes once it sees another count. Without this each read would
  // repeat the failing work and log it again.
  if (mMirrorFailedAt == state.tracking.seenCount()) return false;
  const db::ReadResult<QString> path = ServerMirror::pathIn(state.mirrorFolder, mServer, mSchema);
  if (!path.ok()) return false;  // the server does not answer: the reads say so
  ServerMirror::Found found = ServerMirror::Found::Missing;
  QString why;
  // The check is asked for when a file found on disk is opened for the first time. A copy just
  // built, or one reopened after an earlier successful opening, goes without.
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
      logFallback(QStringLiteral("无法在%1打开（%2）").arg(state.mirrorFolder, why));
      return false;
  }
  startBuild(state);
  return false;
}

FigureChecks ServerStore::figureChecks(const LibraryState&) {
  FigureChecks checks = ServerMirror::checks();
  // Called in the middle of a read, so it only sets the flag: the reader still uses the database,
  // and bringUpFigures drops the copy later. The exchange keeps one damage to one log entry,
  // however many reads report it. The callback holds this store's pointer and must not outlive it.
  checks.damaged = [this](const QString& why) {
    if (std::exchange(mMirrorDamaged, true)) return;
    // A page that failed its sum is named rather than SQLite's word for the failed read.
    const bool pageFailed = mMirror && PageSums::failedPage(mMirror->db()) > 0;
    logFallback(
        QStringLiteral("读取时发现已损坏（%1），将重新建立").arg(pageFailed ? damagedPage(mMirror->db()) : why));
  };
  return checks;
}

// Opens the stream at first use and replaces one that was lost. A refusal by the server is
// remembered and logged once; a failure from a lost connection is not, so the next call tries
// again. The pointer stays owned by the store and may be null.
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

// Three answers: true when every row was read, no value when nothing was delivered and another way
// of reading may start from the beginning, false when the stream broke after rows had come. In the
// last case visit may already have seen some figures, so starting over would deliver them twice.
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
    // A negative size is passed as 0, as it would otherwise turn into a huge size_t.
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
  // A finished builder stays in place until openCopy collects its outcome, hence the second test.
  if (!mBuilder || mBuilder->outcome() != MirrorBuilder::Outcome::Building) return std::nullopt;
  return mBuilder->percent();
}

void ServerStore::bringUpFigures(const LibraryState& state) {
  // Committed figures only: inside a transaction of the connection the server answers.
  if (mMirrorUnusable || state.mirrorFolder.isEmpty() || mServer.inTransaction()) return;
  if (mMirrorDamaged) {
    // The reader let go of it: the copy is built anew behind the reads.
    mMirrorDamaged = false;
    mMirror.reset();
    startBuild(state);
    return;
  }
  // A copy that openCopy has just opened goes straight on to the step test, as it may be older
  // than the counter.
  if (!mMirror && !openCopy(state)) return;
  if (inStep(state) || mMirrorFailedAt == state.tracking.seenCount()) return;
  // The three outcomes are tested in this order: a failed update keeps the copy open but out of
  // use until it is in step, a replaced file is let go, and changes that cannot be applied singly
  // lead to a new build.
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

// The copy may be ahead of the program but not behind: with 42 seen, a copy at 42 or 43 will do
// and one at 41 will not. A negative counter is never in step.
bool ServerStore::inStep(const LibraryState& state) const {
  return mMirror && mMirror->counter() >= 0 && mMirror->counter() >= state.tracking.seenCount();
}

// The handle belongs to mMirror and ends with it, so it must not be kept across a call of
// bringUpFigures, which may drop the copy.
sqlite3* ServerStore::figuresFile(const LibraryState& state) const {
  if (mMirrorUnusable || mMirrorDamaged || state.mirrorFolder.isEmpty() || mServer.inTransaction() || !inStep(state))
    return nullptr;
  return mMirror->db();
}

bool ServerStore::connectionLost() const {
  return mServer.isLost();
}

void ServerStore::forgetReads(LibraryState& state) {
  // The cast is unchecked: state.file must hold a ServerDataset.
  static_cast<ServerDataset*>(state.file.get())->forgetReads();
}

// --- the catalogue ---

bool ServerStore::eachCatalogRow(const LibraryState&, const char* sql, const char* table,
                                 const std::function<void(const CatalogRow&)>& readRow) {
  // The statement carries %1 where the quoted table name goes.
  const QString text = QString::fromLatin1(sql).arg(ServerNames::qualified(mSchema, QLatin1String(table)));
  return mServer
      .forEachRow(text,
                  [&](const db::Record& record) {
                    readRow(CatalogRow(record));
                    return true;
                  })
      .ok;
}

// Streamed in one read when the stream shares the connection's snapshot; else the rows come in
// blocks, each row packed as big-endian 8-byte integers (null as 0): one round of the driver per block
// of rows instead of one per value.
bool ServerStore::eachIntegerRow(const LibraryState&, const QStringList& columns, const char* table,
                                 const std::function<void(const CatalogRow&)>& readRow) {
  // One buffer serves all rows and is overwritten by the next, so readRow must copy what it wants
  // to keep.
  std::vector<qint64> values(size_t(columns.size()));
  // Looks at mStream rather than calling stream(): a stream opened only now would not share the
  // snapshot.
  if (mStream && mStream->inTransaction()) {
    QStringList integers;
    for (const QString& column : columns) integers << QStringLiteral("cast(coalesce(%1, 0) as bigint)").arg(column);
    const QString sql = QStringLiteral("select %1 from %2")
                            .arg(integers.join(u','), ServerNames::qualified(mSchema, QLatin1String(table)));
    return mStream
        ->forEachRow(sql, {},
                     [&](const db::ServerStream::Row& row) {
                       for (size_t i = 0; i < values.size(); ++i) values[i] = row.int64(int(i));
                       readRow(CatalogRow(values.data()));
                       return true;
                     })
        .ok;
  }
  QStringList packed;
  for (const QString& column : columns)
    packed << QStringLiteral("int8send(coalesce(cast(%1 as bigint), 0))").arg(column);
  // The first column must be an integer, as its quotient forms the blocks: ids 0 to 4095 go into
  // one, 4096 to 8191 into the next. Neither the blocks nor the rows in them have a promised
  // order.
  const QString sql = QStringLiteral("select string_agg(%1, ''::bytea) from %2 group by %3 / 4096")
                          .arg(packed.join(QStringLiteral(" || ")),
                               ServerNames::qualified(mSchema, QLatin1String(table)), columns.first());
  const qsizetype width = columns.size() * 8;
  bool whole = true;
  const db::DbResult read = mServer.forEachRow(sql, [&](const db::Record& record) {
    const QByteArray block = ServerNames::bytesOf(record.value(0));
    // With two columns a row takes 16 bytes, so a block of 48 holds three rows. Any remainder
    // means that rows cannot be told apart: reading stops and the result is false, though earlier
    // blocks have already been passed on.
    whole = block.size() % width == 0;
    for (qsizetype at = 0; whole && at < block.size(); at += width) {
      const auto* row = reinterpret_cast<const uchar*>(block.constData() + at);
      for (size_t i = 0; i < values.size(); ++i) values[i] = qFromBigEndian<qint64>(row + 8 * i);
      readRow(CatalogRow(values.data()));
    }
    return whole;
  });
  return read.ok && whole;
}

LibraryStore::Failure ServerStore::deleteEntityRows(LibraryState&, qint64 layerId) {
  const db::DbResult r = mServer.execute(
      QStringLiteral("delete from %1 where layer_id = ?").arg(ServerNames::qualified(mSchema, "mapengine_entities")),
      {layerId});
  // A layer without rows in the index is no failure.
  if (!r) return r.message;
  return std::nullopt;
}

}  // namespace mapengine
