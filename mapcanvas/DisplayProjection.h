#pragma once
// How the map canvas turns map coordinates into display coordinates, by the engine's projection
// code: 0 draws the map coordinates as they are (plane layers in metres); any other code takes
// geographic layers (degrees) through PROJ onto a plane in metres on the Krassovsky 1940 ellipsoid:
//   1    automatic: a transverse Mercator about the central meridian of the map (the Gauss form),
//        true to scale along that meridian and near it, which suits a province or a county;
//   1002 equal-area cylindrical (+proj=cea), true to scale on the parallel through the map's centre;
//   3002 azimuthal equal-area (+proj=laea) centred on the map.
// Gauss plane layers (easting with zone digits) are taken back to degrees first; figures of such a
// layer that hold degrees are taken as degrees. An unknown code
// falls back to the automatic projection.

#include "mapengine/MapTypes.h"

#include <QPointF>
#include <QString>
#include <memory>
#include <vector>

namespace mapcanvas {

class DisplayProjection {
 public:
  /// The plane display (code 0): map coordinates are display coordinates.
  DisplayProjection();
  /// A projection of the code about a geographic centre (degrees).
  DisplayProjection(int code, const mapengine::MapPoint& centre);
  ~DisplayProjection();
  DisplayProjection(const DisplayProjection&) = delete;
  DisplayProjection& operator=(const DisplayProjection&) = delete;

  int code() const { return mCode; }
  /// The geographic centre (degrees) the projection is laid out about; (0, 0) on the plane display.
  mapengine::MapPoint centre() const { return mCentre; }
  bool isPlane() const { return mCode == 0; }
  /// Identifies the projection and its centre (for caches).
  QString key() const { return mKey; }

  /// Map point (of a layer of the kind) to display coordinates; false when it cannot be projected.
  bool forward(mapengine::MapPoint& point, mapengine::ProjType kind) const;
  /// Projects points of a layer in place; points that cannot be projected become NaN. A large set
  /// (a hundred thousand points or more) goes through a grid of exactly projected points: each
  /// point within ProjectionGrid::kTolerance (metres) of its exact projection.
  void forward(std::vector<mapengine::MapPoint>& points, mapengine::ProjType kind) const;
  void forward(std::vector<QPointF>& points, mapengine::ProjType kind) const;
  /// Display coordinates back to map coordinates (degrees for a projected display).
  bool inverse(mapengine::MapPoint& point) const;
  /// A point of a layer of the kind in degrees: Gauss plane points (easting with zone digits,
  /// northing) taken back, degrees as they are. False for a plane point without zone digits, or a
  /// geographic one outside the degree ranges.
  static bool toDegrees(mapengine::MapPoint& point, mapengine::ProjType kind);
  /// Ground metres per display unit at a display point (1 on a plane display; the projection's
  /// local scale elsewhere).
  double groundPerUnit(const mapengine::MapPoint& display) const;

 private:
  struct Pj;
  template <typename Point>
  void forwardAll(std::vector<Point>& points, mapengine::ProjType kind) const;
  template <typename Point>
  bool forwardThroughGrid(std::vector<Point>& points) const;
  int mCode = 0;
  mapengine::MapPoint mCentre;
  QString mKey;
  std::unique_ptr<Pj> mPj;
};

}  // namespace mapcanvas
