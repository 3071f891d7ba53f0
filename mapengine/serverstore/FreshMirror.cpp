/*
 * Builds a replacement SQLite file beside an existing copy and renames it over that copy once it
 * is complete. The calls run in a fixed order: begin() takes the lock and opens the work file,
 * then addLayer(), addRow() and endLayer() repeat per layer, then finish(), then install(). They
 * share one connection and one transaction, opened in open() and committed in finish(). A failing
 * step returns false and leaves its reason in mFailure and mFolderRefused, which the caller reads
 * before the object goes. The destructor removes a work file that was not installed.
 */
#include "mapengine/serverstore/FreshMirror.h"

#include "common/core/helpers/Invariant.h"
#include "mapengine/SqliteHandles.h"
#include "mapengine/serverstore/MirrorRows.h"
#include "mapengine/serverstore/PageSums.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <filesystem>
#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace mapengine {

namespace {

constexpr QFileDevice::Permissions kPrivateFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions kPrivateFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
// How long the install waits for other programs' reads of the copy it replaces, at most.
constexpr int kInstallWaitMs = 30000;
constexpr int kInstallLookMs = 20;

// Writes what the file system holds of a connection's file to the disk (the VFS's own sync).
bool syncFile(sqlite3* db) {
  // SQLite hands out its own open file object here, so the sync goes through the VFS the
  // connection was opened with. Without pMethods no file stands behind the object and there is
  // nothing to call.
  sqlite3_file* file = nullptr;
  return sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) == SQLITE_OK && file && file->pMethods &&
         file->pMethods->xSync(file, SQLITE_SYNC_NORMAL) == SQLITE_OK;
}

// The folder's entries (a rename into it) on the disk; nothing to do where the system has no such sync.
void syncFolder(const QString& folder) {
#ifdef Q_OS_UNIX
  const int descriptor = ::open(QFile::encodeName(folder).constData(), O_RDONLY);
  if (descriptor < 0) return;
  (void)::fsync(descriptor);
  ::close(descriptor);
#else
  Q_UNUSED(folder);
#endif
}

// What the system said of the last operation on db's file, in the program's words; "" when it said
// nothing the program names.
QString systemReason(int error) {
  // An error of 0 or an unlisted one gives an empty string, which sends mirrorFileFailure() on to
  // SQLite's own code.
  switch (error) {
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
      return QStringLiteral("磁盘已满");
    case EACCES:
    case EPERM:
      return QStringLiteral("没有写入该文件夹的权限");
    case EROFS:
      return QStringLiteral("所在磁盘只读");
    default:
      return {};
  }
}

}  // namespace

QString damagedPage(sqlite3* db) {
  const qint64 page = PageSums::failedPage(db);
  return page > 0 ? QStringLiteral("第%1页与其校验和不符").arg(page) : QStringLiteral("页的校验和不符");
}

// The system's error is asked first because it is more exact than SQLite's code: a write stopped
// by EROFS is told as a read-only disk whatever SQLite made of it. Without a connection the code
// counts as SQLITE_CANTOPEN.
QString mirrorFileFailure(sqlite3* db, const QString& step, const QString& path) {
  const int code = db ? sqlite3_extended_errcode(db) : SQLITE_CANTOPEN;
  QString reason = systemReason(db ? sqlite3_system_errno(db) : 0);
  if (reason.isEmpty()) {
    // The low byte is the primary code: SQLITE_IOERR_DATA is 8202, and 8202 & 0xFF is 10,
    // SQLITE_IOERR. The full code is compared again below to tell a failed page sum from other
    // read and write errors.
    switch (code & 0xFF) {
      case SQLITE_FULL:
        reason = QStringLiteral("磁盘已满");
        break;
      case SQLITE_READONLY:
      case SQLITE_PERM:
      case SQLITE_AUTH:
      case SQLITE_CANTOPEN:
        reason = QStringLiteral("没有写入该文件夹的权限");
        break;
      case SQLITE_CORRUPT:
      case SQLITE_NOTADB:
        reason = QStringLiteral("文件已损坏");
        break;
      case SQLITE_IOERR:
        reason = code == SQLITE_IOERR_DATA ? QStringLiteral("文件已损坏（%1）").arg(damagedPage(db))
                                           : QString::fromUtf8(sqlite3_errmsg(db));
        break;
      case SQLITE_INTERRUPT:
        reason = QStringLiteral("已中止");
        break;
      default:
        reason = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString();
    }
  }
  return QStringLiteral("%1%2时%3").arg(step, QDir::toNativeSeparators(path), reason);
}

// Decides between Unusable and Failed for the callers. A full disk gives false, also where SQLite
// reports it as a file it cannot open, since ENOSPC is excluded there.
bool mirrorFolderRefused(sqlite3* db) {
  if (!db) return true;
  const int error = sqlite3_system_errno(db);
  if (error == EACCES || error == EPERM || error == EROFS) return true;
  switch (sqlite3_extended_errcode(db) & 0xFF) {
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
    case SQLITE_CANTOPEN:
      return error != ENOSPC;
    default:
      return false;
  }
}

bool makePrivateFolder(const QString& folder) {
  if (folder.isEmpty() || !QDir().mkpath(folder)) return false;
  (void)QFile::setPermissions(folder, kPrivateFolder);
  return true;
}

FreshMirror::FreshMirror(const QString& path)
    : mPath(path), mWork(path + QStringLiteral(".new")), mLock(path + QStringLiteral(".lock")) {}

FreshMirror::~FreshMirror() {
  // The layer's writer goes while the connection it was given is still open. The lock is a member
  // and so is released after this body, which means the work file is removed while other builds
  // are still kept out.
  mLayer.reset();
  if (mDb) sqlite3_close_v2(mDb);
  if (mOwnsWork && !mInstalled) {
    QFile::remove(mWork);
    QFile::remove(mWork + QStringLiteral("-journal"));
  }
}

FreshMirror::Begun FreshMirror::begin(const QString& path, std::unique_ptr<FreshMirror>& made, QString& failure) {
  made.reset();
  const QString folder = QFileInfo(path).absolutePath();
  if (!makePrivateFolder(folder)) {
    failure = QStringLiteral("无法建立文件夹%1").arg(QDir::toNativeSeparators(folder));
    return Begun::Unusable;
  }
  std::unique_ptr<FreshMirror> mirror(new FreshMirror(path));
  // Only a program that has ended lets go of the lock: a build may take minutes.
  mirror->mLock.setStaleLockTime(0);
  // Does not wait: a lock held elsewhere comes back at once as Busy. mOwnsWork is still false
  // then, so the destructor leaves the other build's work file alone.
  if (!mirror->mLock.tryLock(0)) {
    switch (mirror->mLock.error()) {
      case QLockFile::LockFailedError:
        return Begun::Busy;
      case QLockFile::PermissionError:
        failure = QStringLiteral("没有在文件夹%1中写入的权限").arg(QDir::toNativeSeparators(folder));
        return Begun::Unusable;
      default:
        failure = QStringLiteral("无法在文件夹%1中建立文件").arg(QDir::toNativeSeparators(folder));
        return Begun::Failed;
    }
  }
  (void)QFile::setPermissions(path + QStringLiteral(".lock"), kPrivateFile);
  if (!mirror->open()) {
    failure = mirror->failure();
    return mirror->folderRefused() ? Begun::Unusable : Begun::Failed;
  }
  made = std::move(mirror);
  return Begun::Ready;
}

// An empty work file (what a build before left of it removed), the clerk's own, laid out for the sums
// of its pages, in one transaction without journal and syncs.
bool FreshMirror::open() {
  // Set before the file is made, so that a failure further down still has the destructor remove
  // it.
  mOwnsWork = true;
  QFile::remove(mWork);
  QFile::remove(mWork + QStringLiteral("-journal"));
  const int rc =
      sqlite3_open_v2(mWork.toUtf8().constData(), &mDb, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, PageSums::vfs());
  if (rc != SQLITE_OK || !PageSums::vfs()) return fail(QStringLiteral("建立"));
  (void)QFile::setPermissions(mWork, kPrivateFile);
  return (MirrorRows::exec(mDb, "PRAGMA journal_mode = OFF") && MirrorRows::exec(mDb, "PRAGMA synchronous = OFF") &&
          MirrorRows::exec(mDb, "PRAGMA cache_size = -16384") && PageSums::prepare(mDb) &&
          MirrorRows::exec(mDb, "BEGIN") && MirrorRows::makeTables(mDb)) ||
         fail(QStringLiteral("写入"));
}

// Reads the connection's last error, so it must run before another call on mDb replaces it. It
// returns false so that callers can return it directly.
bool FreshMirror::fail(const QString& step) {
  mFailure = mirrorFileFailure(mDb, step, mWork);
  mFolderRefused = mirrorFolderRefused(mDb);
  return false;
}

bool FreshMirror::addLayer(qint64 id, const QString& name) {
  MRR_INVARIANT(!mLayer && !mFinished, "a layer of a fresh copy begins after the one before ended");
  if (!MirrorRows::makeLayer(mDb, id, name)) return fail(QStringLiteral("写入"));
  mLayer = std::make_unique<MirrorRows::LayerWriter>(mDb, id, name, MirrorRows::LayerWriter::Mode::Whole);
  mLayerId = id;
  mLayerRows = 0;
  return mLayer->ready() || fail(QStringLiteral("写入"));
}

bool FreshMirror::addRow(qint64 oid, const char* wkb, int size) {
  if (!mLayer->write(oid, wkb, size)) {
    // A refused row with no SQLite error, or with a constraint error such as a repeated key, is
    // blamed on the server's data. The folder is then not marked as refused, and a later build may
    // try it again.
    if (sqlite3_errcode(mDb) == SQLITE_OK || (sqlite3_errcode(mDb) & 0xFF) == SQLITE_CONSTRAINT) {
      mFailure = QStringLiteral("服务器送来的图形%1不在其次序中").arg(oid);
      mFolderRefused = false;
      return false;
    }
    return fail(QStringLiteral("写入"));
  }
  ++mLayerRows;
  return true;
}

bool FreshMirror::endLayer() {
  const bool ended = mLayer->finish();
  mLayer.reset();
  if (!ended) return fail(QStringLiteral("写入"));
  // Compares two separate counts: what the layer's notes in the file say and what addRow()
  // accepted.
  MRR_INVARIANT(MirrorRows::notedRows(mDb, mLayerId) == mLayerRows,
                "a layer of a fresh copy notes the rows it was given");
  return true;
}

bool FreshMirror::finish(const QString& identity, qint64 counter, const QString& stamp) {
  MRR_INVARIANT(!mLayer, "every layer of a fresh copy ended before it is finished");
  if (!MirrorRows::noteHead(mDb, identity, counter, stamp)) return fail(QStringLiteral("写入"));
  // With synchronous off, COMMIT hands the pages to the system without forcing them to the disk.
  // The explicit sync therefore follows it, and precedes the rename in install().
  if (!MirrorRows::exec(mDb, "COMMIT") || !syncFile(mDb)) return fail(QStringLiteral("写入"));
  sqlite3_close_v2(mDb);
  // From here fail() no longer fits: with a null connection it would report a folder without write
  // permission. install() sets mFailure and mFolderRefused itself for that reason.
  mDb = nullptr;
  mFinished = true;
  return true;
}

bool FreshMirror::install(const std::atomic<bool>& stop) {
  MRR_INVARIANT(mFinished && !mInstalled, "only a finished fresh copy is put in place, once");
  SqlitePtr old;
  bool held = false;
  if (QFile::exists(mPath)) {
    sqlite3* raw = nullptr;
    // Opened without SQLITE_OPEN_CREATE, so a copy that vanished since the check is not made anew
    // as an empty file.
    const int opened = sqlite3_open_v2(mPath.toUtf8().constData(), &raw, SQLITE_OPEN_READWRITE, PageSums::vfs());
    old.reset(raw);
    struct Wait {
      const std::atomic<bool>* stop;
      int waited = 0;
    } wait{&stop};
    if (opened == SQLITE_OK) {
      sqlite3_busy_handler(
          raw,
          [](void* data, int) {
            auto* w = static_cast<Wait*>(data);
            // Returning 0 makes SQLite give up with SQLITE_BUSY, returning 1 makes it try again.
            // At 20 ms a look, 30000 ms allows 1500 looks, and a stop is noticed at the next one.
            if (w->stop->load() || w->waited >= kInstallWaitMs) return 0;
            sqlite3_sleep(kInstallLookMs);
            w->waited += kInstallLookMs;
            return 1;
          },
          &wait);
      const int rc = sqlite3_exec(raw, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
      held = rc == SQLITE_OK;
      // Only a busy copy ends the install, with the old copy left in place. Other errors, such as
      // a file that is not a database, leave held false and go on to the replacement.
      if ((rc & 0xFF) == SQLITE_BUSY) {
        mFailure = stop.load() ? QStringLiteral("已中止")
                               : QStringLiteral("其他程序一直在读%1").arg(QDir::toNativeSeparators(mPath));
        mFolderRefused = false;
        return false;
      }
    }
  }
  // A copy that cannot be read (damaged) is replaced as it stands, its journal with it: rolled into
  // the new file, that journal would damage it.
  if (!held) QFile::remove(mPath + QStringLiteral("-journal"));
#ifndef Q_OS_UNIX
  old.reset();  // an open file cannot be replaced here
#endif
  std::error_code error;
  std::filesystem::rename(std::filesystem::path(mWork.toStdU16String()), std::filesystem::path(mPath.toStdU16String()),
                          error);
  // Where open files can be renamed over, the exclusive lock is held until the rename is done,
  // then dropped here.
  old.reset();
  if (error) {
    mFailure = QStringLiteral("无法以%1替换%2（%3）")
                   .arg(QDir::toNativeSeparators(mWork), QDir::toNativeSeparators(mPath),
                        QString::fromLocal8Bit(error.message()));
    mFolderRefused = error == std::errc::permission_denied || error == std::errc::read_only_file_system;
    return false;
  }
  mInstalled = true;
  syncFolder(QFileInfo(mPath).absolutePath());
  return true;
}

}  // namespace mapengine
