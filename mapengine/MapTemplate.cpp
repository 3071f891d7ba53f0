/*
 * Picks a template's entity template id by figure kind; None or an unlisted value gives 0.
 */
#include "mapengine/MapTemplate.h"

namespace mapengine {

qint64 MapTemplate::entityTemplate(EntityType kind) const {
  switch (kind) {
    case EntityType::Point:
      return pointTemplate;
    case EntityType::Line:
      return lineTemplate;
    case EntityType::Area:
      return areaTemplate;
    case EntityType::None:
      break;
  }
  return 0;
}

}  // namespace mapengine
