/*
 * Finds the figure of a district by its code and tests whether areas lie within it. The code picks
 * the layer, the layer's table gives the entity's OID, and the library gives the figure, whose
 * polygons prepare turns into prepared geometries. contains then reuses these for each area, so
 * the lookup is paid for once. The status decides whether contains tests at all.
 */
#include "veltrane/spatial/DistrictBound.h"

#include "common/core/db/Connection.h"
#include "mapengine/GeometryOps.h"
#include "mapengine/MapEntity.h"
#include "mapengine/MapLibrary.h"
#include "veltrane/coords/ProjectFigures.h"

#include <algorithm>

namespace spatial {

using mapengine::geosContext;

// The province test has to come first, because such a code also ends in "00". 530000 is a
// province, 530100 a prefecture (characters 3 to 6 are "0100") and 530102 a county.
QString districtLayerOf(qint32 code) {
  const QString text = QString::number(code);
  if (text.mid(2, 4) == u"0000") return QStringLiteral("省行政区");
  if (text.mid(4, 2) == u"00") return QStringLiteral("地区级行政区");
  return QStringLiteral("县行政区");
}

// Same order of tests as districtLayerOf: 530000 gives "53", 530100 gives "5301", 530102 stays
// whole.
QString districtPrefixOf(qint32 code) {
  const QString text = QString::number(code);
  if (text.mid(2, 4) == u"0000") return text.left(2);
  if (text.mid(4, 2) == u"00") return text.left(4);
  return text;
}

QString DistrictBound::missingText() const {
  return QStringLiteral("行政区【") + QString::number(mCode) + QStringLiteral("】图形面元未生成！");
}

DistrictBound DistrictBound::prepare(const mapengine::MapLibrary& library, db::Connection& mapDb, qint32 code) {
  DistrictBound out;
  out.mCode = code;
  if (code == 100000) {
    out.mStatus = Status::National;
    return out;
  }
  const QString layer = districtLayerOf(code);
  if (!mapDb.tableExists(layer)) {
    out.mStatus = Status::NoTable;
    return out;
  }
  // The layer name is one of three fixed names, so it can stand in the statement text; the code is
  // bound as a parameter.
  const auto found =
      mapDb.scalar(QStringLiteral("select OID from ") + layer + QStringLiteral(" where geo_code=?"), {code});
  if (!found) {
    out.mStatus = Status::ReadFailed;
    out.mRead = found.error();
    return out;
  }
  const qint64 oid = found->toLongLong();
  // An OID of 0 means no usable row, and the status keeps its initial NoFigure.
  if (oid == 0) return out;
  // Found is set before the polygons are read. If none can be converted, mPrepared stays empty and
  // contains answers false.
  out.mStatus = Status::Found;
  const mapengine::MapEntity entity = library.entity(oid);
  out.mInvalidEntity = !entity.isValid();
  for (const mapengine::Polygon& polygon : entity.figure().polygons) {
    // The outer ring of each member, as the boundary is copied polygon by polygon.
    mapengine::GeosGeometryPtr geometry = mapengine::GeometryOps::toGeos(mapengine::Figure::area(polygon.outer));
    if (!geometry) continue;
    // The prepared form points at the geometry, which must therefore be kept in mPolygons. Moving
    // the handle into the vector does not move the geometry itself.
    out.mPrepared.emplace_back(GEOSPrepare_r(geosContext(), geometry.get()));
    out.mPolygons.push_back(std::move(geometry));
  }
  return out;
}

bool DistrictBound::contains(const QString& areaCoord) const {
  if (mStatus != Status::Found) return true;
  casecoords::CoodRings rings = casecoords::Cood_Rings(areaCoord);
  if (rings.status != casecoords::DrawStatus::Drawn) return false;
  mapengine::Figure area;
  area.type = mapengine::EntityType::Area;
  for (mapengine::Ring& ring : rings.rings) area.polygons.push_back({std::move(ring), {}});
  // A polygon covers the area when it covers each of its blocks: the blocks are tested one by one,
  // without first being joined into one figure.
  const std::vector<mapengine::GeosGeometryPtr> parts = mapengine::GeometryOps::partsOf(area);
  // all_of is true for an empty range, so without this line an area with no parts would pass.
  if (parts.empty()) return false;
  for (const mapengine::GeosPreparedPtr& polygon : mPrepared)
    if (polygon && std::all_of(parts.begin(), parts.end(), [&](const mapengine::GeosGeometryPtr& part) {
          // Covers, unlike contains in GEOS, also accepts a part lying on the boundary. An error
          // result (2) counts as not covered.
          return GEOSPreparedCovers_r(geosContext(), polygon.get(), part.get()) == 1;
        }))
      return true;
  return false;
}

}  // namespace spatial
