#pragma once
// Owning handles for PROJ objects. Each thread uses its own PROJ context (projContext()).

#include <proj.h>

#include <memory>

namespace mapengine {

/// The PROJ context of the calling thread, created on first use and kept until the thread ends.
PJ_CONTEXT* projContext();

struct ProjDeleter {
  void operator()(PJ* pj) const { proj_destroy(pj); }
};
using ProjPtr = std::unique_ptr<PJ, ProjDeleter>;

struct ProjContextDeleter {
  void operator()(PJ_CONTEXT* context) const { proj_context_destroy(context); }
};
using ProjContextPtr = std::unique_ptr<PJ_CONTEXT, ProjContextDeleter>;

/// Transverse Mercator on the Krassovsky 1940 ellipsoid about the given central meridian (degrees),
/// scale 1, no false easting or northing; input radians, output metres. Kept per thread and owned
/// by the cache: the caller must not destroy it. nullptr when PROJ refuses it.
PJ* krassovskyTransverseMercator(double centralMeridian);

}  // namespace mapengine
