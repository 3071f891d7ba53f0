#pragma once
// What the map window's tool dialogs (the typed-coordinates query, the locate window) use of the map
// window: its state, its canvas and compound map, the spatial queries and the result list. frmMap
// implements it; the dialogs hold the window only through it.

#include "forms/coords/MapView.h"
#include "veltrane/map/MapQueryContext.h"

#include <QString>

namespace mapcanvas {
class MapCanvas;
}
namespace session {
struct AppState;
}

namespace mapwindow {

class MapWindowAccess : public forms::MapView {
 public:
  virtual session::AppState& state() = 0;
  virtual MapQueryContext queryContext() = 0;
  virtual mapcanvas::MapCanvas* canvas() const = 0;
  /// frmMap.oCompoundMap: the window's compound-map control.
  virtual mapengine::CompoundMap& oCompoundMap() = 0;
  /// Shows the result list with the hits of the last query.
  virtual void showResultList() = 0;
  /// Buffers a figure into a new library layer NewMaplayerName; true when it holds the polygon.
  virtual bool MakeBuffer(qint64 entityOid, const QString& NewMaplayerName, double BufferWidth) = 0;
  /// The buffer width of 选择实体 and the typed coordinates, "" when none.
  virtual QString bufferWidthText() const = 0;
  /// The query of the figures inside the buffer layer "Buffer_Poly".
  virtual void Seek_By_Buffer() = 0;
};

}  // namespace mapwindow
