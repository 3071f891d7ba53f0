#pragma once
// The figure held in a GeoPackage geometry blob (the standard's header, then WKB), read without a
// round trip through OGR objects.

#include "mapengine/MapTypes.h"

#include <cstddef>

namespace mapengine::GpkgBlob {

/// The figure of a blob; an empty figure for an empty, damaged or unknown geometry (curves and the
/// like go through OGR).
Figure toFigure(const unsigned char* data, int size);
/// The same into a figure whose lists keep their room for the next one (for a reader of many).
void toFigure(const unsigned char* data, int size, Figure& into);
/// The figure of a blob flattened, as toFigure reads it (an empty figure where toFigure gives one),
/// without building its polygons; the lists keep their room for the next one.
void toFlatFigure(const unsigned char* data, int size, FlatFigure& into);

/// The figure of plain WKB (size bytes), as toFigure reads it from a blob; an empty figure as there.
Figure fromWkb(const unsigned char* wkb, size_t size);
void fromWkb(const unsigned char* wkb, size_t size, Figure& into);

/// The box of a figure given as plain WKB (size bytes), as toFigure(...).bounds() gives it for the
/// same figure in a blob, without building it for the usual kinds; an empty box for no, damaged or
/// empty WKB.
MapRect wkbBounds(const unsigned char* wkb, size_t size);

}  // namespace mapengine::GpkgBlob
