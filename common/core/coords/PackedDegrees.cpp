/*
 * Converts between packed-degree text and decimal degrees. Reading first tries to take plain digit
 * texts apart character by character and otherwise parses, rounds and splits the number; writing
 * cuts the value into whole degrees, minutes and seconds and packs them again.
 */
#include "common/core/coords/PackedDegrees.h"

#include "common/core/runtime/VbFormat.h"
#include "common/core/runtime/VbNumbers.h"

#include <cmath>
#include <optional>

namespace coords {

namespace {

// A text of digits with at most six decimals needs no rounding: its parts are read straight from its
// characters, which gives the same numbers as the rounded six-decimal form. Anything else: nullopt.
std::optional<double> plainPacked(QStringView text) {
  qsizetype i = 0;
  double degrees = 0;
  for (; i < text.size() && text[i].isDigit() && text[i].unicode() < 128; ++i)
    degrees = degrees * 10 + (text[i].unicode() - '0');
  // An empty or signed text, or a value of 1000 and more, is left to the general path of
  // DmsStr_To_Degree.
  if (i == 0 || degrees >= 1000 || i > 6) return std::nullopt;
  int decimals[6] = {0, 0, 0, 0, 0, 0};
  if (i < text.size()) {
    if (text[i] != u'.') return std::nullopt;
    const qsizetype first = ++i;
    for (; i < text.size(); ++i) {
      if (i - first >= 6 || !(text[i] >= u'0' && text[i] <= u'9')) return std::nullopt;
      decimals[i - first] = text[i].unicode() - '0';
    }
  }
  const double minutes = decimals[0] * 10 + decimals[1];
  // "117.3025" has the decimals 3,0,2,5,0,0: 30 minutes and 2500 / 100 = 25 seconds.
  const double seconds = (decimals[2] * 1000 + decimals[3] * 100 + decimals[4] * 10 + decimals[5]) / 100.0;
  return degrees + minutes / 60 + seconds / 3600;
}

}  // namespace

double DmsStr_To_Degree(QStringView text) {
  if (const std::optional<double> plain = plainPacked(text)) return *plain;
  const double v = vb::val(text);
  if (v >= 1000) return v;
  const QString six = vb::format(v, u".000000");
  const qsizetype dot = six.indexOf(u'.');
  const double degrees = vb::val(QStringView(six).left(dot));
  const double minutes = vb::val(QStringView(six).mid(dot + 1, 2));
  const double seconds = vb::val(QStringView(six).mid(dot + 3)) / 100;
  return degrees + minutes / 60 + seconds / 3600;
}

QString Degree_To_DmsStr(double degrees) {
  if (!std::isfinite(degrees)) return {};
  // Must come before the first floor: 39.9 is stored slightly low and would otherwise split into
  // 53 minutes 59 seconds ("039.5359") instead of "039.5400".
  const double e = degrees + 0.00001;
  const double d = std::floor(e);
  const double r = e - d;
  const double m = std::floor(60 * r);
  const double s = std::floor(60 * (60 * r - m));
  return vb::format(d + m / 100 + s / 10000, u"###000.0000");
}

}  // namespace coords
