/*
 * Splits the number's six-decimal text by digit position and adds up the parts.
 */
#include "PackedDegrees.h"

#include "common/runtime/VbFormat.h"
#include "common/runtime/VbNumbers.h"

#include <QString>

double DmsStr_To_Degree(QStringView text) {
  const double v = vb::val(text);
  if (v >= 1000) return v;
  const QString six = vb::format(v, u".000000");
  const qsizetype dot = six.indexOf(u'.');
  const double degrees = vb::val(QStringView(six).left(dot));
  const double minutes = vb::val(QStringView(six).mid(dot + 1, 2));
  // 12.0530 becomes "12.053000": minutes "05", seconds "3000" / 100 = 30, together about 12.09167.
  const double seconds = vb::val(QStringView(six).mid(dot + 3)) / 100;
  return degrees + minutes / 60 + seconds / 3600;
}
