/*
 * Edits the layer list of the map window's map and deletes layers of the open library. The
 * constructor takes the map from the context's map window; without one the methods that change the
 * map do nothing. Adding, removing and showing or hiding layers is left uncommitted here; confirm
 * and importImage reset the temporary layers first and then commit the map and the library.
 * deleteLayers stands apart: it works on the library and commits one unit of work per layer.
 */
#include "veltrane/map/LayerManager.h"

#include "forms/coords/MapView.h"
#include "mapengine/CompoundMap.h"
#include "mapengine/MapLibrary.h"
#include "mapengine/UnitOfWork.h"
#include "veltrane/coords/MapLayers.h"

namespace mapwindow {

LayerManager::LayerManager(forms::MapContext& context) : mContext(context) {
  mView = context.mapWindow();
  if (mView) mMap = &mView->layerConfigs();
}

QStringList LayerManager::mapLayers() const {
  QStringList names;
  if (!mMap) return names;
  for (int i = 0; i < mMap->count(); ++i) names << mMap->at(i)->name.trimmed();
  return names;
}

QStringList LayerManager::libraryLayers() const {
  QStringList names;
  if (!mMap || !mContext.library) return names;
  const QStringList shown = mMap->names();
  for (int i = 0; i < mContext.library->layerCount(); ++i) {
    const QString name = mContext.library->layerAt(i).name();
    if (shown.contains(name) || name == QStringLiteral("当前项目") || name == QStringLiteral("申请")) continue;
    names << name;
  }
  return names;
}

void LayerManager::addToMap(const QStringList& names) {
  if (!mMap) return;
  for (const QString& name : names) mMap->create(name);
}

void LayerManager::removeFromMap(const QStringList& names) {
  if (!mMap) return;
  for (const QString& name : names) mMap->remove(name);
}

// Goes through the component templates in the layer's own order and stops at the first that has a
// table. The library must be open; deleteLayers checks that before it calls.
QString LayerManager::layerTable(const QString& name) const {
  const mapengine::MapLayer layer = mContext.library->layer(name);
  for (const QString& templateName : layer.componentTemplateNames())
    if (const QString table = layer.attributeTable(templateName); !table.isEmpty()) return table;
  return layer.attributeTable();
}

QString LayerManager::deleteLayers(const QStringList& names) {
  QStringList failures;
  if (!mContext.library) return {};
  for (const QString& name : names) {
    // Looked up before deleteLayer, because the binding is read from the layer that is about to
    // go.
    const QString table = layerTable(name);
    mapengine::UnitOfWork unit(*mContext.library, nullptr, {}, QStringLiteral("删除图层") + name);
    if (const mapengine::MapOutcome deleted = mContext.library->deleteLayer(name); !deleted.ok())
      unit.fail(deleted.message);
    if (!table.isEmpty()) unit.dropTable(table);
    // A failure is noted and the loop goes on, so one refused layer does not hold back the others.
    if (const mapengine::WorkOutcome outcome = unit.commit(); !outcome.ok())
      failures << name + QStringLiteral("：") + outcome.failure;
  }
  return failures.join(u'\n');
}

QString LayerManager::GetFileBaseName(const QString& path) {
  QString base = path.trimmed();
  base.chop(4);
  // The later separator wins, so mixed paths work: "D:\a/s1.tif" is cut to "D:\a/s1", the
  // separators lie at 2 and 4, and "s1" is left. With no separator both are -1 and the whole base
  // is returned.
  const qsizetype slash = std::max(base.lastIndexOf(u'\\'), base.lastIndexOf(u'/'));
  return base.mid(slash + 1);
}

bool LayerManager::importImage(const QString& path) {
  if (!mMap || !mMap->addImageLayer(GetFileBaseName(path) + QStringLiteral("_Image"), path)) return false;
  casecoords::Reset_TempMaplayers(mContext);
  mMap->commit();
  mContext.library->commit();
  return true;
}

bool LayerManager::isImageLayer(const QString& name) const {
  const std::optional<mapengine::LayerConfig> config = mMap ? mMap->config(name) : std::nullopt;
  return config && config->image;
}

void LayerManager::setVectorLayersVisible(bool visible) {
  if (!mMap) return;
  for (int i = 0; i < mMap->count(); ++i)
    if (const auto config = mMap->at(i); config && !config->image) mMap->setVisible(config->name, visible);
}

void LayerManager::confirm() {
  if (!mMap) return;
  // Also brings back the vector layers that setVectorLayersVisible(false) has hidden.
  for (int i = 0; i < mMap->count(); ++i) mMap->setVisible(mMap->at(i)->name, true);
  casecoords::Reset_TempMaplayers(mContext);
  mMap->commit();
  if (mContext.library) mContext.library->commit();
}

void LayerManager::refresh() {
  if (mView) mView->refresh();
}

}  // namespace mapwindow
