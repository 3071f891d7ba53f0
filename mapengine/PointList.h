#pragma once
// A list of points as the callers build figures with it: add, clear, count, item by index from 0,
// and the measures of the path or polygon it describes. Coordinates are degrees or Gauss plane
// metres; the measures take the kind explicitly.

#include "mapengine/MapTypes.h"

#include <vector>

namespace mapengine {

class PointList {
 public:
  PointList() = default;
  PointList(std::initializer_list<MapPoint> points) : mPoints(points) {}
  explicit PointList(std::vector<MapPoint> points) : mPoints(std::move(points)) {}

  void add(double x, double y) { mPoints.push_back({x, y}); }
  void add(const MapPoint& point) { mPoints.push_back(point); }
  void clear() { mPoints.clear(); }
  int count() const { return int(mPoints.size()); }
  /// The point at an index from 0; (0, 0) out of range.
  MapPoint item(int index) const;
  const std::vector<MapPoint>& points() const { return mPoints; }

  /// Length in metres of the path through the points (geodesic for degrees, planar for the plane).
  double length(ProjType kind) const;
  /// Area in m² of the polygon the points enclose (closed implicitly).
  double area(ProjType kind) const;
  /// True when the points make a line: at least two distinct finite points.
  bool isValidLine() const;
  /// True when the points make a polygon: three distinct corners, no self-intersection.
  bool isValidPolygon() const;

 private:
  std::vector<MapPoint> mPoints;
};

}  // namespace mapengine
