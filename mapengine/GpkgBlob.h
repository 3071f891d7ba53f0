#pragma once
// The figure held in a GeoPackage geometry blob (the standard's header, then WKB), read without a
// round trip through OGR objects.

#include "mapengine/MapTypes.h"

namespace mapengine::GpkgBlob {

/// The figure of a blob; an empty figure for an empty, damaged or unknown geometry (curves and the
/// like go through OGR).
Figure toFigure(const unsigned char* data, int size);

}  // namespace mapengine::GpkgBlob
