#include "mapengine/serverstore/MirrorBuilder.h"

#include "common/core/db/Connection.h"
#include "common/core/db/ServerStream.h"
#include "common/core/helpers/Invariant.h"
#include "mapengine/serverstore/FreshMirror.h"
#include "mapengine/serverstore/ServerMirror.h"
#include "mapengine/serverstore/ServerNames.h"

#include <sqlite3.h>
#include <QLockFile>
#include <QThread>
#include <algorithm>
#include <vector>

namespace mapengine {

namespace {

// SQLite virtual machine steps between two looks at the stop (long statements: the R-tree's tables).
constexpr int kStopLookSteps = 256;
// A look at another program's build of the copy, while waiting for it.
constexpr int kBuildLookMs = 50;

int stopRequested(void* stop) {
  return static_cast<const std::atomic<bool>*>(stop)->load(std::memory_order_relaxed) ? 1 : 0;
}

// The figures of the library on the server (its simple entities, from the entity index: no feature
// table is read); 0 when they cannot be counted.
qint64 serverFigures(db::Connection& server, const QString& schema) {
  const db::ScalarResult total = server.scalar(QStringLiteral("select count(*) from %1 where compound = 0")
                                                   .arg(ServerNames::qualified(schema, "mapengine_entities")));
  return total.ok() ? total.value().toLongLong() : 0;
}

// A figure made and handed over in the server's binary form: the stream's process loads PostGIS
// while the copy's file is made.
const QLatin1String kStreamWarmUp("select ST_AsBinary(ST_GeomFromText('POINT(0 0)'))");

}  // namespace

MirrorBuilder::MirrorBuilder(const db::Connection& server, const QString& folder, const QString& schema)
    : mOpenSecond(server.secondOpener()), mFolder(folder), mSchema(schema) {
  // The login is taken here, on the caller's thread; the second connection is made on the builder's.
  mThread = std::thread([this] { run(); });
}

MirrorBuilder::~MirrorBuilder() {
  stop();
}

QString MirrorBuilder::failure() const {
  const Outcome now = outcome();
  return now == Outcome::Failed || now == Outcome::Unusable ? mFailure : QString();
}

int MirrorBuilder::percent() const {
  const qint64 total = mTotal.load();
  return total > 0 ? int(std::min<qint64>(99, mCopied.load() * 100 / total)) : 0;
}

void MirrorBuilder::stop() {
  if (!mThread.joinable()) return;
  mStop = true;
  cancelOnServer();
  mThread.join();
}

// The statements under way on the second connection and the stream (the server may be reading rows
// before it sends any) are cancelled through a short connection with the same login, as the login may.
void MirrorBuilder::cancelOnServer() {
  const qint64 processes[] = {mBackend.load(), mStreamBackend.load()};
  if (std::all_of(std::begin(processes), std::end(processes), [](qint64 process) { return process <= 0; }) ||
      mOutcome.load() != Outcome::Building)
    return;
  db::Connection canceller;
  if (!mOpenSecond(canceller)) return;
  for (const qint64 process : processes)
    if (process > 0) (void)canceller.scalar(QStringLiteral("select pg_cancel_backend(?)"), {process});
}

void MirrorBuilder::run() {
  Outcome outcome = Outcome::Failed;
  {
    db::Connection second;
    const db::DbResult opened =
        mOpenSecond ? mOpenSecond(second) : db::DbResult::failure(QStringLiteral("无服务器连接"));
    if (opened)
      outcome = build(second);
    else
      mFailure = ServerMirror::serverFailure(opened);
  }
  mOutcome = mStop ? Outcome::Stopped : outcome;
}

bool MirrorBuilder::waitForOtherBuild(const QString& path) {
  QLockFile lock(path + QStringLiteral(".lock"));
  lock.setStaleLockTime(0);
  while (!mStop) {
    if (lock.tryLock(0)) return true;  // let go again as the object goes
    if (lock.error() != QLockFile::LockFailedError) return true;
    QThread::msleep(kBuildLookMs);
  }
  return false;
}

MirrorBuilder::Outcome MirrorBuilder::build(db::Connection& second) {
  const db::ScalarResult backend = second.scalar(QStringLiteral("select pg_backend_pid()"));
  if (backend.ok()) mBackend = backend.value().toLongLong();
  const db::ReadResult<QString> path = ServerMirror::pathIn(mFolder, second, mSchema);
  if (!path.ok()) {
    mFailure = ServerMirror::serverFailure(path.error());
    return Outcome::Failed;
  }
  mTotal = serverFigures(second, mSchema);
  std::unique_ptr<FreshMirror> fresh;
  switch (FreshMirror::begin(*path, fresh, mFailure)) {
    case FreshMirror::Begun::Ready:
      break;
    case FreshMirror::Begun::Busy:
      // Another program of the machine builds it: its copy is this one's once it is done.
      return waitForOtherBuild(*path) ? Outcome::Whole : Outcome::Stopped;
    case FreshMirror::Begun::Unusable:
      return Outcome::Unusable;
    case FreshMirror::Begun::Failed:
      return Outcome::Failed;
  }
  sqlite3_progress_handler(fresh->db(), kStopLookSteps, stopRequested, &mStop);
  // The stream's server process warms up while the server's state is read.
  db::ServerStream stream;
  const bool streamed = !mStop && stream.open(second, kStreamWarmUp).ok;
  mStreamBackend = stream.backendPid();
  db::DbResult begun = streamed ? stream.beginSharedRead(second) : second.beginTransaction();
  if (begun && !streamed)
    begun = second.execute(QStringLiteral("set transaction isolation level repeatable read, read only"));
  bool copied = begun.ok && copyLayers(second, streamed ? &stream : nullptr, *fresh);
  if (!begun) mFailure = ServerMirror::serverFailure(begun);
  if (streamed && stream.inTransaction())
    (void)stream.endSharedRead(second);
  else if (second.inTransaction())
    second.rollback();
  mStreamBackend = 0;
  stream.close();
  copied = copied && !mStop && fresh->install(mStop);
  if (copied) {
    ServerMirror::removeFormerCopy(*path);
    return Outcome::Whole;
  }
  if (mStop) return Outcome::Stopped;
  if (mFailure.isEmpty()) mFailure = fresh->failure();
  return fresh->folderRefused() ? Outcome::Unusable : Outcome::Failed;
}

bool MirrorBuilder::copyLayers(db::Connection& second, db::ServerStream* stream, FreshMirror& fresh) {
  const db::ReadResult<ServerMirror::Head> head = ServerMirror::readHead(second, mSchema);
  if (!head.ok()) {
    mFailure = ServerMirror::serverFailure(head.error());
    return false;
  }
  for (const auto& [id, layer] : head->layers) {
    if (!fresh.addLayer(id, layer)) return false;
    qint64 last = 0;
    bool first = true;
    bool written = true;
    const auto row = [&](qint64 oid, const char* wkb, int size) {
      MRR_INVARIANT(first || oid > last, "the server hands a layer's rows over in key order");
      first = false;
      last = oid;
      written = !mStop && fresh.addRow(oid, wkb, size);
      if (written) mCopied.fetch_add(1, std::memory_order_relaxed);
      return written;
    };
    db::DbResult read;
    if (stream) {
      read =
          stream->forEachRow(QStringLiteral("select cast(\"OID\" as bigint), ST_AsBinary(geom) from %1 order by 1")
                                 .arg(ServerNames::qualified(mSchema, ServerNames::featureTable(layer))),
                             {}, [&](const db::ServerStream::Row& r) { return row(r.int64(0), r.data(1), r.size(1)); });
    } else {
      bool taken = true;
      read = ServerMirror::readLayerInPieces(second, mSchema, layer, row, taken);
    }
    if (!written) return false;
    if (!read) {
      mFailure = ServerMirror::serverFailure(read);
      return false;
    }
    if (!fresh.endLayer()) return false;
  }
  return fresh.finish(head->identity, head->counter, head->stamp);
}

}  // namespace mapengine
