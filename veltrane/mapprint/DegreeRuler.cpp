/*
 * Places labelled degree marks along a map's edges. degreeRuler derives a step for each axis from
 * the corner coordinates, and degreeTicks cuts it to whole degrees, minutes or seconds and walks
 * the range.
 */
#include "veltrane/mapprint/DegreeRuler.h"

#include <cmath>

namespace mapprint {

namespace {

// Keeps a step that comes out as 0.1999999999 from being floored to 11 minutes instead of 12.
double sixDecimals(double v) {
  return std::round(v * 1e6) / 1e6;
}

QString twoDigits(long long v) {
  return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

}  // namespace

std::vector<DegreeTick> degreeTicks(double from, double to, double d, bool latitude) {
  std::vector<DegreeTick> ticks;
  // The largest unit that fits wins and the rest is dropped: 1.7 steps by 1°, 0.26 by 15 minutes,
  // 0.0101 by 36 seconds.
  const long long wholeDegrees = (long long)std::floor(d);
  const long long wholeMinutes = (long long)std::floor(60 * d);
  const long long seconds = (long long)std::floor(3600 * d);
  if (wholeMinutes == 0 && seconds <= 0) return ticks;  // a step of no seconds would never advance
  double p = std::floor(from);
  double step = 0;
  long long n = 0, baseMinute = 0;
  enum { Degrees, Minutes, Seconds } mode;
  if (wholeDegrees >= 1) {
    mode = Degrees;
    step = double(wholeDegrees);
    while (p < from) p += step;
  } else if (wholeMinutes >= 1) {
    mode = Minutes;
    step = wholeMinutes / 60.0;
    long long c = 0;
    for (; p < from; ++c) p += step;
    // The label uses n + 1, the steps taken from the whole degree: from 113.1 by 15 minutes, the
    // first mark is 113°15'00''.
    n = c - 1;
  } else {
    mode = Seconds;
    step = seconds / 3600.0;
    long long c1 = 0;
    for (; p < from; ++c1) p += 1.0 / 60;
    // Steps back to the last whole minute before from, where the seconds start: from 113.505 by 36
    // seconds, baseMinute is 30 and the first mark 113°30'36''.
    baseMinute = c1 - 1;
    p -= 1.0 / 60;
    long long c2 = 0;
    for (; p < from; ++c2) p += step;
    n = c2 - 1;
  }
  for (; p <= to; p += step, ++n) {
    long long m = 0, s = 0;
    if (mode == Minutes) {
      m = std::llround(step * 60 * double(n + 1)) % 60;
    } else if (mode == Seconds) {
      const long long q = seconds * (n + 1);
      m = baseMinute + q / 60;
      s = q % 60;
    }
    const QString degrees = QString::number((long long)std::floor(p)) + QStringLiteral("°");
    const QString minutes = twoDigits(m) + QStringLiteral("'") + twoDigits(s) + QStringLiteral("''");
    ticks.push_back(latitude ? DegreeTick{p, degrees, minutes} : DegreeTick{p, degrees + minutes, QString()});
  }
  return ticks;
}

std::optional<DegreeRuler> degreeRuler(double L0, double B0, double L1, double B1) {
  L0 = sixDecimals(L0), B0 = sixDecimals(B0), L1 = sixDecimals(L1), B1 = sixDecimals(B1);
  DegreeRuler ruler;
  ruler.dL = sixDecimals(std::abs(L0 - L1) / 5);
  ruler.dB = sixDecimals(std::abs(B0 - B1) / 3);
  // Spans over 35° of longitude or 60° of latitude get no ruler.
  if (ruler.dL > 7 || ruler.dB > 20) return std::nullopt;
  ruler.x = degreeTicks(L0, L1, ruler.dL, false);
  ruler.y = degreeTicks(B0, B1, ruler.dB, true);
  return ruler;
}

}  // namespace mapprint
