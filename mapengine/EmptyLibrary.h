#pragma once
// What a new, empty map library holds (MapLibrary::createEmpty), with the names of the layers and
// compound maps that the programs expect to find in it (LibraryNames.h). It puts them in through
// MapLibrary, so it lies above it, as the stores' making of a new library does (each store's
// makeEmpty); the stores' own sources include only LibraryNames.h.

#include "mapengine/LibraryNames.h"
#include "mapengine/MapTypes.h"

#include <QString>

namespace mapengine {
class MapLibrary;
}

namespace mapengine::EmptyLibrary {

/// Gives a library just made, open and without layers, the layers, layer templates and compound maps
/// of MapLibrary::createEmpty, in one write; false when the library refused it.
bool fill(MapLibrary& library);

}  // namespace mapengine::EmptyLibrary
