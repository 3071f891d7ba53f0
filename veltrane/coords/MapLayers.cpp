#include "veltrane/coords/MapLayers.h"

#include "common/core/helpers/TextHelpers.h"
#include "forms/coords/MapView.h"
#include "mapengine/EmptyLibrary.h"
#include "mapengine/MapLibrary.h"

namespace casecoords {

using mapengine::EntityType;
using mapengine::LayerStorage;
using mapengine::MapLayer;
using mapengine::ProjType;

namespace {

const QString kPlaneTemplate = mapengine::EmptyLibrary::planeTemplateLayer();
const QString kGeographicTemplate = mapengine::EmptyLibrary::geographicTemplateLayer();
const QString kProvinceLayer = QStringLiteral("省行政区");

QString templateLayerName(const forms::MapContext& context, forms::MapView* view) {
  if (view && view->isMapWindow()) {
    const auto province = view->layerConfigs().config(kProvinceLayer);
    return province && !province->name.isEmpty() ? kProvinceLayer : kGeographicTemplate;
  }
  return context.layerTplKind == forms::LayerTplKind::Plane ? kPlaneTemplate : kGeographicTemplate;
}

LayerStorage storageFor(const mapengine::MapLibrary& library, const QString& name) {
  const MapLayer existing = library.layer(name);
  if (existing.isValid()) return existing.storage();
  return isRegistrationLayer(name) ? LayerStorage::Persistent : LayerStorage::Memory;
}

// A persistent layer of the kind asked for is emptied of its figures rather than dropped and made
// again: in a server library a layer is a table of the library's schema, which the clerks' roles may
// fill and empty but not drop or make.
bool emptiesInPlace(const MapLayer& layer, EntityType kind) {
  return layer.isValid() && layer.storage() == LayerStorage::Persistent && layer.kind() == kind;
}

mapengine::MapOutcome deleteFigures(mapengine::MapLibrary& library, MapLayer& layer) {
  for (qint64 oid : layer.entitiesOfType(EntityType::None))
    if (mapengine::MapOutcome deleted = library.deleteEntity(oid); !deleted.ok()) return deleted;
  return mapengine::MapError::None;
}

// The map's entry of a layer: back to its place with its drawing style (renewed), or made anew on top,
// the old entry's removal and the new one in one write. An entry that is so already is not written.
// True when the map has an entry of the layer.
bool placeOnMap(mapengine::MapLibrary& library, forms::MapView& view, const QString& name, bool renewed) {
  if (renewed) {
    view.layerConfigs().renew(name);
  } else {
    mapengine::MapLibrary::Batch batch(library);
    view.layerConfigs().remove(name);
    view.layerConfigs().create(name);
    if (!batch.commit().ok()) return false;
  }
  return view.layerConfigs().position(name) >= 0;
}

// Create_Maplayer with the library's reason when it refused. renewed: the map's entry of the layer
// goes back to its place with its drawing style (Renew_Maplayer). A persistent layer and its entry are
// one write: on a map that clerks share, no other clerk sees it in between. A memory layer is the
// session's alone and is made without the library's lock; its entry on a shared map is written after
// it, and only when it differs (a login that finds the map as it needs it writes nothing).
db::ReadResult<MapLayer> makeLayerAfresh(forms::MapContext& context, const QString& name, EntityType kind,
                                         forms::MapView* view, bool renewed = false) {
  mapengine::MapLibrary& library = *context.library;
  const MapLayer tpl = library.layer(templateLayerName(context, view));
  const ProjType projType = tpl.isValid() ? tpl.projType() : ProjType::Geographic;
  const double mapScale = tpl.isValid() ? tpl.mapScale() : 0;
  const LayerStorage storage = storageFor(library, name);
  const bool memory = storage == LayerStorage::Memory;

  // One write: a refused creation leaves the old layer and its configuration entry in place.
  mapengine::MapLibrary::Batch batch(library, storage);
  if (view && !renewed && !memory) view->layerConfigs().remove(name);
  MapLayer layer = library.layer(name);
  if (emptiesInPlace(layer, kind)) {
    if (const mapengine::MapOutcome emptied = deleteFigures(library, layer); !emptied.ok())
      return db::DbResult::failure(emptied.message);
  } else {
    library.deleteLayer(name);
    if (const mapengine::MapOutcome made = library.createLayer(name, kind, mapScale, storage); !made.ok())
      return db::DbResult::failure(made.message);
    layer = library.layer(name);
  }
  layer.setTitle(strings::TrimBlanks(name));
  if (view && !memory) placeOnMap(library, *view, name, renewed);
  layer.setProjType(projType);
  layer.setMapScale(mapScale);
  if (const mapengine::MapOutcome committed = batch.commit(); !committed.ok())
    return db::DbResult::failure(committed.message);
  if (view && memory && !placeOnMap(library, *view, name, renewed))
    return db::DbResult::failure(QStringLiteral("图层[%1]未能放入地图").arg(name));
  return layer;
}

}  // namespace

bool isRegistrationLayer(const QString& name) {
  return mapengine::EmptyLibrary::registrationLayers().contains(name);
}

MapLayer Create_Maplayer(forms::MapContext& context, const QString& name, EntityType kind, forms::MapView* view) {
  return makeLayerAfresh(context, name, kind, view).value();
}

MapLayer Renew_Maplayer(forms::MapContext& context, const QString& name) {
  return renewLayer(context, name).value();
}

db::ReadResult<MapLayer> renewLayer(forms::MapContext& context, const QString& name) {
  return makeLayerAfresh(context, name, EntityType::Area, context.mapWindow(), true);
}

void Reset_TempMaplayers(forms::MapContext& context) {
  static const QStringList temporary{QStringLiteral("Celiang"),       QStringLiteral("areaceliang"),
                                     QStringLiteral("BB1"),           QStringLiteral("PolyORCircle"),
                                     QStringLiteral("Note"),          QStringLiteral("查重临时层"),
                                     QStringLiteral("ReadFileToSeek")};
  forms::MapView* view = context.mapWindow();
  for (const QString& name : temporary) {
    if (view) view->layerConfigs().remove(name);
    context.library->deleteLayer(name);
  }
  Renew_Maplayer(context, QStringLiteral("勘探申请"));
  Renew_Maplayer(context, QStringLiteral("临时项目"));
}

bool finishFigureChange(forms::MapContext& context) {
  Reset_TempMaplayers(context);
  if (forms::MapView* view = context.mapWindow()) view->refresh();
  return context.library->commit() == mapengine::MapError::None;
}

}  // namespace casecoords
