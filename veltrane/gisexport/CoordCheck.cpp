/*
 * Tests coordinate strings before an export and gathers the records that fail into one text for
 * the user. Check_Recordset reads the selection, checkRows walks it, and Check_PolyCood judges a
 * single string. The stop flag is the common answer: it is set for a failed read, an empty
 * selection or any faulty row.
 */
#include "veltrane/gisexport/CoordCheck.h"

#include "common/core/db/Connection.h"
#include "common/core/db/SchemaNames.h"
#include "common/core/helpers/CoordTokens.h"
#include "common/core/helpers/FieldHelpers.h"
#include "veltrane/gisexport/ExportCoords.h"
#include "veltrane/gisexport/GisSelection.h"

namespace gisexport {

bool Check_PolyCood(const QString& coords) {
  if (coords.isEmpty()) return false;
  // A string without a block has no vertex to test and passes; an empty string was refused just
  // before.
  if (coords::GetBlockCount(coords) < 1) return true;
  const std::optional<std::vector<ExportRing>> rings = readExportRings(coords);
  if (!rings) return false;
  for (const ExportRing& ring : *rings)
    for (const QPointF& vertex : ring)
      if (!inExportRange(vertex)) return false;
  return true;
}

CoordCheckResult checkRows(const QString& table, const db::Recordset& rows) {
  CoordCheckResult result;
  if (rows.isEmpty()) {
    result.stop = result.empty = true;
    return result;
  }
  const QString crlf = QStringLiteral("\r\n");
  const QString nameColumn = nameColumnOf(table);
  QString list = table + QLatin1Char(':') + crlf;
  for (const db::Record& row : rows) {
    const QString coords = db::FieldText(row, schema::kAreaCoords);
    // Empty strings are skipped here, although Check_PolyCood refuses them, so a record without
    // coordinates is not listed as faulty.
    if (coords.isEmpty() || Check_PolyCood(coords)) continue;
    ++result.faulty;
    list += QLatin1Char(' ') + QString::number(result.faulty) + QStringLiteral("   申请序号:") +
            db::FieldText(row, schema::kCaseSerial) + QStringLiteral(",  许可证号:") +
            db::FieldText(row, schema::kLicenceNo) + QStringLiteral(",  项目名称:") + db::FieldText(row, nameColumn) +
            crlf;
  }
  // The list starts with the table name, so it is handed over only when a row follows it.
  if (result.faulty > 0) {
    result.stop = true;
    result.errorList = list;
  }
  return result;
}

CoordCheckResult Check_Recordset(db::Connection& connection, const QString& table, const QString& condition) {
  const auto rows = connection.query(selectionStatement(table, condition));
  if (!rows) {
    // A failed read also stops the export, but it carries the database error and leaves empty
    // unset, so the caller can tell it from a selection without rows.
    CoordCheckResult failed;
    failed.stop = true;
    failed.read = rows.error();
    return failed;
  }
  return checkRows(table, rows);
}

}  // namespace gisexport
