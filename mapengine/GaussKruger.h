#pragma once
// The projection object: Gauss-Krüger on the Krassovsky 1940 ellipsoid (PROJ tmerc, scale 1 on the
// central meridian, false easting 500 000 m), with the zone number carried in the millions of the
// easting. Zones are 6, 3 or 1.5 degrees wide:
//   6 degrees:   zone z spans [6z - 6, 6z),         central meridian 6z - 3
//   3 degrees:   zone z spans [3z - 1.5, 3z + 1.5), central meridian 3z
//   1.5 degrees: zone z spans [1.5z - 0.75, 1.5z + 0.75), central meridian 1.5z
// Plane coordinates follow the register's order: x is the northing, y the easting
// (y = zone × 1 000 000 + 500 000 + metres east of the central meridian).

#include <optional>

namespace mapengine {

/// Plane coordinates in metres: x northing, y easting (with the zone number above the millions).
struct PlaneCoord {
  double x = 0;
  double y = 0;
};

/// Geographic coordinates in decimal degrees.
struct GeoCoord {
  double longitude = 0;
  double latitude = 0;
};

class GaussKruger {
 public:
  /// True for the zone widths the suite uses: 6, 3 and 1.5 degrees.
  static bool isZoneWidth(double zoneWidth);
  /// The zone of the given width that contains the longitude (degrees); 0 for another width or a
  /// longitude that gives no zone above 0.
  static int zoneOf(double longitude, double zoneWidth);
  /// The central meridian (degrees) of a zone of the given width; 0 for another width.
  static double centralMeridian(int zone, double zoneWidth);
  /// The width that the register gives a zone number: 6 up to 23, 3 from 24 to 47, 1.5 from 48 on.
  static double zoneWidthOfZone(int zone);

  /// Chooses the zone of the given width that contains the longitude. False, leaving the object
  /// unconfigured, for a width other than 6, 3 or 1.5 or a longitude that gives no zone.
  bool configure(double longitudeInZone, double zoneWidth);

  bool isConfigured() const { return mZone > 0; }
  int zone() const { return mZone; }
  double zoneWidth() const { return mZoneWidth; }
  double centralMeridian() const { return mCentralMeridian; }

  /// Geographic to plane in the configured zone; nullopt when unconfigured or for a point PROJ
  /// cannot project (not finite, or far outside the zone).
  std::optional<PlaneCoord> forward(const GeoCoord& point) const;
  /// Plane to geographic in the configured zone. The easting may carry zone digits above the
  /// millions or none (below 1 000 000); the digits are not read: the configured zone decides.
  std::optional<GeoCoord> inverse(const PlaneCoord& point) const;

 private:
  int mZone = 0;
  double mZoneWidth = 0;
  double mCentralMeridian = 0;
};

}  // namespace mapengine
