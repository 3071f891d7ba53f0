/*
 * Turns area coordinate text into polygon figures of the map library and deletes such figures.
 * Cood_Rings reads the text, converts its points to decimal degrees, closes each block into a ring
 * and checks it, stopping at the first problem. Draw_CoodEntity writes to the library only after
 * the whole text has passed, and does so in one batch. The id it returns is what Delete_Entity
 * takes to remove the figure.
 */
#include "veltrane/coords/ProjectFigures.h"

#include "common/core/coords/AreaCoord.h"
#include "common/core/coords/PackedDegrees.h"
#include "common/core/runtime/VbNumbers.h"
#include "forms/coords/GaussZones.h"
#include "mapengine/GeometryOps.h"
#include "mapengine/MapLibrary.h"

#include <optional>

namespace casecoords {

using coords::AreaCoord;
using coords::AreaPoint;
using coords::CoordKind;
using mapengine::MapError;
using mapengine::MapPoint;

namespace {

DrawResult failed(const QString& message) {
  return {DrawStatus::Failed, 0, message};
}

QString badPointMessage(int block, int point) {
  return QStringLiteral("第%1块第%2点的坐标既不是经纬度坐标也不是平面坐标，不能生成图形！").arg(block).arg(point);
}

QString writeFailedMessage(const mapengine::MapOutcome& outcome) {
  return QStringLiteral("图形写入图库失败：%1").arg(mapengine::describeWithReason(outcome));
}

// The point in decimal degrees; nullopt when it is neither geographic nor a plane point that the
// projection takes.
std::optional<MapPoint> degreesOf(const AreaPoint& point) {
  // The kind is decided for each point by itself, so geographic and plane points may stand in the
  // same text.
  switch (AreaCoord::pointKind(point, coords::KindTest::BothValues)) {
    case CoordKind::Geographic:
      return MapPoint{coords::DmsStr_To_Degree(point.xText), coords::DmsStr_To_Degree(point.yText)};
    case CoordKind::Plane: {
      const forms::CoordPoint lb = forms::Trans_XY_To_LB_Auto(point.x, point.y);
      // A plane point outside what the projection takes ends up with the same message as a point
      // of unknown kind.
      if (!lb.isConverted()) return std::nullopt;
      // Kept in single precision (about a metre), as figures have always been stored.
      return MapPoint{vb::cSng(lb.x).value_or(0), vb::cSng(lb.y).value_or(0)};
    }
    case CoordKind::Unknown:
      break;
  }
  return std::nullopt;
}

// The message for a ring the engine would refuse; empty for a good ring.
QString ringProblem(const mapengine::Ring& ring, int block) {
  switch (mapengine::GeometryOps::checkRing(ring)) {
    case MapError::None:
      return {};
    case MapError::TooFewPoints:
      return QStringLiteral("第%1块坐标数据存在不闭合图形!").arg(block);
    case MapError::SelfIntersecting:
      return QStringLiteral("第%1块坐标构成的图形自相交，不能生成图形！").arg(block);
    default:
      return QStringLiteral("第%1块坐标数据有误，不能生成图形！").arg(block);
  }
}

}  // namespace

CoodRings Cood_Rings(const QString& areaCoord) {
  CoodRings result;
  if (!AreaCoord::hasGeometry(areaCoord)) return result;
  const AreaCoord coord = AreaCoord::read(areaCoord);
  if (coord.status() == coords::ReadStatus::NoGeometry) return result;
  // From here on there is geometry, so an early return means Refused; the status becomes Drawn
  // only after the last block has passed.
  result.status = DrawStatus::Refused;
  if (coord.status() == coords::ReadStatus::Truncated) {
    result.message = QStringLiteral("坐标数据不完整，不能生成图形！");
    return result;
  }
  for (int b = 0; b < coord.blockCount(); ++b) {
    mapengine::Ring ring;
    const auto& blockPoints = coord.blocks()[b].points;
    for (int p = 0; p < blockPoints.size(); ++p) {
      const std::optional<MapPoint> point = degreesOf(blockPoints[p]);
      if (!point) {
        result.message = badPointMessage(b + 1, p + 1);
        result.rings.clear();
        return result;
      }
      ring.push_back(*point);
    }
    // The check and the engine get closed rings: points A, B, C become A, B, C, A. An empty block
    // has no first point to repeat and goes to the check as it is.
    if (!ring.empty()) ring.push_back(ring.front());
    if (const QString problem = ringProblem(ring, b + 1); !problem.isEmpty()) {
      result.message = problem;
      // Rings of earlier blocks are dropped as well, so a refused result never carries part of a
      // figure.
      result.rings.clear();
      return result;
    }
    result.rings.push_back(std::move(ring));
  }
  result.status = DrawStatus::Drawn;
  return result;
}

DrawResult Draw_CoodEntity(mapengine::MapLibrary& library, const QString& areaCoord, const QString& layerName) {
  const CoodRings figure = Cood_Rings(areaCoord);
  if (figure.status != DrawStatus::Drawn) return {figure.status, 0, figure.message};
  mapengine::MapLayer layer = library.layer(layerName);
  if (!layer.isValid()) return failed(QStringLiteral("地理底图上缺少[%1]图层！").arg(layerName));

  // addPolygons takes the points of all rings in one list, with the sizes telling where each ring
  // ends. Blocks of 4 and 3 points give sizes 5 and 4, closing points included, and 9 points in
  // all.
  mapengine::PointList points;
  QVector<int> ringSizes;
  for (const mapengine::Ring& ring : figure.rings) {
    for (const MapPoint& point : ring) points.add(point);
    ringSizes.append(int(ring.size()));
  }

  // A return before the commit drops what the batch holds, so polygons whose compound entity is
  // refused do not stay behind.
  mapengine::MapLibrary::Batch batch(library);
  const mapengine::AddResult polygons = layer.addPolygons(points, ringSizes);
  if (!polygons.ok()) return failed(writeFailedMessage(polygons.error));
  qint64 oid = polygons.first();
  if (polygons.oids.count() > 1) {
    const mapengine::AddResult compound = layer.createCompound(polygons.oids);
    if (!compound.ok()) return failed(writeFailedMessage(compound.error));
    oid = compound.first();
  }
  if (const mapengine::MapOutcome committed = batch.commit(); !committed.ok())
    return failed(writeFailedMessage(committed));
  return {DrawStatus::Drawn, oid, {}};
}

mapengine::MapOutcome Delete_Entity(mapengine::MapLibrary& library, qint64 oid) {
  // A figure that is already gone counts as deleted, so a caller need not look it up first.
  if (!library.entity(oid).isValid()) return MapError::None;
  return library.deleteEntity(oid);
}

}  // namespace casecoords
