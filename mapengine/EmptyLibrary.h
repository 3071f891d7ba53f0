#pragma once
// The making of a new, empty map library (MapLibrary::createEmpty), with the names of the layers and
// compound maps that the programs expect to find in it (LibraryNames.h). It builds the library through
// MapLibrary, so it lies above it (LibraryMaking.cpp defines MapLibrary's making of libraries); the
// stores include only LibraryNames.h.

#include "mapengine/LibraryNames.h"
#include "mapengine/MapTypes.h"

#include <QString>

namespace mapengine::EmptyLibrary {

/// See MapLibrary::createEmpty.
MapError create(const QString& path);

}  // namespace mapengine::EmptyLibrary
