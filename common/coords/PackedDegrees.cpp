/*
 * Packs decimal degrees as degrees.minutes-seconds text, so 12.5 gives 012.3000; the small addend
 * keeps whole seconds from flooring one short.
 */
#include "common/coords/PackedDegrees.h"

#include "common/runtime/VbFormat.h"

#include <cmath>

QString Degree_To_DmsStr(double degrees) {
  if (!std::isfinite(degrees)) return {};
  const double e = degrees + 0.00001;
  const double d = std::floor(e);
  const double r = e - d;
  const double m = std::floor(60 * r);
  const double s = std::floor(60 * (60 * r - m));
  return vb::format(d + m / 100 + s / 10000, u"###000.0000");
}
