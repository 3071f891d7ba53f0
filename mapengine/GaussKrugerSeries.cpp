/*
 * Turns a northing and an offset from the central meridian into degrees by plain arithmetic, with
 * no state. The northing alone gives a footpoint latitude; the offset then supplies corrections in
 * arc seconds to that latitude and to the central meridian.
 */
#include "mapengine/GaussKrugerSeries.h"

#include <cmath>

namespace mapengine::GaussKrugerSeries {

namespace {

constexpr double kA = 6378245.0;              // semi-major axis, metres
constexpr double kE2 = 0.00669342162296594;   // first eccentricity squared
constexpr double kEp2 = 0.00673852541468348;  // second eccentricity squared
constexpr double kPi = 3.141592653;           // the series' own truncated value
constexpr double kRho = 206264.806247096;     // arc seconds per radian
constexpr double kArcDivisor = 6335552.717;   // metres of meridian arc per radian of β

struct Term {
  int power;
  double coefficient;  // signed
};

// Footpoint-latitude series in β, added in this order (the k = 13 term last).
constexpr Term kFootpointTerms[] = {{3, -0.0033467108148}, {5, 0.00068614287218},   {7, -7.3761003681e-05},
                                    {9, 6.15383114e-06},   {11, -5.5763469681e-07}, {15, -5.81279726e-09},
                                    {17, 6.0042761e-10},   {19, -6.321107e-11},     {21, 6.75505e-12},
                                    {23, -7.2833e-13},     {13, 5.654530509e-08}};

}  // namespace

GeoCoord inverse(double x, double y, double centralMeridian) {
  const double beta = x / kArcDivisor;
  double bf = beta;
  // The order of the table fixes the rounding of the sum, so sorting it by power can change the
  // last digits. A β of 1 gives about 0.9973 radians.
  for (const Term& term : kFootpointTerms) bf += term.coefficient * std::pow(beta, term.power);
  const double bs = bf * 3600 * 180 / kPi;

  const double s = std::sin(bf);
  const double c = std::cos(bf);
  const double t = std::tan(bf);
  const double eta = std::sqrt(kEp2) * c;
  // m and n are the ellipsoid's radii of curvature at the footpoint, along the meridian and across
  // it.
  const double w = std::sqrt(1 - kE2 * s * s);
  const double m = (1 - kE2) * kA / (w * w * w);
  const double n = kA / w;
  const double t2 = t * t;
  const double eta2 = eta * eta;

  // Only even powers of y enter the latitude and only odd ones the longitude, so points mirrored
  // across the meridian share a latitude. At y = 0 the corrections vanish and the footpoint
  // latitude stands.
  const double t1 = y * y * (-kRho * t) / (2 * m * n);
  const double tTwo =
      std::pow(y, 4) * (5 + 3 * t2 + eta2 - 9 * (t * eta) * (t * eta)) * kRho * t / (24 * m * std::pow(n, 3));
  const double t3 = std::pow(y, 6) * (61 + 90 * t2 + 45 * t2 * t2) * kRho * t / (720 * m * std::pow(n, 5));
  const double latitudeSeconds = bs + ((t1 + tTwo) - t3);

  const double l =
      kRho * y / (n * c) - std::pow(y, 3) * kRho * (1 + 2 * t2 + eta2) / (6 * std::pow(n, 3) * c) +
      std::pow(y, 5) * (5 + 28 * t2 + 24 * t2 * t2 + 6 * eta2 + 8 * t2 * eta2) * kRho / (120 * std::pow(n, 5) * c);
  return GeoCoord{(3600 * centralMeridian + l) / 3600, latitudeSeconds / 3600};
}

}  // namespace mapengine::GaussKrugerSeries
