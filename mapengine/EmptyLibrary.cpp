/*
 * Puts the starting content into a new library inside one batch: three layer templates, the plane
 * template layer, the registration and district layers with their attribute tables, and two
 * compound maps with ready-made layer configurations. The steps run in order and the first refusal
 * ends them, so the batch is committed only after everything went in. Layers and maps are made
 * through MapLibrary, while the configurations are set on the library state directly and saved
 * through the catalog.
 */
#include "mapengine/EmptyLibrary.h"

#include "common/core/db/SchemaNames.h"
#include "mapengine/LibraryAccess.h"
#include "mapengine/LibraryCatalog.h"
#include "mapengine/MapLibrary.h"
#include "mapengine/WriteScope.h"

namespace mapengine::EmptyLibrary {

namespace {

constexpr double kRegisterScale = 50000;
constexpr double kDistrictScale = 250000;

struct ConfigSpec {
  QString name;
  QColor line;
  QColor fill;
  int fillStyle;
};

// Settings not named in the spec keep LayerConfig's defaults. Fill style 0 also switches the fill
// off, so for such an entry the fill colour is stored but not shown.
LayerConfig configOf(const ConfigSpec& spec) {
  LayerConfig config;
  config.name = spec.name;
  config.style.lineColour = spec.line;
  config.style.fillColour = spec.fill;
  config.style.fillStyle = spec.fillStyle;
  config.style.showFill = spec.fillStyle != 0;
  return config;
}

/// The layer configurations of the two compound maps, top (position 0) first. The map window's
/// temporary layers 勘探申请 and 临时项目 have their places from the start.
QVector<LayerConfig> rightsMapConfigs() {
  const QColor none(255, 255, 255);
  return {configOf({QStringLiteral("勘探申请"), QColor(255, 0, 0), QColor(255, 255, 0), 1}),
          configOf({QStringLiteral("临时项目"), QColor(255, 0, 0), QColor(255, 200, 0), 1}),
          configOf({QStringLiteral("采矿申请受理"), QColor(0, 0, 255), QColor(200, 220, 255), 1}),
          configOf({schema::kRegisterTable, QColor(200, 0, 0), QColor(255, 220, 220), 1}),
          configOf({schema::kDelineationTable, QColor(0, 128, 0), QColor(210, 255, 210), 1}),
          configOf({schema::kPlanningAreaTable, QColor(160, 0, 160), none, 0}),
          configOf({QStringLiteral("县行政区"), QColor(128, 128, 128), none, 0}),
          configOf({QStringLiteral("地区级行政区"), QColor(96, 96, 96), none, 0}),
          configOf({QStringLiteral("省行政区"), QColor(64, 64, 64), none, 0})};
}

QVector<LayerConfig> projectMapConfigs() {
  return {configOf({geographicTemplateLayer(), QColor(200, 0, 0), QColor(255, 220, 220), 1}),
          configOf({planeTemplateLayer(), QColor(0, 0, 255), QColor(255, 255, 255), 0})};
}

// Projection type and title are set on the MapLayer, so the layer has to be created before it is
// fetched by name; the name doubles as its title.
bool createLayer(MapLibrary& library, const QString& name, ProjType projType, double scale) {
  if (library.createLayer(name, EntityType::Area, scale) != MapError::None) return false;
  MapLayer layer = library.layer(name);
  return layer.setProjType(projType) == MapError::None && layer.setTitle(name) == MapError::None;
}

bool bindTable(MapLibrary& library, const QString& name) {
  return library.layer(name).bindAttributeTable({}, name) == MapError::None;
}

// Undoes nothing itself: after a false the earlier steps are left to the caller's batch, which is
// then not committed.
bool fillLibrary(MapLibrary& library) {
  for (auto [name, kind] : {std::pair{"Tp_Polymap", EntityType::Area}, std::pair{"Tp_Linemap", EntityType::Line},
                            std::pair{"Tp_Nodemap", EntityType::Point}})
    if (!library.createLayerTemplate(QString::fromLatin1(name), kind)) return false;
  if (!createLayer(library, planeTemplateLayer(), ProjType::GaussPlane, kRegisterScale)) return false;
  for (const QString& name : registrationLayers())
    if (!createLayer(library, name, ProjType::Geographic, kRegisterScale) || !bindTable(library, name)) return false;
  for (const QString& name : districtLayers())
    if (!createLayer(library, name, ProjType::Geographic, kDistrictScale) || !bindTable(library, name)) return false;
  LibraryState* state = LibraryAccess::state(library);
  for (auto [mapName, configs] :
       {std::pair{rightsMap(), rightsMapConfigs()}, std::pair{projectMap(), projectMapConfigs()}}) {
    if (library.createCompoundMap(mapName) != MapError::None) return false;
    MapRecord* map = state->mapByName(mapName);
    // The map has to exist before its record can be looked up. Its configurations are then saved
    // in a scope of their own, one for each map, within the running batch.
    WriteScope scope(*state);
    map->configs = configs;
    if (!Catalog::saveMapConfigs(*state, *map) || scope.commit() != MapError::None) return false;
  }
  return true;
}

}  // namespace

bool fill(MapLibrary& library) {
  // Opened before the first step so that it spans them all; the && keeps commit from running after
  // a refusal.
  MapLibrary::Batch batch(library);
  return fillLibrary(library) && batch.commit() == MapError::None;
}

}  // namespace mapengine::EmptyLibrary
