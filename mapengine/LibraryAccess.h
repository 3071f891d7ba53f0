#pragma once
// The engine's own way into the inner state of libraries, layers and entities (not for callers).

#include "mapengine/LibraryState.h"
#include "mapengine/MapEntity.h"
#include "mapengine/MapLayer.h"

namespace mapengine {

class MapLibrary;

struct LibraryAccess {
  /// The state of an open library; nullptr when it is closed.
  static LibraryState* state(const MapLibrary& library);
  /// The state of the open library of a handle; nullptr when none.
  static LibraryState* state(int handle);
  /// The entity of an OID as it stands in the state (invalid for an unknown OID).
  static MapEntity makeEntity(const LibraryState& state, qint64 oid);
  /// A layer handle for a record of the state.
  static MapLayer makeLayer(const LibraryState& state, qint64 layerId) { return MapLayer(state.handle, layerId); }
  /// The record behind a layer handle; nullptr when the layer or its library is gone.
  static LayerRecord* record(const MapLayer& layer) { return layer.record(); }
};

}  // namespace mapengine
