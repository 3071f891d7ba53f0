/*
 * Converts lists of points between degrees and three widths of Gauss zones, one text line per
 * point. The kind names from kinds() are turned into zone widths, and those steer both the range
 * check and the choice of projection. convert() parses each line, checks the raw values against
 * the source kind, unpacks degrees, calls Convert_Point and formats the result. The first line
 * that does not fit ends the run, and the results gathered before it are dropped.
 */
#include "veltrane/coords/CoordConversion.h"

#include "common/core/coords/PackedDegrees.h"
#include "common/core/helpers/TextHelpers.h"
#include "common/core/runtime/VbFormat.h"
#include "common/core/runtime/VbNumbers.h"
#include "common/core/text/TextFile.h"

namespace CoordConversion {

namespace {

// Lines beyond this number are cut off on reading, without a message.
constexpr int kMaxFileLines = 201;
const QString kMismatch = QStringLiteral("输入数据与转换格式不符!");

// The zone width of a plane kind; 0 for the geographic kind, -1 for an unknown text.
double widthOf(const QString& kind) {
  // The case numbers are positions in kinds(), so changing the order there changes the widths
  // here.
  switch (kinds().indexOf(kind)) {
    case 0:
      return 0;
    case 1:
      return 6;
    case 2:
      return 3;
    case 3:
      return 1.5;
    default:
      return -1;
  }
}

// Exact comparison is sound because widths come straight from the literals in widthOf. The limits
// are exclusive: a y of 24000000 fits neither the 6-degree nor the 3-degree kind, and a width of
// -1 fits nothing.
bool fitsSourceKind(double x, double y, double width) {
  if (width == 0) return y < 90 && x < 360;
  if (width == 1.5) return y > 48000000;
  if (width == 3) return y > 24000000 && y < 48000000;
  if (width == 6) return y > 11000000 && y < 24000000;
  return false;
}

struct PointLine {
  QString prefix;  // "number," or empty
  double x = 0;
  double y = 0;
};

// Splits a line of the shape the first line set (with or without a number); nullopt when it has
// another shape or a value that is not numeric.
std::optional<PointLine> parseLine(const QString& line, bool numbered) {
  // A trailing comma adds an empty field, so "1,114.3,39.5," has four and is refused.
  const QStringList fields = line.split(u',');
  if (fields.size() != (numbered ? 3 : 2)) return std::nullopt;
  const std::optional<double> x = vb::cDbl(fields[numbered ? 1 : 0]);
  const std::optional<double> y = vb::cDbl(fields[numbered ? 2 : 1]);
  if (!x || !y) return std::nullopt;
  return PointLine{numbered ? fields[0] + u',' : QString(), *x, *y};
}

// Packed degrees (a value below 1000) to decimal degrees.
double degreesOf(double value) {
  // The fixed six decimals keep minutes and seconds at their places: 114.3 becomes "114.300000",
  // which is 114°30′.
  return value < 1000 ? coords::DmsStr_To_Degree(vb::format(value, u"0.000000")) : value;
}

QString resultLine(const QString& prefix, const forms::CoordPoint& point) {
  // Small values are taken as degrees and written packed, so 114.5125 comes out as 114.3045.
  // Passing through a number drops trailing zeros, whereas plane values keep two decimals.
  if (point.x < 10000 && point.y < 1000)
    return prefix + vb::cStr(vb::val(coords::Degree_To_DmsStr(point.x))) + u',' +
           vb::cStr(vb::val(coords::Degree_To_DmsStr(point.y)));
  return prefix + vb::format(point.x, u"####.00") + u',' + vb::format(point.y, u"####.00");
}

Outcome mismatch(int lineNumber, const QString& line) {
  return {false, {}, kMismatch + QStringLiteral("\n第%1行：%2").arg(lineNumber).arg(line), lineNumber};
}

}  // namespace

const QStringList& kinds() {
  static const QStringList list{QStringLiteral("经纬度坐标"), QStringLiteral("6度带坐标"), QStringLiteral("3度带坐标"),
                                QStringLiteral("1.5度带坐标")};
  return list;
}

// An unknown source kind gives nullopt, not an empty list.
std::optional<QStringList> targetKindsFor(const QString& sourceKind) {
  if (!kinds().contains(sourceKind)) return std::nullopt;
  QStringList targets = kinds();
  targets.removeOne(sourceKind);
  return targets;
}

// Expects decimal degrees, not packed ones. Two plane kinds are converted by way of longitude and
// latitude, and unknown or equal kinds return a default point.
forms::CoordPoint Convert_Point(double x, double y, const QString& sourceKind, const QString& targetKind) {
  const double from = widthOf(sourceKind);
  const double to = widthOf(targetKind);
  if (from < 0 || to < 0 || from == to) return {};
  if (from == 0) return forms::Trans_LB_To_XY(x, y, to);
  const forms::CoordPoint lb = forms::Trans_XY_To_LB(from, x, y);
  if (to == 0) return lb;
  return forms::Trans_LB_To_XY(lb.x, lb.y, to);
}

Outcome convert(const QString& sourceText, const QString& sourceKind, const QString& targetKind) {
  const QString source = strings::TrimBlanks(sourceKind);
  const QString target = strings::TrimBlanks(targetKind);
  const double width = widthOf(source);
  const QStringList lines = sourceText.split(u'\n');
  Outcome outcome{true, {}, {}, 0};
  std::optional<bool> numbered;  // decided by the first line that holds a point
  for (int i = 0; i < lines.size(); ++i) {
    QString line = lines[i];
    if (line.endsWith(u'\r')) line.chop(1);
    // Blank lines are skipped but still counted, so a reported line number matches the text as
    // entered.
    if (strings::TrimBlanks(line).isEmpty()) continue;
    // Two commas mean number, x and y. Later lines must have the same shape, so numbered and
    // unnumbered points cannot be mixed.
    if (!numbered) numbered = line.count(u',') == 2;
    const std::optional<PointLine> point = parseLine(line, *numbered);
    // The check needs the values as typed, before packed degrees are converted. An unknown source
    // kind also ends here, at the first point.
    if (!point || !fitsSourceKind(point->x, point->y, width)) return mismatch(i + 1, line);
    const forms::CoordPoint converted = Convert_Point(degreesOf(point->x), degreesOf(point->y), source, target);
    if (!converted.isConverted()) return mismatch(i + 1, line);
    outcome.lines.append(resultLine(point->prefix, converted));
  }
  return outcome;
}

std::optional<QStringList> readFile(const QString& path) {
  const TextFile::ReadResult read = TextFile::readLines(path);
  // nullopt stands for a failed read; an empty file is not an error.
  if (!read.result.ok()) return std::nullopt;
  return read.lines.mid(0, kMaxFileLines);
}

QString saveFile(const QString& path, const QString& resultText) {
  QString text = resultText;
  // Carriage returns are removed because the text is split at line feeds, and they would otherwise
  // stay at the ends of the lines.
  text.remove(u'\r');
  const TextFile::Result result = TextFile::writeLines(path, text.split(u'\n'));
  if (result.ok()) return {};
  // Text that the file's encoding cannot hold keeps its own message; other failures are reported
  // as a file that cannot be opened.
  return result.status == TextFile::Status::Unencodable ? result.message : QStringLiteral("文件无法打开！");
}

}  // namespace CoordConversion
