#pragma once
// The geometry of the overlap check, in memory: one block of an area coordinate string as a figure
// in decimal degrees (as it would be drawn on the map), the overlap test of two blocks and their
// overlap region on the Gauss plane.

#include "mapengine/GeosHandles.h"
#include "mapengine/MapTypes.h"

#include <QString>
#include <optional>

namespace spatial {

/// One block's figure, ready for repeated tests (the case block is tested against many rows).
class BlockFigure {
 public:
  /// The figure of a one-block string (or the first block of a longer one); nullopt when the block
  /// cannot make a figure (no coordinates, a point neither geographic nor plane, a crossing ring).
  static std::optional<BlockFigure> of(const QString& block);

  const GEOSGeometry* geometry() const { return mGeometry.get(); }
  const mapengine::MapRect& bounds() const { return mBounds; }
  /// Prepared for the repeated tests of the case block; made on first use.
  const GEOSPreparedGeometry* prepared() const;

 private:
  mapengine::GeosGeometryPtr mGeometry;
  mutable mapengine::GeosPreparedPtr mPrepared;
  mapengine::MapRect mBounds;
};

/// The overlap region of two blocks: area in m² (-1 when they share no area) and the region as an
/// area coordinate string of Gauss plane vertices: the polygon count, per polygon its vertex count,
/// the vertices "number,X,Y," and ",,,," (empty when they share no area).
struct OverlapRegion {
  double area = -1;
  QString region;
  bool met = false;  // the two figures meet (share a point), whether or not an area came out
};

/// True when the two blocks share an area of positive size (one inside the other included); blocks
/// that only touch along an edge or at a point do not overlap.
bool Check_LayerOverlay(const BlockFigure& caseBlock, const BlockFigure& rowBlock);

/// The polygons of the intersection, each vertex converted to the Gauss plane of the given zone
/// width (6, 3 or 1.5; the zone of the vertex's longitude), numbers in general form; the area is
/// measured on that plane.
OverlapRegion Get_Overlap_Region(const BlockFigure& caseBlock, const BlockFigure& rowBlock, double zoneWidth);

}  // namespace spatial
