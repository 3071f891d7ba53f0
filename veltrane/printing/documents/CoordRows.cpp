/*
 * Formats the pieces of a coordinate list as text: headings, point rows, block labels and
 * elevation lines. IsPlanePoint decides for a point whether its coordinates are copied as written
 * or converted from packed degrees.
 */
#include "veltrane/printing/documents/CoordRows.h"

#include "common/core/helpers/TextHelpers.h"
#include "common/core/runtime/VbNumbers.h"

#include <cmath>

namespace documents {

bool IsPlanePoint(const coords::AreaPoint& point) {
  // No longitude or latitude exceeds 360 degrees, so a larger x must be a plane coordinate.
  return point.x > 360;
}

QString CoordHeading(bool plane) {
  return plane ? QStringLiteral("点号  X坐标  Y坐标") : QStringLiteral("点号  经度  纬度");
}

QString PackedDegreesText(double packed) {
  // Rounding to an integer first keeps binary fractions from losing a second. 108.0907 becomes
  // 1080907, which splits into 7 seconds, then 10809 into 9 minutes and 108 degrees.
  const qint64 t = qint64(vb::roundHalfEven(packed * 10000));
  const qint64 seconds = t % 100;
  const qint64 rest = (t - seconds) / 100;
  const qint64 minutes = rest % 100;
  const qint64 degrees = (rest - minutes) / 100;
  return QString::number(degrees) + QStringLiteral("°") + QString::number(minutes) + QStringLiteral("′") +
         QString::number(seconds) + QStringLiteral("″");
}

QString PointRow(const coords::AreaPoint& point) {
  const QString number = strings::TrimBlanks(point.number);
  // Plane values come from the stored text, not from the parsed number, so their decimals stay
  // unchanged.
  if (IsPlanePoint(point))
    return number + QLatin1Char(',') + strings::TrimBlanks(point.xText) + QLatin1Char(',') +
           strings::TrimBlanks(point.yText);
  return number + QLatin1Char(',') + PackedDegreesText(point.x) + QLatin1Char(',') + PackedDegreesText(point.y);
}

QString BlockLabel(const coords::AreaBlock& block) {
  return strings::TrimBlanks(block.label());
}

QString ElevationLine(const coords::AreaBlock& block) {
  return QStringLiteral("标高：从") + strings::TrimBlanks(block.upperElevation()) + QStringLiteral("米至") +
         strings::TrimBlanks(block.lowerElevation()) + QStringLiteral("米");
}

}  // namespace documents
