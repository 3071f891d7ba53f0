/*
 * Fills the report engine for the licence copy: first the licence's own values, then the
 * coordinate table with the remark at the foot of its first column. FillLicenceCopy does both for
 * the first layout. FillLicenceCopy2 relays the table for the taller columns of the continuation
 * layout and relies on the licence values already being in the same engine. Both take the area
 * from CopyAreaText and share fillTable, which differs between them by column height and spare
 * rows.
 */
#include "veltrane/printing/documents/LicenceCopyFill.h"

#include "common/core/db/SchemaNames.h"
#include "common/core/helpers/FieldHelpers.h"
#include "common/core/helpers/TextHelpers.h"
#include "veltrane/printing/ReportEngine.h"
#include "veltrane/printing/documents/LicenceCopyList.h"
#include "veltrane/printing/documents/LicenceFill.h"

namespace documents {

namespace {

/// The table and the values around it for columns of columnHeight rows; freeExtra rows more than
/// the remark are kept free at the foot of each column of the first page.
void fillTable(const QString& area, const db::Record& caseRow, int columnHeight, int freeExtra,
               report::ReportEngine& engine) {
  // The remark is cut first because its line count decides how many rows the list must leave free.
  const QStringList remark = RemarkLines(db::FieldText(caseRow, QStringLiteral("备注")));
  const int r = int(remark.size());
  const CopyList list = LayOutCopyList(coords::AreaCoord::read(area), columnHeight, r + freeExtra);
  engine.listBase = kCopyListBase;
  // Empty rows are skipped, not written as blanks, so the caller must hand over list values that
  // hold nothing old.
  for (int p = 0; p < int(list.rows.size()); ++p)
    if (!list.rows[size_t(p)].isEmpty()) engine.setListValue(kCopyListBase + 1 + p, list.rows[size_t(p)]);
  // The remark takes the last r rows of column 1. With 24 rows and 2 lines they are positions 22
  // and 23, values 42 and 43.
  for (int j = 1; j <= r; ++j) engine.setListValue(kCopyListBase + 1 + columnHeight - r + j - 1, remark.at(j - 1));
  engine.remarkLines = r;
  // The remark stands at the foot of the first column, which a short list does not reach: the list
  // is paged at least that far, so that the remark's rows are bound.
  engine.listCount = r > 0 ? qMax(list.count, columnHeight) : list.count;
  engine.reportValues[16] = QStringLiteral("由") + db::FieldText(caseRow, QStringLiteral("采深上限")) +
                            QStringLiteral("米至") + db::FieldText(caseRow, QStringLiteral("采深下限")) +
                            QStringLiteral("米标高");
  engine.reportValues[19] = QStringLiteral("共有") + QString::number(list.points) + QStringLiteral("个拐点圈定");
  if (!list.heading.isEmpty()) engine.reportValues[17] = engine.reportValues[18] = list.heading;
  // The test uses the list's own count, not engine.listCount, so a remark that stretches the
  // paging does not bring up the second heading.
  if (list.count < 25) engine.reportValues[18].clear();
}

}  // namespace

db::ReadResult<QString> CopyAreaText(db::Connection& registry, const QString& table, const db::Record& caseRow) {
  if (table == kExtensionTable) {
    const auto right = RegisteredRight(registry, db::FieldText(caseRow, QStringLiteral("原许可证号")));
    if (!right.ok()) return right.error();
    // A right that is not found gives an empty area and so an empty table; a failed read has
    // already returned as an error.
    return *right ? strings::TrimBlanks(db::FieldText(**right, schema::kAreaCoords)) : QString();
  }
  return strings::TrimBlanks(db::FieldText(caseRow, schema::kAreaCoords));
}

FillResult FillLicenceCopy(db::Connection& registry, const DocumentCase& documentCase, const db::Record& caseRow,
                           report::ReportEngine& engine) {
  const FillResult licence =
      documentCase.table == kTransferTable
          ? FillTransferLicence(registry, caseRow, RegisteredRight(registry, documentCase.transferLicence),
                                engine.reportValues)
          : FillLicence(registry, documentCase.table, caseRow, engine.reportValues);
  if (!licence.ok()) return licence;
  // By now values 1 to 15 are written, so a refusal here leaves them in the engine.
  const auto area = CopyAreaText(registry, documentCase.table, caseRow);
  if (!area) return FillResult::refused(area.error().message);
  fillTable(*area, caseRow, kCopyColumnRows, 0, engine);
  return {};
}

FillResult FillLicenceCopy2(db::Connection& registry, const QString& table, const db::Record& caseRow,
                            report::ReportEngine& engine) {
  // Rows and remark of the first layout sit at other positions; without clearing, they would show
  // wherever the new list has an empty row.
  for (int i = kCopyListBase + 1; i < report::kValueCount; ++i) engine.reportValues[size_t(i)].clear();
  engine.extraListValues.clear();
  const auto area = CopyAreaText(registry, table, caseRow);
  if (!area) return FillResult::refused(area.error().message);
  fillTable(*area, caseRow, kCopyContinuationRows, 1, engine);
  return {};
}

}  // namespace documents
