/*
 * Builds figures and works out their boxes, vertex lists and flat form, and turns failure flags
 * into text. Boxes grow point by point from an empty one. An area made from a ring is closed
 * before it is stored, so the vertex list and the flat form carry the repeated corner too.
 */
#include "mapengine/MapTypes.h"

#include <algorithm>

namespace mapengine {

void MapRect::include(const MapPoint& point) {
  // The zeros of an empty rectangle are no real corner: without this branch a first point (5, 7)
  // would give a box reaching back to 0, 0.
  if (empty) {
    minX = maxX = point.x;
    minY = maxY = point.y;
    empty = false;
    return;
  }
  minX = std::min(minX, point.x);
  maxX = std::max(maxX, point.x);
  minY = std::min(minY, point.y);
  maxY = std::max(maxY, point.y);
}

void MapRect::include(const MapRect& other) {
  // An empty rectangle would otherwise pull the point 0, 0 into this one.
  if (other.empty) return;
  include(MapPoint{other.minX, other.minY});
  include(MapPoint{other.maxX, other.maxY});
}

bool MapRect::intersects(const MapRect& other) const {
  if (empty || other.empty) return false;
  // Closed comparison: x ranges 0 to 2 and 2 to 5 meet at 2 and count.
  return minX <= other.maxX && other.minX <= maxX && minY <= other.maxY && other.minY <= maxY;
}

QString describe(MapError error) {
  switch (error) {
    case MapError::None:
      return {};
    case MapError::NotOpen:
      return QStringLiteral("图库未打开");
    case MapError::FileMissing:
      return QStringLiteral("图库文件不存在");
    case MapError::FileLocked:
      return QStringLiteral("图库文件已被其它程序锁定");
    case MapError::ReadOnly:
      return QStringLiteral("图库文件不能写入");
    case MapError::NotALibrary:
      return QStringLiteral("不是图库文件");
    case MapError::Damaged:
      return QStringLiteral("图库文件已损坏");
    case MapError::AlreadyExists:
      return QStringLiteral("名称已存在");
    case MapError::InvalidName:
      return QStringLiteral("名称无效");
    case MapError::NoSuchLayer:
      return QStringLiteral("图层不存在");
    case MapError::NoSuchEntity:
      return QStringLiteral("实体不存在");
    case MapError::NoSuchMap:
      return QStringLiteral("复合图不存在");
    case MapError::TooFewPoints:
      return QStringLiteral("图形点数不足");
    case MapError::SelfIntersecting:
      return QStringLiteral("多边形自相交");
    case MapError::InvalidGeometry:
      return QStringLiteral("图形数据无效");
    case MapError::WrongLayer:
      return QStringLiteral("实体不属于该图层或已组合");
    case MapError::EmptyResult:
      return QStringLiteral("结果为空");
    case MapError::StorageFailed:
      return QStringLiteral("图库写入失败");
  }
  // Reached only by a value outside the enumeration.
  return {};
}

QString describeWithReason(const MapOutcome& outcome) {
  const QString text = describe(outcome.error);
  return outcome.message.isEmpty() ? text : text + QStringLiteral("（%1）").arg(outcome.message);
}

const Ring& Figure::vertices() const {
  // Static, so the reference returned for an area without polygons stays valid after the call.
  static const Ring none;
  if (type == EntityType::Area) return polygons.empty() ? none : polygons.front().outer;
  return points;
}

MapRect Figure::bounds() const {
  MapRect rect;
  for (const MapPoint& p : points) rect.include(p);
  // Holes are skipped: one inside its outer ring cannot widen the box.
  for (const Polygon& polygon : polygons)
    for (const MapPoint& p : polygon.outer) rect.include(p);
  return rect;
}

Figure Figure::point(MapPoint p) {
  Figure figure;
  figure.type = EntityType::Point;
  figure.points = {p};
  return figure;
}

Figure Figure::line(std::vector<MapPoint> points) {
  Figure figure;
  figure.type = EntityType::Line;
  figure.points = std::move(points);
  return figure;
}

Figure Figure::area(Ring ring) {
  closeRing(ring);
  Figure figure;
  figure.type = EntityType::Area;
  figure.polygons.push_back(Polygon{std::move(ring), {}});
  return figure;
}

void FlatFigure::clear() {
  type = EntityType::None;
  points.clear();
  ringSizes.clear();
}

// An area with a 5-point outer ring and a 4-point hole gives 9 points and ring sizes 5, 4. A
// non-area figure without points still records one ring of size 0.
void FlatFigure::assign(const Figure& figure) {
  clear();
  type = figure.type;
  const auto add = [this](const Ring& ring) {
    points.insert(points.end(), ring.begin(), ring.end());
    ringSizes.push_back(int(ring.size()));
  };
  if (figure.type != EntityType::Area) return add(figure.points);
  for (const Polygon& polygon : figure.polygons) {
    add(polygon.outer);
    for (const Ring& hole : polygon.holes) add(hole);
  }
}

void closeRing(Ring& ring) {
  // An empty ring has no front to read, and a single point already equals itself, so both stay
  // unchanged; corners A, B, C become A, B, C, A.
  if (!ring.empty() && !(ring.front() == ring.back())) ring.push_back(ring.front());
}

}  // namespace mapengine
