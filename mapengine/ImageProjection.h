#pragma once
// The projection object of an image layer: the engine's projection code, the three geographic
// points (degrees) that place it and the scale of the scanned map. It names the plane in which an
// image is taken to be a flat map: the georeferencing maps the image's pixels onto that plane and
// warps it to longitude and latitude. Code 0 is no projection: map coordinates as they stand.
//
// The plane of each code (Krassovsky 1940, metres), about the mean of the three points:
//   1 automatic (transverse Mercator), 1000 Mercator, 1001 equidistant cylindrical, 1002
//   equal-area cylindrical; 2000 conformal, 2001 equidistant, 2002 equal-area conic between the
//   southern and northern point; 3000 stereographic, 3001 azimuthal equidistant, 3002 azimuthal
//   equal-area, 3003 gnomonic, 3004 orthographic, 3005 oblique stereographic (double projection),
//   3006 Bonne, 3007 Eckert IV, 3008 Hammer-Aitoff, 3009 Mollweide, 3010 Sanson (sinusoidal),
//   3011 space oblique Mercator of the satellite path nearest the points; 4000 Gauss-Krüger in its
//   6-degree zone, 4001 the same (no other variant is known for that entry), 4002 UTM.

#include "mapengine/MapTypes.h"

#include <QJsonObject>
#include <QString>
#include <array>
#include <optional>

namespace mapengine {

class ImageProjection {
 public:
  /// No projection (code 0), set up: map coordinates are taken as they stand.
  static ImageProjection plane();

  /// Sets up the projection of a code about three points (x longitude, y latitude) for a map of
  /// the scale. False, leaving it not set up, for an unknown code, a scale below 1, or points that
  /// the projection cannot take.
  bool setup(int code, const std::array<MapPoint, 3>& points, qint32 scale);

  bool isValid() const { return mValid; }
  int code() const { return mCode; }
  qint32 scale() const { return mScale; }
  const std::array<MapPoint, 3>& points() const { return mPoints; }
  bool isPlane() const { return mCode == 0; }
  /// The PROJ definition of the plane; empty for code 0 or when not set up.
  QString definition() const;
  /// Longitude and latitude to the plane in metres; as they stand under code 0; nullopt when the
  /// point has no place in the plane.
  std::optional<MapPoint> toPlane(const MapPoint& degrees) const;
  /// The plane back to longitude and latitude.
  std::optional<MapPoint> toDegrees(const MapPoint& plane) const;

  QJsonObject toJson() const;
  static ImageProjection fromJson(const QJsonObject& json);
  friend bool operator==(const ImageProjection&, const ImageProjection&) = default;

 private:
  std::optional<MapPoint> transform(const MapPoint& point, bool forward) const;
  bool mValid = false;
  int mCode = 0;
  std::array<MapPoint, 3> mPoints{};
  qint32 mScale = 0;
  QString mDefinition;  // PROJ definition of the plane, made when set up
};

}  // namespace mapengine
