#pragma once
// Trans_XY_To_LB_Auto: Gauss-Krüger plane coordinates on the Krassovsky 1940 ellipsoid to longitude
// and latitude, with the zone system and zone read from the easting as the tool's area strings carry
// them: y above 48,000,000 1.5-degree zones (L0 = 1.5 × (n + 1)), 24,000,000 to below 48,000,000
// 3-degree zones (L0 = 3n), above 11,000,000 and below 24,000,000 6-degree zones (L0 = 6n − 3),
// n the millions of y. Any other y is reported ("错误坐标系统:") and converted with L0 = 0 from the
// unreduced y.

#include "common/core/helpers/CoordExtent.h"

#include <QString>

class QWidget;

namespace veridane {

/// x the northing in metres, y the easting in metres with the zone number in front. Both below 360:
/// degrees already, returned unchanged (x as longitude, y as latitude). In the plane case y is changed to the
/// easting relative to the central meridian (unless the zone system is unknown).
coords::LonLat Trans_XY_To_LB_Auto(double x, double& y, QWidget* parent = nullptr);

/// The central meridian in degrees of a plane y; false (L0 0) when y is in no zone system.
bool centralMeridianOf(double y, double& meridian);

}  // namespace veridane
