#pragma once
// The engine's own way into the inner state of libraries and entities (not for callers).

#include "mapengine/LibraryState.h"
#include "mapengine/MapEntity.h"

namespace mapengine {

class MapLibrary;

struct LibraryAccess {
  /// The open library of a handle (MapLibrary::fromHandle); nullptr when none.
  static MapLibrary* library(int handle);
  /// The state of an open library; nullptr when it is closed.
  static LibraryState* state(const MapLibrary& library);
  /// The state a library holds, without opening it again after a failed reload; nullptr when closed.
  static LibraryState* heldState(const MapLibrary& library);
  /// The state of the open library of a handle; nullptr when none.
  static LibraryState* state(int handle);
  /// The same for a read: other programs' commits come in first when that is due.
  static LibraryState* readState(int handle);
  /// The same for a write: a library a write left to be opened again is opened first.
  static LibraryState* writeState(int handle);
  /// The entity of an OID as it stands in the state (invalid for an unknown OID).
  static MapEntity makeEntity(const LibraryState& state, qint64 oid);
};

}  // namespace mapengine
