#pragma once
// Templates of a map library. A layer template (father 0) names three entity templates, one per
// kind of figure; entities carry the id of their entity template, and a layer binds an attribute
// table to each template name it uses. New libraries hold the layer templates "Tp_Polymap",
// "Tp_Linemap" and "Tp_Nodemap".

#include "mapengine/MapTypes.h"

#include <QString>

namespace mapengine {

struct MapTemplate {
  qint64 id = 0;  // above 0 for a template of the library
  QString name;
  qint64 father = 0;  // the layer template an entity template belongs to; 0 for a layer template
  EntityType spaType = EntityType::None;
  qint64 pointTemplate = 0;  // a layer template's entity templates, by kind
  qint64 lineTemplate = 0;
  qint64 areaTemplate = 0;

  bool isValid() const { return id > 0; }
  /// The entity template of the given kind (0 when none).
  qint64 entityTemplate(EntityType kind) const;
};

}  // namespace mapengine
