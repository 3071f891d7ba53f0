/*
 * Lays the area coordinates of a case out as consecutive list rows in the report engine.
 * CoordListAreaText picks the coordinate string, AreaCoord splits it into blocks, and CoordRows
 * supplies the text of each row. The row count reached at the end decides which column headings
 * remain.
 */
#include "veltrane/printing/documents/CoordListFill.h"

#include "common/core/db/SchemaNames.h"
#include "common/core/helpers/FieldHelpers.h"
#include "common/core/helpers/TextHelpers.h"
#include "veltrane/printing/ReportEngine.h"
#include "veltrane/printing/documents/CoordRows.h"
#include "veltrane/printing/documents/DocumentCase.h"

namespace documents {

db::ReadResult<QString> CoordListAreaText(db::Connection& registry, const QString& table, const db::Record& caseRow) {
  if (table == kExtensionTable || table == kCancellationTable) {
    // A licence number without a registered row leads to an empty list, not to a refusal.
    const auto right = RegisteredRight(registry, db::FieldText(caseRow, QStringLiteral("原许可证号")));
    if (!right.ok()) return right.error();
    return *right ? strings::TrimBlanks(db::FieldText(**right, schema::kAreaCoords)) : QString();
  }
  return strings::TrimBlanks(db::FieldText(caseRow, schema::kAreaCoords));
}

FillResult FillCoordList(db::Connection& registry, const QString& table, const db::Record& caseRow,
                         const QString& title, report::ReportEngine& engine) {
  engine.reportValues[1] = db::FieldText(caseRow, table == kZoneTable ? QStringLiteral("矿区名称") : schema::kMineName);
  engine.reportValues[2] = title;
  engine.listBase = kCoordListBase;
  const auto areaText = CoordListAreaText(registry, table, caseRow);
  if (!areaText) return FillResult::refused(areaText.error().message);
  const coords::AreaCoord area = coords::AreaCoord::read(*areaText);
  int k = 0;  // rows used so far
  for (const coords::AreaBlock& block : area.blocks()) {
    const int n = int(block.points.size());
    for (int j = 1; j <= n; ++j) {
      const coords::AreaPoint& point = block.points.at(j - 1);
      const QString heading = CoordHeading(IsPlanePoint(point));
      // Each point sets all three headings again, so the last point of the last block decides
      // their wording.
      for (int i = 3; i <= 5; ++i) engine.reportValues[size_t(i)] = heading;
      // With k = 0 and four points the label is value 6, the points are 7 to 10 and the elevation
      // line is 11; k then becomes 7, which leaves value 12 empty before the next label.
      engine.setListValue(kCoordListBase + k + 1 + j, PointRow(point));
    }
    engine.setListValue(kCoordListBase + k + 1, BlockLabel(block));
    engine.setListValue(kCoordListBase + k + n + 2, ElevationLine(block));
    k += n + 3;
  }
  engine.listCount = k;
  // 22 rows keep only heading 3, 30 rows keep 3 and 4, and 45 rows keep all three.
  if (k < 23) {
    engine.reportValues[4].clear();
    engine.reportValues[5].clear();
  } else if (k < 45) {
    engine.reportValues[5].clear();
  }
  return {};
}

}  // namespace documents
