/*
 * Turns eight typed texts into four longitude and latitude points and then into the lines of one
 * closed figure. inputMessage is a quick test on the raw numbers, while write relies on
 * convertedPoints, which tests the converted values again before the file is opened.
 */
#include "veltrane/gisexport/ControlPointsLine.h"

#include "common/core/coords/PackedDegrees.h"
#include "common/core/runtime/VbNumbers.h"
#include "common/core/text/TextFile.h"
#include "veltrane/gisexport/ExportCoords.h"

namespace gisexport {

QString ControlPointsLine::inputMessage(InputKind kind, const PointTexts& texts) {
  for (int p = 0; p < 4; ++p) {
    const double first = vb::val(texts[size_t(2 * p)]);
    if (kind == InputKind::Plane) {
      // Written as a negated comparison so that a value that is no number is refused as well.
      if (!(first > 0)) return QStringLiteral("请检查输入坐标是否正确！");
      continue;
    }
    const double second = vb::val(texts[size_t(2 * p + 1)]);
    if (!inExportRange({first, second})) return QStringLiteral("请检查输入坐标格式或值是否正确！");
  }
  return {};
}

std::optional<std::array<QPointF, 4>> ControlPointsLine::convertedPoints(InputKind kind, const PointTexts& texts) {
  std::array<QPointF, 4> points;
  for (size_t p = 0; p < 4; ++p) {
    QPointF point(coords::DmsStr_To_Degree(texts[2 * p]), coords::DmsStr_To_Degree(texts[2 * p + 1]));
    // Plane input replaces the packed-degree reading made above; the range test then applies to
    // either result.
    if (kind == InputKind::Plane) point = exportVertex(texts[2 * p], texts[2 * p + 1]);
    if (!inExportRange(point)) return std::nullopt;
    points[p] = point;
  }
  return points;
}

QStringList ControlPointsLine::lines(const std::array<QPointF, 4>& points) {
  // The closing 5 is the number of points that follow: the four typed and the first one repeated.
  QStringList out{QStringLiteral("WMAP9021"), QStringLiteral("2"),
                  QStringLiteral("1,0,1,0.050000,10.000000,10.000000,0,0,0"), QStringLiteral("5")};
  for (const QPointF& point : points) out << mapGisPoint(point);
  // Repeating the first point closes the line, so it must agree with the count above.
  out << mapGisPoint(points[0]) << QStringLiteral("1,0") << QString() << QString() << QString();
  return out;
}

ControlPointsLine::Status ControlPointsLine::write(const QString& path, InputKind kind, const PointTexts& texts) {
  const std::optional<std::array<QPointF, 4>> points = convertedPoints(kind, texts);
  if (!points) return Status::OutOfRange;
  return TextFile::writeLines(path, lines(*points)).ok() ? Status::Ok : Status::WriteFailed;
}

}  // namespace gisexport
