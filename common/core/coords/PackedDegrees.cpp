#include "common/core/coords/PackedDegrees.h"

#include "common/core/runtime/VbFormat.h"
#include "common/core/runtime/VbNumbers.h"

#include <cmath>

double DmsStr_To_Degree(QStringView text) {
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
  const double e = degrees + 0.00001;
  const double d = std::floor(e);
  const double r = e - d;
  const double m = std::floor(60 * r);
  const double s = std::floor(60 * (60 * r - m));
  return vb::format(d + m / 100 + s / 10000, u"###000.0000");
}
