/*
 * Computes the net area of an area string by turning its blocks into polygons and measuring their
 * union. Get_Cood_Area refuses incomplete input, brings the points into one zone, and sorts the
 * blocks into a counted and a cut-out set. netArea then merges each set, so that overlapping
 * ground counts once, and subtracts the part of the cut-outs that lies inside the counted ground.
 * The projection kind is decided once and has to be the same for building the rings and for
 * measuring them.
 */
#include "veltrane/coords/AreaComputation.h"

#include "common/core/coords/AreaCoord.h"
#include "common/core/coords/PackedDegrees.h"
#include "common/core/runtime/VbNumbers.h"
#include "common/core/ui/MessageService.h"
#include "mapengine/GeometryOps.h"
#include "mapengine/Measure.h"

#include <vector>

namespace casecoords {

using coords::AreaBlock;
using coords::AreaCoord;
using coords::AreaPoint;
using mapengine::GeosGeometryPtr;
using mapengine::ProjType;
using mapengine::Ring;

namespace {

// The blocks of one kind (counted or cut out) as rings and as GEOS polygons.
struct BlockSet {
  // Both lists describe the same blocks; the plain rings are kept for the case where GEOS cannot
  // merge the polygons.
  std::vector<Ring> rings;
  std::vector<GeosGeometryPtr> polygons;

  void add(Ring ring) {
    // The polygon has to be built before the ring is moved away on the next line.
    polygons.push_back(mapengine::GeometryOps::toGeos(mapengine::Figure::area(ring)));
    rings.push_back(std::move(ring));
  }
  // The dissolved union of the set; nullptr when empty or when GEOS cannot build it (a ring that
  // crosses itself).
  GeosGeometryPtr united() const {
    // These are borrowed pointers; the polygons list remains the owner.
    std::vector<const GEOSGeometry*> parts;
    for (const GeosGeometryPtr& polygon : polygons) parts.push_back(polygon.get());
    return mapengine::GeometryOps::unionOf(parts);
  }
  // Ground shared by several blocks is counted once for each of them here, unlike in the union.
  double plainSum(ProjType kind) const {
    double sum = 0;
    for (const Ring& ring : rings) sum += mapengine::Measure::ringArea(ring, kind);
    return sum;
  }
};

double areaOf(const GEOSGeometry* geometry, ProjType kind) {
  return mapengine::Measure::area(mapengine::GeometryOps::fromGeos(geometry), kind);
}

// Plane points swap their axes: x 4000000, y 39500000 becomes (500000, 4000000). Dropping the two
// zone digits is valid only when all points share a zone, so the text must be unified first.
Ring ringOf(const AreaBlock& block, bool geographic) {
  Ring ring;
  for (const AreaPoint& point : block.points) {
    if (geographic)
      ring.push_back({coords::DmsStr_To_Degree(point.xText), coords::DmsStr_To_Degree(point.yText)});
    else
      ring.push_back({vb::val(QStringView(point.yText).mid(2)), point.x});  // easting without the zone digits
  }
  if (!ring.empty()) ring.push_back(ring.front());
  return ring;
}

double netArea(const BlockSet& counted, const BlockSet& cut, ProjType kind) {
  if (counted.rings.empty()) return 0;
  const GeosGeometryPtr ground = counted.united();
  const GeosGeometryPtr holes = cut.united();
  // united() gives nullptr both for an empty set and for a failure, so an empty cut set has to be
  // told apart by its rings.
  if (!ground || (!cut.rings.empty() && !holes)) {
    // GEOS refuses rings that cross themselves: fall back to the plain sums of the blocks.
    return qMax(0.0, counted.plainSum(kind) - cut.plainSum(kind));
  }
  double area = areaOf(ground.get(), kind);
  if (holes) {
    // Only the overlap is subtracted: with 100 counted and a cut-out of 30 that lies inside by 10,
    // the result is 90.
    const GeosGeometryPtr inside = mapengine::GeometryOps::intersection(ground.get(), holes.get());
    area -= inside ? areaOf(inside.get(), kind) : cut.plainSum(kind);
  }
  return qMax(0.0, area);
}

}  // namespace

double Get_Cood_Area(const QString& areaCoord, const ui::Ask& ask, forms::LayerTplKind* layerTplKind) {
  if (!AreaCoord::hasGeometry(areaCoord)) return 0;
  if (AreaCoord::read(areaCoord).status() == coords::ReadStatus::Truncated) {
    ui::answerOf(ask, {QStringLiteral("坐标数据不完整，无法计算面积！"), QString(), ui::MsgIcon::Information});
    return 0;
  }
  // An empty result ends the calculation with 0, and a single character means that the given text
  // is to be used as it is.
  QString text = forms::Unify_Cood_Zone(areaCoord, layerTplKind, ask);
  if (text.isEmpty()) return 0;
  if (text.size() == 1) text = areaCoord;

  const AreaCoord coord = AreaCoord::read(text);
  // The first point decides for all blocks.
  const bool geographic = coord.kind(coords::KindTest::FirstPointX) == coords::CoordKind::Geographic;
  BlockSet counted;
  BlockSet cut;
  for (const AreaBlock& block : coord.blocks()) {
    if (block.points.size() < 3) {
      ui::answerOf(ask, {QStringLiteral("坐标数据存在不闭合图形!"), QString(), ui::MsgIcon::Information});
      // Only this block is left out; the remaining ones still count.
      continue;
    }
    (block.isCutOut() ? cut : counted).add(ringOf(block, geographic));
  }
  return netArea(counted, cut, geographic ? ProjType::Geographic : ProjType::GaussPlane);
}

}  // namespace casecoords
