#include "mapengine/serverstore/MirrorBuilder.h"

#include "common/core/db/Connection.h"
#include "common/core/db/ServerStream.h"
#include "mapengine/SqliteHandles.h"
#include "mapengine/serverstore/ServerMirror.h"
#include "mapengine/serverstore/ServerNames.h"

#include <sqlite3.h>
#include <QDir>
#include <QFile>
#include <algorithm>
#include <vector>

namespace mapengine {

namespace {

// SQLite virtual machine steps between two looks at the stop (long statements: the tables, the R-tree).
constexpr int kStopLookSteps = 256;
// A look at another program holding the copy's file, while waiting for it.
constexpr int kFileLookMs = 50;

// The stop and the count of figures copied, seen from inside SQLite's calls on the builder's thread.
struct CopyWatch {
  const std::atomic<bool>* stop;
  std::atomic<qint64>* copied;
  sqlite3* db;
};

int stopRequested(void* watch) {
  return static_cast<CopyWatch*>(watch)->stop->load(std::memory_order_relaxed) ? 1 : 0;
}

// Each row written into a layer's table counts; the R-trees and the copy's own tables do not. A stop
// interrupts the row's statement (short statements never reach the step handler).
void rowWritten(void* data, int operation, const char*, const char* table, sqlite3_int64) {
  auto* watch = static_cast<CopyWatch*>(data);
  if (watch->stop->load(std::memory_order_relaxed)) sqlite3_interrupt(watch->db);
  if (operation != SQLITE_INSERT || qstrncmp(table, "rtree_", 6) == 0 || qstrncmp(table, "mapengine_", 10) == 0) return;
  watch->copied->fetch_add(1, std::memory_order_relaxed);
}

// The figures of the library on the server (its simple entities, from the entity index: no feature
// table is read); 0 when they cannot be counted.
qint64 serverFigures(db::Connection& server, const QString& schema) {
  const db::ScalarResult total = server.scalar(QStringLiteral("select count(*) from %1 where compound = 0")
                                                   .arg(ServerNames::qualified(schema, "mapengine_entities")));
  return total.ok() ? total.value().toLongLong() : 0;
}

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
  return outcome() == Outcome::Failed ? mFailure : QString();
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

// The statements under way on the second connection and the stream (the server may be packing rows
// before it sends any) are cancelled through a short connection with the same login, as the login may.
void MirrorBuilder::cancelOnServer() {
  std::vector<qint64> processes{mBackend.load()};
  {
    const std::lock_guard lock(mStreamsLock);
    for (const db::ServerStream* stream : mStreams) processes.push_back(stream->backendPid());
  }
  if (std::all_of(processes.begin(), processes.end(), [](qint64 process) { return process <= 0; }) ||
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
      mFailure = opened.message;
  }
  mOutcome = mStop ? Outcome::Stopped : outcome;
}

// The streams of a build known to the cancel while they live.
struct MirrorBuilder::StreamsWatched {
  StreamsWatched(MirrorBuilder& builder, const std::vector<db::ServerStream*>& streams) : builder(builder) {
    const std::lock_guard lock(builder.mStreamsLock);
    builder.mStreams.assign(streams.begin(), streams.end());
  }
  ~StreamsWatched() {
    const std::lock_guard lock(builder.mStreamsLock);
    builder.mStreams.clear();
  }
  MirrorBuilder& builder;
};

MirrorBuilder::Outcome MirrorBuilder::build(db::Connection& second) {
  const db::ScalarResult backend = second.scalar(QStringLiteral("select pg_backend_pid()"));
  if (backend.ok()) mBackend = backend.value().toLongLong();
  // The streams first: their server processes warm up while the copy is opened.
  const std::vector<std::unique_ptr<db::ServerStream>> streams =
      mStop ? std::vector<std::unique_ptr<db::ServerStream>>{} : ServerMirror::openStreams(second);
  std::vector<db::ServerStream*> streaming;
  for (const auto& stream : streams) streaming.push_back(stream.get());
  const StreamsWatched watched(*this, streaming);
  mTotal = serverFigures(second, mSchema);
  if (mStop || !QDir().mkpath(mFolder) || !waitForFile(ServerMirror::pathIn(mFolder, second, mSchema)))
    return mStop ? Outcome::Stopped : Outcome::Unusable;
  const std::unique_ptr<ServerMirror> mirror = ServerMirror::open(mFolder, second, mSchema);
  if (!mirror) return Outcome::Unusable;
  mirror->setStreams(streaming);
  mirror->setRowsWritten(&mCopied);  // rows written as pages, which the update hook does not see
  CopyWatch watch{&mStop, &mCopied, mirror->db()};
  sqlite3_progress_handler(watch.db, kStopLookSteps, stopRequested, &watch);
  sqlite3_update_hook(watch.db, rowWritten, &watch);
  const std::optional<QString> failure = mirror->catchUp();
  // A failed build makes the copy anew (another handle); the handle watched may be gone.
  if (mirror->db() == watch.db) {
    sqlite3_progress_handler(watch.db, 0, nullptr, nullptr);
    sqlite3_update_hook(watch.db, nullptr, nullptr);
  }
  if (!failure) return Outcome::Whole;
  mFailure = *failure;
  return Outcome::Failed;
}

// Another program building the copy holds its write lock throughout: waited for here, where a stop
// is heard, rather than in the copy's own busy timeout.
bool MirrorBuilder::waitForFile(const QString& path) {
  if (path.isEmpty()) return false;
  if (!QFile::exists(path)) return true;
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(path.toUtf8().constData(), &raw, SQLITE_OPEN_READWRITE, nullptr);
  const SqlitePtr file(raw);
  if (rc != SQLITE_OK) return true;  // the copy's own opening decides
  sqlite3_busy_handler(
      raw,
      [](void* stop, int) {
        if (static_cast<const std::atomic<bool>*>(stop)->load()) return 0;
        sqlite3_sleep(kFileLookMs);
        return 1;
      },
      &mStop);
  if (sqlite3_exec(raw, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK)
    sqlite3_exec(raw, "ROLLBACK", nullptr, nullptr, nullptr);
  return !mStop;
}

}  // namespace mapengine
