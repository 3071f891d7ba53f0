#include "mapengine/serverstore/PageSums.h"

#include <sqlite3.h>
#include <QByteArray>
#include <QtEndian>
#include <cstring>

namespace mapengine::PageSums {

namespace {

constexpr char kLayerName[] = "mapengine-page-sums";
// The programs' mark in the header of a copy (SQLite's application id, offset 68).
constexpr quint32 kCopyMark = 0x4D524350;
constexpr int kHeaderBytes = 100;

constexpr quint64 kMultiplierA = 0x9E3779B97F4A7C15ull;
constexpr quint64 kMultiplierB = 0xC2B2AE3D27D4EB4Full;

quint64 rotated(quint64 value, int bits) {
  return (value << bits) | (value >> (64 - bits));
}

// One word into a running sum: for a given sum a different word gives a different sum, and for a
// given word a different sum does.
quint64 mixed(quint64 sum, quint64 word) {
  return rotated(sum ^ (word * kMultiplierA), 31) * kMultiplierB;
}

quint64 wordAt(const unsigned char* bytes) {
  return qFromLittleEndian<quint64>(bytes);
}

// A main file of a database as the layer hands it to SQLite: its own part, the real file after it.
struct SummedFile {
  sqlite3_file base;
  Layout layout;
  int pageSize;
  unsigned char* scratch;  // a page's bytes with their sum, on its way to the real file
  sqlite3_int64 failedPage;

  sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

SummedFile* summed(sqlite3_file* file) {
  return reinterpret_cast<SummedFile*>(file);
}

sqlite3_file* realOf(sqlite3_file* file) {
  return summed(file)->real();
}

sqlite3_vfs* baseOf(sqlite3_vfs* layer) {
  return static_cast<sqlite3_vfs*>(layer->pAppData);
}

// The page size a header gives (its 16-bit field, 1 for 65536); 0 when it is none SQLite uses.
int headerPageSize(const unsigned char* header) {
  const int field = qFromBigEndian<quint16>(header + 16);
  const int size = field == 1 ? 65536 : field;
  return size >= 512 && size <= 65536 && (size & (size - 1)) == 0 ? size : 0;
}

// True when a header is a copy's laid out for the sums at the given page size.
bool isCopyHeader(const unsigned char* header, int pageSize) {
  return std::memcmp(header, "SQLite format 3", 16) == 0 && headerPageSize(header) == pageSize &&
         header[20] == kReservedBytes && qFromBigEndian<quint32>(header + 68) == kCopyMark;
}

bool pageMatches(const unsigned char* page, int pageSize, qint64 number) {
  const int summedBytes = pageSize - kReservedBytes;
  return wordAt(page + summedBytes) == sumOf(page, summedBytes, number);
}

bool setSummed(SummedFile* file, int pageSize) {
  file->scratch = static_cast<unsigned char*>(sqlite3_malloc(pageSize));
  if (!file->scratch) return false;
  file->pageSize = pageSize;
  file->layout = Layout::Summed;
  return true;
}

// What the file holds, from its header: read once when it is opened (the fields looked at never
// change in the life of a file).
int layoutFromHeader(SummedFile* file) {
  sqlite3_file* real = file->real();
  sqlite3_int64 size = 0;
  if (const int rc = real->pMethods->xFileSize(real, &size); rc != SQLITE_OK) return rc;
  file->layout = Layout::Unsummed;
  if (size == 0) file->layout = Layout::Empty;
  if (size < kHeaderBytes) return SQLITE_OK;
  unsigned char header[kHeaderBytes];
  const int rc = real->pMethods->xRead(real, header, kHeaderBytes, 0);
  if (rc != SQLITE_OK) return rc == SQLITE_IOERR_SHORT_READ ? SQLITE_OK : rc;
  const int pageSize = headerPageSize(header);
  if (pageSize > 0 && isCopyHeader(header, pageSize) && !setSummed(file, pageSize)) return SQLITE_NOMEM;
  return SQLITE_OK;
}

// --- the file's methods ---

int fileClose(sqlite3_file* file) {
  sqlite3_free(summed(file)->scratch);
  summed(file)->scratch = nullptr;
  return realOf(file)->pMethods->xClose(realOf(file));
}

int fileRead(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
  SummedFile* f = summed(file);
  const int rc = realOf(file)->pMethods->xRead(realOf(file), buffer, amount, offset);
  // The reads of parts of the header (SQLite's looks at it) are of pages read whole before they are used.
  if (f->layout != Layout::Summed || amount != f->pageSize || offset % f->pageSize != 0) return rc;
  if (rc != SQLITE_OK && rc != SQLITE_IOERR_SHORT_READ) return rc;
  const qint64 page = offset / f->pageSize + 1;
  // A page the file is too short for is a file cut short.
  if (rc == SQLITE_OK && pageMatches(static_cast<const unsigned char*>(buffer), f->pageSize, page)) return SQLITE_OK;
  if (f->failedPage == 0) f->failedPage = page;
  return SQLITE_IOERR_DATA;
}

int fileWrite(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
  SummedFile* f = summed(file);
  if (f->layout != Layout::Summed) return realOf(file)->pMethods->xWrite(realOf(file), buffer, amount, offset);
  // SQLite writes a database's pages whole; a page 1 that no longer marks the layout would leave every
  // sum at a place SQLite uses.
  const auto* bytes = static_cast<const unsigned char*>(buffer);
  if (amount != f->pageSize || offset % f->pageSize != 0 || (offset == 0 && !isCopyHeader(bytes, f->pageSize)))
    return SQLITE_IOERR_WRITE;
  const int summedBytes = f->pageSize - kReservedBytes;
  std::memcpy(f->scratch, bytes, size_t(summedBytes));
  qToLittleEndian<quint64>(sumOf(bytes, summedBytes, offset / f->pageSize + 1), f->scratch + summedBytes);
  return realOf(file)->pMethods->xWrite(realOf(file), f->scratch, amount, offset);
}

int fileTruncate(sqlite3_file* file, sqlite3_int64 size) {
  return realOf(file)->pMethods->xTruncate(realOf(file), size);
}
int fileSync(sqlite3_file* file, int flags) {
  return realOf(file)->pMethods->xSync(realOf(file), flags);
}
int fileSize(sqlite3_file* file, sqlite3_int64* size) {
  return realOf(file)->pMethods->xFileSize(realOf(file), size);
}
int fileLock(sqlite3_file* file, int level) {
  return realOf(file)->pMethods->xLock(realOf(file), level);
}
int fileUnlock(sqlite3_file* file, int level) {
  return realOf(file)->pMethods->xUnlock(realOf(file), level);
}
int fileCheckReservedLock(sqlite3_file* file, int* out) {
  return realOf(file)->pMethods->xCheckReservedLock(realOf(file), out);
}
int fileControl(sqlite3_file* file, int op, void* arg) {
  return realOf(file)->pMethods->xFileControl(realOf(file), op, arg);
}
int fileSectorSize(sqlite3_file* file) {
  return realOf(file)->pMethods->xSectorSize(realOf(file));
}
int fileDeviceCharacteristics(sqlite3_file* file) {
  return realOf(file)->pMethods->xDeviceCharacteristics(realOf(file));
}
int fileShmMap(sqlite3_file* file, int region, int size, int extend, void volatile** out) {
  return realOf(file)->pMethods->xShmMap(realOf(file), region, size, extend, out);
}
int fileShmLock(sqlite3_file* file, int offset, int n, int flags) {
  return realOf(file)->pMethods->xShmLock(realOf(file), offset, n, flags);
}
void fileShmBarrier(sqlite3_file* file) {
  realOf(file)->pMethods->xShmBarrier(realOf(file));
}
int fileShmUnmap(sqlite3_file* file, int deleteFlag) {
  return realOf(file)->pMethods->xShmUnmap(realOf(file), deleteFlag);
}
// A summed file is read page by page, never through a mapping of its own bytes.
int fileFetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** out) {
  sqlite3_file* real = realOf(file);
  if (summed(file)->layout == Layout::Summed || real->pMethods->iVersion < 3) {
    *out = nullptr;
    return SQLITE_OK;
  }
  return real->pMethods->xFetch(real, offset, amount, out);
}
int fileUnfetch(sqlite3_file* file, sqlite3_int64 offset, void* mapped) {
  sqlite3_file* real = realOf(file);
  return real->pMethods->iVersion < 3 ? SQLITE_OK : real->pMethods->xUnfetch(real, offset, mapped);
}

const sqlite3_io_methods kFileMethods = {3,
                                         fileClose,
                                         fileRead,
                                         fileWrite,
                                         fileTruncate,
                                         fileSync,
                                         fileSize,
                                         fileLock,
                                         fileUnlock,
                                         fileCheckReservedLock,
                                         fileControl,
                                         fileSectorSize,
                                         fileDeviceCharacteristics,
                                         fileShmMap,
                                         fileShmLock,
                                         fileShmBarrier,
                                         fileShmUnmap,
                                         fileFetch,
                                         fileUnfetch};

// --- the layer's methods: a main file wrapped, everything else the default layer's own ---

int layerOpen(sqlite3_vfs* layer, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
  sqlite3_vfs* base = baseOf(layer);
  if (!(flags & SQLITE_OPEN_MAIN_DB)) return base->xOpen(base, name, file, flags, outFlags);
  SummedFile* f = summed(file);
  std::memset(f, 0, sizeof(SummedFile));
  f->layout = Layout::Unsummed;
  int rc = base->xOpen(base, name, f->real(), flags, outFlags);
  // SQLite closes only a file whose methods are set: a failed open leaves them empty.
  f->base.pMethods = f->real()->pMethods ? &kFileMethods : nullptr;
  if (rc == SQLITE_OK) rc = layoutFromHeader(f);
  if (rc != SQLITE_OK && f->base.pMethods) {
    fileClose(file);
    f->base.pMethods = nullptr;
  }
  return rc;
}
int layerDelete(sqlite3_vfs* layer, const char* name, int syncFolder) {
  return baseOf(layer)->xDelete(baseOf(layer), name, syncFolder);
}
int layerAccess(sqlite3_vfs* layer, const char* name, int flags, int* out) {
  return baseOf(layer)->xAccess(baseOf(layer), name, flags, out);
}
int layerFullPathname(sqlite3_vfs* layer, const char* name, int size, char* out) {
  return baseOf(layer)->xFullPathname(baseOf(layer), name, size, out);
}
void* layerDlOpen(sqlite3_vfs* layer, const char* name) {
  return baseOf(layer)->xDlOpen(baseOf(layer), name);
}
void layerDlError(sqlite3_vfs* layer, int size, char* out) {
  baseOf(layer)->xDlError(baseOf(layer), size, out);
}
void (*layerDlSym(sqlite3_vfs* layer, void* library, const char* symbol))(void) {
  return baseOf(layer)->xDlSym(baseOf(layer), library, symbol);
}
void layerDlClose(sqlite3_vfs* layer, void* library) {
  baseOf(layer)->xDlClose(baseOf(layer), library);
}
int layerRandomness(sqlite3_vfs* layer, int size, char* out) {
  return baseOf(layer)->xRandomness(baseOf(layer), size, out);
}
int layerSleep(sqlite3_vfs* layer, int microseconds) {
  return baseOf(layer)->xSleep(baseOf(layer), microseconds);
}
int layerCurrentTime(sqlite3_vfs* layer, double* now) {
  return baseOf(layer)->xCurrentTime(baseOf(layer), now);
}
int layerGetLastError(sqlite3_vfs* layer, int size, char* out) {
  return baseOf(layer)->xGetLastError ? baseOf(layer)->xGetLastError(baseOf(layer), size, out) : 0;
}
int layerCurrentTimeInt64(sqlite3_vfs* layer, sqlite3_int64* now) {
  sqlite3_vfs* base = baseOf(layer);
  if (base->iVersion >= 2 && base->xCurrentTimeInt64) return base->xCurrentTimeInt64(base, now);
  double days = 0;
  const int rc = base->xCurrentTime(base, &days);
  *now = sqlite3_int64(days * 86400000.0);
  return rc;
}

const char* registerLayer() {
  static sqlite3_vfs layer;
  sqlite3_vfs* base = sqlite3_vfs_find(nullptr);
  if (!base) return nullptr;
  layer.iVersion = 2;
  layer.szOsFile = int(sizeof(SummedFile)) + base->szOsFile;
  layer.mxPathname = base->mxPathname;
  layer.zName = kLayerName;
  layer.pAppData = base;
  layer.xOpen = layerOpen;
  layer.xDelete = layerDelete;
  layer.xAccess = layerAccess;
  layer.xFullPathname = layerFullPathname;
  layer.xDlOpen = layerDlOpen;
  layer.xDlError = layerDlError;
  layer.xDlSym = layerDlSym;
  layer.xDlClose = layerDlClose;
  layer.xRandomness = layerRandomness;
  layer.xSleep = layerSleep;
  layer.xCurrentTime = layerCurrentTime;
  layer.xGetLastError = layerGetLastError;
  layer.xCurrentTimeInt64 = layerCurrentTimeInt64;
  return sqlite3_vfs_register(&layer, 0) == SQLITE_OK ? kLayerName : nullptr;
}

// The layer's own part of db's main file; nullptr when it was not opened through the layer.
SummedFile* mainFileOf(sqlite3* db) {
  sqlite3_file* file = nullptr;
  if (!db || sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file) return nullptr;
  return file->pMethods == &kFileMethods ? summed(file) : nullptr;
}

}  // namespace

const char* vfs() {
  static const char* const name = registerLayer();
  return name;
}

quint64 sumOf(const unsigned char* bytes, int size, qint64 page) {
  // Four runs side by side (the words of each 32 bytes dealt out to them), then folded into one.
  quint64 runs[4] = {quint64(page), quint64(page) ^ kMultiplierA, quint64(page) ^ kMultiplierB, ~quint64(page)};
  int at = 0;
  for (; at + 32 <= size; at += 32)
    for (int run = 0; run < 4; ++run) runs[run] = mixed(runs[run], wordAt(bytes + at + 8 * run));
  for (; at + 8 <= size; at += 8) runs[0] = mixed(runs[0], wordAt(bytes + at));
  quint64 sum = mixed(quint64(size), quint64(page));
  for (const quint64 run : runs) sum = mixed(sum, run);
  sum ^= sum >> 31;
  sum *= kMultiplierA;
  sum ^= sum >> 29;
  return sum != 0 ? sum : 1;
}

bool prepare(sqlite3* db) {
  SummedFile* file = mainFileOf(db);
  if (!file || file->layout != Layout::Empty) return false;
  int reserved = kReservedBytes;
  if (sqlite3_file_control(db, "main", SQLITE_FCNTL_RESERVE_BYTES, &reserved) != SQLITE_OK) return false;
  reserved = -1;  // asks what it is now
  sqlite3_stmt* size = nullptr;
  int pageSize = 0;
  if (sqlite3_prepare_v2(db, "PRAGMA page_size", -1, &size, nullptr) == SQLITE_OK && sqlite3_step(size) == SQLITE_ROW)
    pageSize = sqlite3_column_int(size, 0);
  sqlite3_finalize(size);
  if (sqlite3_file_control(db, "main", SQLITE_FCNTL_RESERVE_BYTES, &reserved) != SQLITE_OK ||
      reserved != kReservedBytes || pageSize < 512 || !setSummed(file, pageSize))
    return false;
  // The mark written with the first page: from here on every page carries its sum.
  const QByteArray mark = "PRAGMA application_id = " + QByteArray::number(qint32(kCopyMark));
  return sqlite3_exec(db, mark.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

Layout layoutOf(sqlite3* db) {
  const SummedFile* file = mainFileOf(db);
  return file ? file->layout : Layout::Unknown;
}

qint64 failedPage(sqlite3* db) {
  const SummedFile* file = mainFileOf(db);
  return file ? file->failedPage : 0;
}

}  // namespace mapengine::PageSums
