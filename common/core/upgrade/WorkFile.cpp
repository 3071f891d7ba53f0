#include "common/core/upgrade/WorkFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>
#include <QSysInfo>
#include <filesystem>
#include <system_error>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

namespace workfile {

namespace {

QString lockPath(const QString& work) {
  return work + QStringLiteral(".lock");
}

// The work file and what SQLite keeps beside it.
void removeWithJournals(const QString& work) {
  for (const char* suffix : {"", "-journal", "-wal", "-shm"}) QFile::remove(work + QLatin1String(suffix));
}

// The work files this process has claimed and not yet let go.
class ClaimedHere {
 public:
  static void add(const QString& work) {
    const QMutexLocker locker(&mutex());
    paths().insert(work);
  }
  static void remove(const QString& work) {
    const QMutexLocker locker(&mutex());
    paths().remove(work);
  }
  static bool contains(const QString& work) {
    const QMutexLocker locker(&mutex());
    return paths().contains(work);
  }

 private:
  static QSet<QString>& paths() {
    static QSet<QString> claimed;
    return claimed;
  }
  static QMutex& mutex() {
    static QMutex guard;
    return guard;
  }
};

// An unreadable lock (no owner written) is taken for abandoned once it is this old: a run writes its
// details the moment it makes its lock, so only a run killed in between leaves one.
constexpr int kUnreadableLockAge = 60 * 1000;
constexpr int kClaimWait = 1000;

// Takes the lock of a work file that no live run holds. QLockFile finds a lock stale when the
// process it names has ended (on this machine; a lock of another machine is never taken), and never
// removes one that a live process holds. A lock naming this very process is an earlier process's
// that had the same id, unless this one holds it. A missing lock is made and taken.
bool takeAbandonedLock(QLockFile& lock, const QString& work) {
  lock.setStaleLockTime(0);
  if (lock.tryLock(0)) return true;
  if (lock.error() != QLockFile::LockFailedError) return false;
  qint64 pid = 0;
  QString host;
  if (!lock.getLockInfo(&pid, &host, nullptr)) {
    lock.setStaleLockTime(kUnreadableLockAge);
    return lock.tryLock(0);
  }
  if (pid != QCoreApplication::applicationPid() || host != QSysInfo::machineHostName() || ClaimedHere::contains(work))
    return false;
  return lock.removeStaleLockFile() && lock.tryLock(0);
}

}  // namespace

QString workFilePath(const QString& target, const QString& stem) {
  const QDir folder = QFileInfo(target).absoluteDir();
  return folder.filePath(QStringLiteral("%1.%2.MDB").arg(stem).arg(QCoreApplication::applicationPid()));
}

bool copyTemplate(const QString& templatePath, const QString& work) {
  QFile::remove(work);
  if (!QFile::copy(templatePath, work)) return false;
  return QFile(work).setPermissions(QFile(work).permissions() | QFileDevice::WriteOwner);
}

db::DbResult openWorkFile(db::Connection& connection, const QString& work) {
  db::DbResult r = connection.openFile(work);
  if (r) r = connection.execute(QStringLiteral("pragma journal_mode=memory"));
  if (r) r = connection.execute(QStringLiteral("pragma synchronous=off"));
  // Rows written one at a time land on random pages of the indexes: with the default cache of 2 MiB
  // those pages are written out and read back again and again before the commit.
  if (r) r = connection.execute(QStringLiteral("pragma cache_size=-65536"));
  return r;
}

namespace {

// Writes the file's data through to the disk.
bool syncToDisk(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadWrite)) return false;
#ifdef Q_OS_WIN
  return _commit(file.handle()) == 0;
#else
  return fsync(file.handle()) == 0;
#endif
}

}  // namespace

bool replaceByRename(const QString& work, const QString& target) {
  if (!syncToDisk(work)) return false;
  // std::filesystem::rename replaces an existing target in one step on POSIX and on Windows alike.
  std::error_code error;
  std::filesystem::rename(QFile::encodeName(work).toStdString(), QFile::encodeName(target).toStdString(), error);
  return !error;
}

RunWorkFile::RunWorkFile(const QString& target, const QString& stem) : mPath(workFilePath(target, stem)) {
  removeAbandonedWorkFiles(QFileInfo(mPath).absolutePath(), stem);
  claim();
}

RunWorkFile::RunWorkFile(const QString& workPath, const RunFiles& runOf) : mPath(workPath) {
  removeAbandonedWorkFiles(QFileInfo(mPath).absolutePath(), runOf);
  claim();
}

void RunWorkFile::claim() {
  auto lock = std::make_unique<QLockFile>(lockPath(mPath));
  lock->setStaleLockTime(0);
  // Waits a moment for another run's cleanup that holds this name while it removes its old files.
  if (!lock->tryLock(kClaimWait)) return;
  mLock = std::move(lock);
  ClaimedHere::add(mPath);
}

RunWorkFile::~RunWorkFile() {
  if (!claimed()) return;
  removeWithJournals(mPath);
  mLock->unlock();
  ClaimedHere::remove(mPath);
}

bool RunWorkFile::claimed() const {
  return mLock != nullptr;
}

int removeAbandonedWorkFiles(const QString& folder, const QString& stem) {
  // What a run of the stem leaves: its work file, SQLite's journals beside it, its lock, and the
  // companions QLockFile makes while it removes a stale lock (".lock.rmlock").
  const QRegularExpression runFile(QStringLiteral("^(%1\\.\\d+\\.MDB)(?:-journal|-wal|-shm|\\.lock(?:\\.rmlock)*)?$")
                                       .arg(QRegularExpression::escape(stem)),
                                   QRegularExpression::CaseInsensitiveOption);
  return removeAbandonedWorkFiles(folder, [&runFile](const QString& name) {
    const QRegularExpressionMatch match = runFile.match(name);
    return match.hasMatch() ? match.captured(1) : QString();
  });
}

int removeAbandonedWorkFiles(const QString& folder, const RunFiles& runOf) {
  const QDir dir(folder);
  QMap<QString, QStringList> runs;  // work file -> the files its run left
  for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
    if (const QString work = runOf(name); !work.isEmpty()) runs[work] << name;
  int removed = 0;
  for (auto run = runs.cbegin(); run != runs.cend(); ++run) {
    const QString work = dir.filePath(run.key());
    QLockFile lock(lockPath(work));
    if (!takeAbandonedLock(lock, work)) continue;
    for (const QString& name : run.value())
      if (dir.filePath(name) != lockPath(work)) QFile::remove(dir.filePath(name));
    ++removed;  // the lock file goes with the lock, at the end of the turn
  }
  return removed;
}

}  // namespace workfile
