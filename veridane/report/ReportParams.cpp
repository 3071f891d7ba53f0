/*
 * Loads the parameter rows and answers from them which tables and fields the report takes. An
 * empty row list, whether from a failed load or an empty table, switches to the built-in rule:
 * table names are filtered and no field is left out.
 */
#include "veridane/report/ReportParams.h"

#include "common/core/db/Connection.h"
#include "common/core/db/SchemaNames.h"
#include "common/core/helpers/FieldHelpers.h"

namespace veridane {

ReportParams ReportParams::load(const QString& parameterFile) {
  db::Connection connection;
  if (!connection.openFile(parameterFile)) return ReportParams();
  QList<ReportParamRow> rows;
  const db::DbResult read =
      connection.forEachRow(QStringLiteral("select * from 上报数据参数"), [&](const db::Record& row) {
        rows.append({db::FieldText(row, QStringLiteral("表名")), db::FieldText(row, QStringLiteral("字段名")),
                     db::FieldText(row, QStringLiteral("条件"))});
        return true;
      });
  // A parameter file that cannot be read counts as none, as one that cannot be opened: the built-in rules.
  if (!read) return ReportParams();
  // Reached only after a complete read; rows gathered before a failure are dropped, so half a
  // parameter list never narrows the report.
  return ReportParams(std::move(rows));
}

bool ReportParams::Is_Report_Table(const QString& table) const {
  if (mRows.isEmpty()) {
    static const QStringList codeTables{schema::kMineralClassTable, schema::kMineralCodeTable,
                                        schema::kDistrictCodeTable, schema::kGlossaryTable,
                                        QStringLiteral("新旧图幅对照表")};
    return !codeTables.contains(table) && !table.contains(QStringLiteral(" 查询"));
  }
  for (const ReportParamRow& row : mRows)
    if (row.table == table) return true;
  return false;
}

bool ReportParams::Is_Field_Left_Out(const QString& table, const QString& field) const {
  // The search stops at the first row for the table, so a second row for it has no effect here.
  // The test is for a substring: a text holding "原许可证号" also leaves out a field named "许可证号".
  for (const ReportParamRow& row : mRows)
    if (row.table == table) return row.fields.contains(field, Qt::CaseSensitive);
  return false;
}

}  // namespace veridane
