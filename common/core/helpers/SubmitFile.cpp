/*
 * Checks the form of a submission file and turns its coordinate lines into one comma-separated
 * string. CheckSubmitFile reads the file itself and stops at the first refusal; an empty Refusal
 * means that it passed. It looks only at how coordinate lines begin, whereas ReadCoordLines parses
 * their values from lines the caller supplies, so a file that passes the check can still be
 * refused there. The two share no state.
 */
#include "common/core/helpers/SubmitFile.h"

#include "common/core/helpers/TextHelpers.h"
#include "common/core/runtime/VbNumbers.h"
#include "common/core/text/TextFile.h"

namespace files {

namespace {

const QString kCountKey = QStringLiteral("矿区范围拐点坐标与标高的总行数");
const QString kBlockEnd = QStringLiteral("标高");

ui::Refusal refuseFile(const QString& text) {
  return ui::Message{text, QString(), ui::MsgIcon::Warning};
}

ui::Refusable<QString> refuseCoordinates() {
  return {{}, ui::Message{QStringLiteral("坐标数据格式错!"), QStringLiteral("提示"), ui::MsgIcon::Warning}};
}

// Checks the N lines after the count line at index `countLine`.
ui::Refusal checkCoordinateLines(const QStringList& lines, qsizetype countLine, const QString& value) {
  if (!vb::isNumeric(value)) return refuseFile(QStringLiteral("有非法数据存在!"));
  // A count without a 16-bit value is refused like a negative one; 0 passes, as the loop below
  // then checks no line.
  const std::optional<qint16> count = vb::cInt(vb::val(value));
  if (!count || *count < 0) return refuseFile(QStringLiteral("有非法数据存在!"));
  // With the count line at index 2 and a count of 3, indexes 3 to 5 are checked.
  for (qsizetype i = countLine + 1; i <= countLine + *count; ++i) {
    if (i >= lines.size() || !strings::TrimBlanks(lines.at(i)).startsWith(QStringLiteral("XY")))
      return refuseFile(QStringLiteral("坐标数据标识有错!"));
  }
  return {};
}

}  // namespace

const QStringList& submitFileKindHeaders() {
  static const QStringList headers{
      QStringLiteral("***Veltrane项目内容***"),     QStringLiteral("***采矿变更登记项目内容***"),
      QStringLiteral("***采矿转让登记项目内容***"), QStringLiteral("***采矿延续登记项目内容***"),
      QStringLiteral("***采矿注销登记项目内容***"), QStringLiteral("***采矿划定矿区范围登记内容***"),
      QStringLiteral("***国家矿区范围登记内容***"),
  };
  return headers;
}

ui::Refusal CheckSubmitFile(const QString& path) {
  const TextFile::ReadResult file = TextFile::readLines(path);
  if (!file.result.ok())
    return ui::Message{QStringLiteral("磁盘读取出错！请检查文件是否存在。"), QStringLiteral("读盘错误"),
                       ui::MsgIcon::None};
  const QStringList& lines = file.lines;
  if (lines.isEmpty() || strings::TrimBlanks(lines.at(0)) != QStringLiteral("[登记项目]"))
    return refuseFile(QStringLiteral("该文件格式不符合采矿权报盘文件!"));
  if (lines.size() < 2 || !submitFileKindHeaders().contains(lines.at(1)))
    return refuseFile(QStringLiteral("该文件格式不符合采矿权报盘文件格式!"));
  for (qsizetype i = 2; i < lines.size(); ++i) {
    const QString line = strings::TrimBlanks(lines.at(i));
    const qsizetype eq = line.indexOf(u'=');
    // Coordinate lines already checked are visited again here, but a key beginning with "XY" never
    // equals the count key, so they are passed over.
    if (eq < 0 || strings::TrimBlanks(QStringView(line).left(eq)) != kCountKey) continue;
    if (ui::Refusal refusal = checkCoordinateLines(lines, i, strings::TrimBlanks(QStringView(line).mid(eq + 1))))
      return refusal;
  }
  return {};
}

// position moves past a line before that line is checked, so after a refusal over its content it
// stands behind the offending line. A count of 0 reads nothing and gives "0,".
ui::Refusable<QString> ReadCoordLines(const QStringList& lines, qsizetype& position, int count) {
  QString blocks;  // the finished blocks
  QString points;  // ",number,x,y" of each point of the current block
  int pointCount = 0;
  int blockCount = 0;
  for (int i = 0; i < count; ++i) {
    if (position >= lines.size()) return refuseCoordinates();
    const QString line = strings::TrimBlanks(lines.at(position++));
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0 || !strings::TrimBlanks(QStringView(line).left(eq)).startsWith(QStringLiteral("XY")))
      return refuseCoordinates();
    const qsizetype comma = line.indexOf(u',', eq + 1);
    // A skipped line still uses up one of the count lines.
    if (comma < 0) continue;
    if (strings::TrimBlanks(QStringView(line).sliced(eq + 1, comma - eq - 1)) != kBlockEnd) {
      const QString point = strings::TrimBlanks(QStringView(line).mid(eq + 1));
      if (strings::CountCommas(point) != 2) return refuseCoordinates();
      points += u',' + point;
      ++pointCount;
      continue;
    }
    QString values = strings::TrimBlanks(QStringView(line).mid(comma + 1));
    const int commas = strings::CountCommas(values);
    if (commas > 3) return refuseCoordinates();
    // Padding to three commas gives each block exactly four values, so that the next block's point
    // count keeps its place: "100,50" becomes "100,50,,".
    values += QString(3 - commas, u',');
    // The point count is known only at the block end, hence the separate points buffer. One point
    // "1,117.3,39.5" closed by "标高,100,50" adds "1,1,117.3,39.5,100,50,,,", and the returned
    // string puts the block count "1," before it.
    blocks += QString::number(pointCount) + points + u',' + values + u',';
    points.clear();
    pointCount = 0;
    ++blockCount;
  }
  if (pointCount > 0) return refuseCoordinates();  // points with no block end after them
  return {QString::number(blockCount) + u',' + blocks};
}

}  // namespace files
