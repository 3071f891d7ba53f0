#pragma once
// The check before a MapGIS area file is written: every vertex of every selected record must lie
// inside longitude 65 to 140 and latitude 0 to 80. The faulty records are listed for the clerk.

#include "common/core/db/DbError.h"

#include <QString>

namespace db {
class Connection;
class Recordset;
}  // namespace db

namespace gisexport {

/// Check_PolyCood: true when every vertex of every block lies in the range, or the string declares
/// fewer than one block; false for an empty string, a vertex outside and a string that ends before
/// the tokens its counts call for.
bool Check_PolyCood(const QString& coords);

/// What Check_Recordset found.
struct CoordCheckResult {
  bool stop = false;   // the export must not go on: empty selection or faulty records
  bool empty = false;  // the selection held no record ("符合该查询条件的记录为空!,请检查修正.")
  int faulty = 0;
  QString errorList;  // the list for 坐标错误记录, "" when nothing is faulty
  db::DbResult read;  // the failure when the selection could not be read
};

/// The error list of the rows of the table: a header "<table>:" CR LF, then per faulty record
/// " <n>   申请序号:<sqxh>,  许可证号:<licence>,  项目名称:<name>" CR LF. Records with an empty
/// 区域坐标 are not checked; a missing or Null column reads as empty.
CoordCheckResult checkRows(const QString& table, const db::Recordset& rows);

/// Check_Recordset: reads the selection (selectionStatement) and checks its rows.
CoordCheckResult Check_Recordset(db::Connection& connection, const QString& table, const QString& condition);

}  // namespace gisexport
