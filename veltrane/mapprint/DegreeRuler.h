#pragma once
// The graticule ruler of a landscape sheet on a longitude and latitude map: ticks at whole
// degrees, minutes or seconds of the extent (about five across and three up), labelled in
// degrees, minutes and seconds. Extents in degrees, decimal.

#include <QString>
#include <optional>
#include <vector>

namespace mapprint {

struct DegreeTick {
  double at = 0;    // degrees
  QString label;    // 119°36'00'' along x; the degrees "39°" along y
  QString minutes;  // the second line of a y label: 36'00''
};

struct DegreeRuler {
  double dL = 0, dB = 0;  // a fifth of the width, a third of the height, six decimals
  std::vector<DegreeTick> x, y;
};

/// The ticks of an extent; nullopt when it is too large to be degrees (a fifth of the width above 7
/// or a third of the height above 20), which the print refuses. A side less than five seconds
/// across (three up) gets no ticks; so does a side whose corners are given the wrong way round.
std::optional<DegreeRuler> degreeRuler(double L0, double B0, double L1, double B1);

/// The ticks from one edge to the other at a step chosen from d (a fifth or third of the side).
std::vector<DegreeTick> degreeTicks(double from, double to, double d, bool latitude);

}  // namespace mapprint
