// MapLibrary's making of new libraries, as a file (EmptyLibrary.h) or on the server
// (serverstore/ServerLibrary.h). Both build the new library through MapLibrary itself, so they lie
// above it and MapLibrary.cpp includes neither.
#include "mapengine/MapLibrary.h"

#include "mapengine/EmptyLibrary.h"
#include "mapengine/serverstore/ServerLibrary.h"

namespace mapengine {

MapError MapLibrary::createEmpty(const QString& path) {
  return EmptyLibrary::create(path);
}

db::ReadResult<MapError> MapLibrary::createEmptyOnServer(db::Connection& server, const QString& schema) {
  return ServerLibrary::create(server, schema);
}

QStringList MapLibrary::serverCreationSql(const QString& schema) {
  return ServerLibrary::creationSql(schema);
}

}  // namespace mapengine
