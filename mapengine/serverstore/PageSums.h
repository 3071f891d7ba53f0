#pragma once
// Sums of the pages of the copies on the clerk's machine (ServerMirror.h): a file system layer of
// SQLite's of the program's own, over the process's default one, through which every copy is opened.
// For the server store.
//
// - A copy is laid out for its sums when it is made (prepare()): each page keeps its last
//   kReservedBytes for SQLite's reserved space, and the file's header carries the programs' mark
//   (SQLite's application id). The layer knows such a file by its header when it opens it.
// - Each whole page written to such a file gets a 64-bit sum of its bytes and its number in its
//   reserved bytes; each whole page read is checked against it. A page that does not match, or that
//   the file is too short to hold, is never handed to SQLite: the read fails with SQLITE_IOERR_DATA
//   (SQLite's word for damaged data), which the copy's readers take as damage, and the layer notes
//   the page (failedPage()). A page changed in any way, or written at another page's place, matches
//   once in 2^64 at most; a page of zeros never does (no sum is 0).
// - Such a file is never mapped into memory: every page SQLite uses was read, and so checked, here.
//   SQLite's quick_check reads every page in use, so that it checks every sum.
// - Any other file passes through as it stands (journals, a copy an earlier version made without the
//   sums: layoutOf() tells which).

#include <QtGlobal>

struct sqlite3;

namespace mapengine::PageSums {

/// The bytes reserved at the end of each page of a copy: its sum.
inline constexpr int kReservedBytes = 8;

/// The name of the layer to open copies through (sqlite3_open_v2), registered at the first call over
/// the process's default layer as it is then.
const char* vfs();

/// A new, empty copy opened through the layer, laid out for its sums: before anything is written to
/// it. False when it is no empty file opened through the layer, or SQLite refused.
bool prepare(sqlite3* db);

/// What the layer found of db's main file when it opened it (or made of it, prepare()).
enum class Layout {
  Summed,    // laid out for the sums, each page checked
  Unsummed,  // no mark or no reserved bytes in its header: no copy of this version (or no database)
  Empty,     // no bytes yet
  Unknown    // not opened through the layer
};
Layout layoutOf(sqlite3* db);

/// The first page (SQLite's number, from 1) whose read failed its sum since db's main file was opened;
/// 0 when none did.
qint64 failedPage(sqlite3* db);

/// The sum kept for a page's bytes before its reserved ones (size: the page size less kReservedBytes,
/// a multiple of 8) at its number; never 0.
quint64 sumOf(const unsigned char* bytes, int size, qint64 page);

}  // namespace mapengine::PageSums
