/*
 * Ties the map context to its library and closes the session's map objects, window first, database
 * last.
 */
#include "veltrane/session/MapSession.h"

namespace session {

MapSession::MapSession() {
  mapContext.library = &oSpaDB;
}

MapSession::~MapSession() {
  if (mapWindowCloser) mapWindowCloser();
}

void MapSession::close() {
  if (mapWindowCloser) mapWindowCloser();
  rCompoundMap.close();
  oSpaDB.close();
  gMapHandle = 0;
  if (gMapDB) gMapDB->close();
}

}  // namespace session
