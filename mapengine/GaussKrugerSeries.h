#pragma once
// An independent inverse Gauss-Krüger computation on the Krassovsky 1940 ellipsoid by the classic
// series (footpoint latitude from a power series of x, then the latitude and longitude corrections
// up to the sixth and fifth power of the easting). It needs no PROJ; the verification tool converts
// with it, and the tests hold the PROJ projection against it.

#include "mapengine/GaussKruger.h"

namespace mapengine {

namespace GaussKrugerSeries {

/// Plane to geographic by the series. x: northing in metres; eastingFromMeridian: metres east of the
/// central meridian (the zone digits and the 500 000 m false easting already taken off);
/// centralMeridian in degrees. The result is not rounded.
GeoCoord inverse(double x, double eastingFromMeridian, double centralMeridian);

}  // namespace GaussKrugerSeries

}  // namespace mapengine
