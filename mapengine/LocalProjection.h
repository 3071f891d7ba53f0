#pragma once
// A transverse Mercator plane about a meridian near a geographic figure (Krassovsky 1940, scale 1),
// in which the engine measures distances and draws buffers in metres. Within a few hundred
// kilometres of its meridian its scale error stays below 0.1 %.

#include "mapengine/MapTypes.h"

#include <proj.h>

namespace mapengine {

class LocalProjection {
 public:
  /// A plane about the meridian nearest the given longitude (degrees) on a 0.1-degree step.
  explicit LocalProjection(double centreLongitude);

  bool isValid() const { return mPj != nullptr; }
  /// The plane's meridian (degrees).
  double meridian() const { return mMeridian; }
  /// Degrees (x longitude, y latitude) to metres (x east, y north); (NaN, NaN) when PROJ fails.
  MapPoint toMetres(const MapPoint& degrees) const;
  /// Metres back to degrees.
  MapPoint toDegrees(const MapPoint& metres) const;
  Figure toMetres(const Figure& figure) const;
  Figure toDegrees(const Figure& figure) const;

 private:
  Figure transformed(const Figure& figure, bool forward) const;
  double mMeridian = 0;
  PJ* mPj = nullptr;  // owned by the per-thread cache
};

}  // namespace mapengine
