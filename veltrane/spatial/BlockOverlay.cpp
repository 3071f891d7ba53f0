/*
 * Turns coordinate strings into geometry figures and compares them in pairs. BlockFigure::of
 * parses and converts one block; both public tests first go through figuresMeet, which rejects
 * distant pairs by their boxes before the costlier prepared test. Geometry stays in degrees until
 * Get_Overlap_Region converts the vertices of the shared part to plane coordinates for the text
 * and the area.
 */
#include "veltrane/spatial/BlockOverlay.h"

#include "common/core/runtime/VbFormat.h"
#include "forms/coords/GaussZones.h"
#include "mapengine/GeometryOps.h"
#include "mapengine/Measure.h"
#include "veltrane/coords/ProjectFigures.h"

namespace spatial {

using mapengine::geosContext;

// Only the first ring is used, and it is moved out of the parse result. The bounds come from the
// same figure as the geometry, so the box test and the exact test agree.
std::optional<BlockFigure> BlockFigure::of(const QString& block) {
  casecoords::CoodRings rings = casecoords::Cood_Rings(block);
  if (rings.status != casecoords::DrawStatus::Drawn || rings.rings.empty()) return std::nullopt;
  const mapengine::Figure figure = mapengine::Figure::area(std::move(rings.rings.front()));
  BlockFigure out;
  out.mGeometry = mapengine::GeometryOps::toGeos(figure);
  if (!out.mGeometry) return std::nullopt;
  out.mBounds = figure.bounds();
  return out;
}

// The prepared form refers to mGeometry and does not own it. Being declared after it, mPrepared is
// also destroyed first.
const GEOSPreparedGeometry* BlockFigure::prepared() const {
  if (!mPrepared) mPrepared.reset(GEOSPrepare_r(geosContext(), mGeometry.get()));
  return mPrepared.get();
}

namespace {

// Boxes that share just an edge count as meeting, since the comparisons include equality; an empty
// box meets nothing.
bool boundsMeet(const mapengine::MapRect& a, const mapengine::MapRect& b) {
  return !a.empty && !b.empty && a.minX <= b.maxX && b.minX <= a.maxX && a.minY <= b.maxY && b.minY <= a.maxY;
}

// Whether two blocks meet: their boxes first, then the first block's prepared figure.
bool figuresMeet(const BlockFigure& a, const BlockFigure& b) {
  if (!boundsMeet(a.bounds(), b.bounds())) return false;
  const GEOSPreparedGeometry* prepared = a.prepared();
  // GEOS answers 1 for true, 0 for false and 2 for an error, so an error counts as not meeting.
  return prepared && GEOSPreparedIntersects_r(geosContext(), prepared, b.geometry()) == 1;
}

}  // namespace

bool Check_LayerOverlay(const BlockFigure& caseBlock, const BlockFigure& rowBlock) {
  if (!figuresMeet(caseBlock, rowBlock)) return false;
  // Interiors that meet share an area; touching blocks meet only along their boundaries.
  return GEOSRelatePattern_r(geosContext(), caseBlock.geometry(), rowBlock.geometry(), "T********") == 1;
}

// The result has three stages: not met leaves the defaults, met without a shared polygon keeps
// area -1 and an empty region, and otherwise both are filled.
OverlapRegion Get_Overlap_Region(const BlockFigure& caseBlock, const BlockFigure& rowBlock, double zoneWidth) {
  OverlapRegion out;
  if (!figuresMeet(caseBlock, rowBlock)) return out;
  out.met = true;
  const mapengine::GeosGeometryPtr shared =
      mapengine::GeometryOps::intersection(caseBlock.geometry(), rowBlock.geometry());
  if (!shared) return out;
  const std::vector<mapengine::Figure> polygons = mapengine::GeometryOps::polygonsOf(shared.get());
  if (polygons.empty()) return out;
  // One triangle gives "1,3,1,X1,Y1,2,X2,Y2,3,X3,Y3," followed by ",,,,".
  QString text = QString::number(polygons.size()) + QLatin1Char(',');
  double area = 0;
  for (const mapengine::Figure& polygon : polygons) {
    const mapengine::Ring& ring = polygon.polygons.front().outer;
    const int n = int(ring.size()) - 1;  // the closing vertex repeats the first
    text += QString::number(n) + QLatin1Char(',');
    mapengine::Ring plane;
    for (int i = 0; i < n; ++i) {
      const forms::CoordPoint xy = forms::Trans_LB_To_XY(ring[i].x, ring[i].y, zoneWidth);
      plane.push_back({xy.x, xy.y});
      text += QString::number(i + 1) + QLatin1Char(',') + vb::generalNumber(xy.x) + QLatin1Char(',') +
              vb::generalNumber(xy.y) + QLatin1Char(',');
    }
    text += QStringLiteral(",,,,");
    area += mapengine::Measure::ringArea(plane, mapengine::ProjType::GaussPlane);
  }
  out.area = area;
  out.region = text;
  return out;
}

}  // namespace spatial
