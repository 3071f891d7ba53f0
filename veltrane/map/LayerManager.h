#pragma once
// What the layer manager does to the open map library and the map window's map, without widgets:
// the two lists (library layers not in the map, the map's layers), adding and removing layers of the
// map, deleting library layers with their attribute table, importing a raster image as an image
// layer, and the visibility of the vector layers while an image is placed.

#include "forms/coords/MapContext.h"

#include <QString>
#include <QStringList>

namespace forms {
class MapView;
}  // namespace forms

namespace mapengine {
class CompoundMap;
}

namespace mapwindow {

class LayerManager {
 public:
  /// Works on the context's library and on the map of its map window (loaded hidden when needed).
  explicit LayerManager(forms::MapContext& context);

  /// False when there is no map window's map to work on.
  bool isUsable() const { return mMap != nullptr; }
  mapengine::CompoundMap* map() const { return mMap; }

  /// InitMaplayers: the names of the map's layer configurations, trimmed, in drawing order.
  QStringList mapLayers() const;
  /// SelMaplayers: the library layers (library order) that the map does not show, other than the
  /// reserved 当前项目 and 申请.
  QStringList libraryLayers() const;

  /// Adds the layers to the map (>>) or removes them (<<), in order; nothing is committed.
  void addToMap(const QStringList& names);
  void removeFromMap(const QStringList& names);

  /// The table a library layer's rows lie in: the first bound to one of its component templates,
  /// else its own; empty when it has none.
  QString layerTable(const QString& name) const;
  /// 删除: each layer leaves the library together with its table, in one unit of work per layer, so
  /// that a layer never goes without its table or the other way round. Returns the failures, one
  /// line per layer left in place; empty when every layer went.
  QString deleteLayers(const QStringList& names);

  /// GetFileBaseName: the path trimmed, its last four characters dropped, then what follows the last
  /// "\" or "/" ("D:\图件\sheet1.tif" gives "sheet1").
  static QString GetFileBaseName(const QString& path);
  /// 转入图象: adds the file as the image layer "<base name>_Image" at the top of the map, resets the
  /// temporary layers and commits; false (nothing added) when the file is no readable image.
  bool importImage(const QString& path);
  bool isImageLayer(const QString& name) const;
  /// Shows or hides every layer that is not an image layer (image layers keep their visibility).
  void setVectorLayersVisible(bool visible);
  /// 确定: every layer visible, the temporary layers reset, the map and the library committed.
  void confirm();
  /// Redraws the map window after its layers changed.
  void refresh();

 private:
  forms::MapContext& mContext;
  forms::MapView* mView = nullptr;
  mapengine::CompoundMap* mMap = nullptr;
};

}  // namespace mapwindow
