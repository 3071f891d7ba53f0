/*
 * Sorts SQLite result codes by their low byte, so an extended I/O code counts like SQLITE_IOERR.
 */
#include "mapengine/FigureChecks.h"

#include <sqlite3.h>

namespace mapengine {

bool sqliteFileDamaged(int code) {
  switch (code & 0xFF) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_FORMAT:
    case SQLITE_IOERR:
      return true;
    default:
      return false;
  }
}

}  // namespace mapengine
