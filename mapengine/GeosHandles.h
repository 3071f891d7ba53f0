#pragma once
// Owning handles for GEOS objects of the reentrant C API. Every call of the engine uses the context
// of its thread (geosContext()), so the deleters need no state.

#include <geos_c.h>

#include <memory>

namespace mapengine {

/// The GEOS context of the calling thread, created on first use and kept until the thread ends.
GEOSContextHandle_t geosContext();

struct GeosGeometryDeleter {
  void operator()(GEOSGeometry* geometry) const { GEOSGeom_destroy_r(geosContext(), geometry); }
};
using GeosGeometryPtr = std::unique_ptr<GEOSGeometry, GeosGeometryDeleter>;

struct GeosPreparedDeleter {
  void operator()(const GEOSPreparedGeometry* prepared) const { GEOSPreparedGeom_destroy_r(geosContext(), prepared); }
};
using GeosPreparedPtr = std::unique_ptr<const GEOSPreparedGeometry, GeosPreparedDeleter>;

struct GeosCoordSeqDeleter {
  void operator()(GEOSCoordSequence* sequence) const { GEOSCoordSeq_destroy_r(geosContext(), sequence); }
};
using GeosCoordSeqPtr = std::unique_ptr<GEOSCoordSequence, GeosCoordSeqDeleter>;

struct GeosStrTreeDeleter {
  void operator()(GEOSSTRtree* tree) const { GEOSSTRtree_destroy_r(geosContext(), tree); }
};
using GeosStrTreePtr = std::unique_ptr<GEOSSTRtree, GeosStrTreeDeleter>;

}  // namespace mapengine
