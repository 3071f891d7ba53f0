#include "common/core/upgrade/WorkFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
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

// Takes the lock of a work file that no live run holds. QLockFile finds a lock stale when the
// process it names has ended (on this machine; a lock of another machine is never taken). A lock
// naming this very process is an earlier process's that had the same id, unless this one holds it.
bool takeAbandonedLock(QLockFile& lock, const QString& work) {
  lock.setStaleLockTime(0);
  if (lock.tryLock(0)) return true;
  qint64 pid = 0;
  QString host;
  if (lock.error() != QLockFile::LockFailedError || !lock.getLockInfo(&pid, &host, nullptr)) return false;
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
  auto lock = std::make_unique<QLockFile>(lockPath(mPath));
  lock->setStaleLockTime(0);
  if (!lock->tryLock(0)) return;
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
  const QRegularExpression lockName(QStringLiteral("^%1\\.\\d+\\.MDB\\.lock$").arg(QRegularExpression::escape(stem)),
                                    QRegularExpression::CaseInsensitiveOption);
  const QDir dir(folder);
  int removed = 0;
  for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden)) {
    if (!lockName.match(name).hasMatch()) continue;
    const QString work = dir.filePath(name.chopped(int(qstrlen(".lock"))));
    QLockFile lock(dir.filePath(name));
    if (!takeAbandonedLock(lock, work)) continue;
    removeWithJournals(work);
    ++removed;  // the lock file goes with the lock, at the end of the turn
  }
  return removed;
}

}  // namespace workfile
