#pragma once
// What the map queries, pop-ups and checks work on: the open map library, the map window's
// compound map, the map attribute database, the registration database and the hit file.

#include <QString>

namespace db {
class Connection;
}
namespace mapengine {
class MapLibrary;
class CompoundMap;
}  // namespace mapengine

namespace mapwindow {

struct MapQueryContext {
  mapengine::MapLibrary* library = nullptr;
  mapengine::CompoundMap* map = nullptr;
  db::Connection* mapDb = nullptr;
  db::Connection* mainConn = nullptr;
  QString hitFile;  // kyqwk.txt
};

}  // namespace mapwindow
