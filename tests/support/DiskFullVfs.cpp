/*
 * A pass-through SQLite VFS that can refuse writes and opens. install wraps the default VFS and
 * registers the wrapper as the new default; files opened through it carry the shim's method table,
 * whose functions forward to the real file stored right behind. shimWrite looks at the state set
 * by arm and disarm, shimOpen at the folder set by refuseFolder. That state belongs to the
 * process, so it acts on every connection that goes through the shim.
 */
#include "support/DiskFullVfs.h"

#include <sqlite3.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <string>

namespace diskfull {

namespace {

// Atomic, because connections on other threads may write while a test arms or disarms.
std::atomic<bool> armed{false};
std::atomic<int> writesLeft{0};
std::atomic<bool> freedAfterRefusal{false};
std::atomic<bool> wasRefused{false};
sqlite3_vfs* underlying = nullptr;
sqlite3_vfs shim;
std::mutex refusedFolderLock;
std::string refusedFolder;  // files in it cannot be opened

bool inRefusedFolder(const char* name) {
  const std::lock_guard lock(refusedFolderLock);
  return name && !refusedFolder.empty() && std::strncmp(name, refusedFolder.c_str(), refusedFolder.size()) == 0 &&
         name[refusedFolder.size()] == '/';
}

// The file as the shim hands it to SQLite: its own methods, followed by the real file.
struct ShimFile {
  // Must stay the first member: SQLite holds only a sqlite3_file pointer, which the shim casts
  // back to ShimFile.
  sqlite3_file base;
  // The real file lies in the extra bytes that install asks for in szOsFile.
  sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

sqlite3_file* realOf(sqlite3_file* file) {
  return reinterpret_cast<ShimFile*>(file)->real();
}

int shimClose(sqlite3_file* f) {
  return realOf(f)->pMethods->xClose(realOf(f));
}
int shimRead(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
  return realOf(f)->pMethods->xRead(realOf(f), buffer, amount, offset);
}
int shimWrite(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
  // fetch_sub gives the value before the subtraction. After arm(2) the writes see 2 and 1 and
  // pass, the third sees 0 and is refused, and later ones see negative values and are refused too
  // while armed stays set.
  if (armed && writesLeft.fetch_sub(1) <= 0) {
    wasRefused = true;
    if (freedAfterRefusal) armed = false;
    return SQLITE_FULL;
  }
  return realOf(f)->pMethods->xWrite(realOf(f), buffer, amount, offset);
}
int shimTruncate(sqlite3_file* f, sqlite3_int64 size) {
  return realOf(f)->pMethods->xTruncate(realOf(f), size);
}
int shimSync(sqlite3_file* f, int flags) {
  return realOf(f)->pMethods->xSync(realOf(f), flags);
}
int shimFileSize(sqlite3_file* f, sqlite3_int64* size) {
  return realOf(f)->pMethods->xFileSize(realOf(f), size);
}
int shimLock(sqlite3_file* f, int level) {
  return realOf(f)->pMethods->xLock(realOf(f), level);
}
int shimUnlock(sqlite3_file* f, int level) {
  return realOf(f)->pMethods->xUnlock(realOf(f), level);
}
int shimCheckReservedLock(sqlite3_file* f, int* out) {
  return realOf(f)->pMethods->xCheckReservedLock(realOf(f), out);
}
int shimFileControl(sqlite3_file* f, int op, void* arg) {
  return realOf(f)->pMethods->xFileControl(realOf(f), op, arg);
}
int shimSectorSize(sqlite3_file* f) {
  return realOf(f)->pMethods->xSectorSize(realOf(f));
}
int shimDeviceCharacteristics(sqlite3_file* f) {
  return realOf(f)->pMethods->xDeviceCharacteristics(realOf(f));
}
int shimShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
  return realOf(f)->pMethods->xShmMap(realOf(f), page, size, extend, out);
}
int shimShmLock(sqlite3_file* f, int offset, int n, int flags) {
  return realOf(f)->pMethods->xShmLock(realOf(f), offset, n, flags);
}
void shimShmBarrier(sqlite3_file* f) {
  realOf(f)->pMethods->xShmBarrier(realOf(f));
}
int shimShmUnmap(sqlite3_file* f, int deleteFlag) {
  return realOf(f)->pMethods->xShmUnmap(realOf(f), deleteFlag);
}

// Version 2 has the shared-memory methods that WAL needs, but not the memory-mapping ones, so the
// last two entries are null. SQLite then writes file content through xWrite, where it is counted.
const sqlite3_io_methods shimMethods = {2,
                                        shimClose,
                                        shimRead,
                                        shimWrite,
                                        shimTruncate,
                                        shimSync,
                                        shimFileSize,
                                        shimLock,
                                        shimUnlock,
                                        shimCheckReservedLock,
                                        shimFileControl,
                                        shimSectorSize,
                                        shimDeviceCharacteristics,
                                        shimShmMap,
                                        shimShmLock,
                                        shimShmBarrier,
                                        shimShmUnmap,
                                        nullptr,
                                        nullptr};

int shimOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
  auto* wrapped = reinterpret_cast<ShimFile*>(file);
  // Clears pMethods as well, so that SQLite does not call xClose on a file refused just below.
  std::memset(wrapped, 0, sizeof(ShimFile));
  if (inRefusedFolder(name)) {
    errno = EACCES;  // what the system says, as SQLite's own layer hands it on (sqlite3_system_errno)
    return SQLITE_CANTOPEN;
  }
  const int rc = underlying->xOpen(underlying, name, wrapped->real(), flags, outFlags);
  // SQLite calls xClose only when pMethods is set: a failed open leaves it empty.
  wrapped->base.pMethods = wrapped->real()->pMethods ? &shimMethods : nullptr;
  return rc;
}

}  // namespace

bool install() {
  // Wrapping twice would find the shim itself as the default, and shimOpen would then call itself
  // without end.
  if (underlying) return true;
  underlying = sqlite3_vfs_find(nullptr);
  if (!underlying) return false;
  // The copy keeps the underlying functions for deleting, access checks and path names, together
  // with the pAppData they may rely on; only opening is replaced.
  shim = *underlying;
  shim.zName = "diskfull";
  shim.szOsFile = int(sizeof(ShimFile)) + underlying->szOsFile;
  shim.xOpen = shimOpen;
  shim.pNext = nullptr;
  return sqlite3_vfs_register(&shim, 1) == SQLITE_OK;
}

void arm(int writes, Space space) {
  // armed is set last: when the layer was disarmed before, a write on another thread cannot meet
  // the old count or mode.
  wasRefused = false;
  writesLeft = writes;
  freedAfterRefusal = space == Space::FreedAfterRefusal;
  armed = true;
}

void disarm() {
  armed = false;
}

bool refused() {
  return wasRefused;
}

void refuseFolder(const char* folder) {
  const std::lock_guard lock(refusedFolderLock);
  refusedFolder = folder ? folder : "";
}

}  // namespace diskfull
