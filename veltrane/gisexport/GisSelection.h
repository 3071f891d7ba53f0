#pragma once
// The records a GIS export reads: all rows of one of the three exportable tables, or the rows that a
// condition selects ordered by 申请序号.

#include <QString>
#include <QStringList>

namespace gisexport {

/// The tables whose areas can be exported: 采矿申请登记, 划定矿区范围, 国家规划区域.
QStringList exportableTables();

/// The name column shown for a record of the table: 矿山名称, 矿区名称 or 区域名称.
QString nameColumnOf(const QString& table);

/// "select * from <table>", with " where <condition> order by 申请序号;" when the condition is not
/// empty. The table must be one of exportableTables() ("" otherwise); the condition must come from the
/// condition builder, which quotes every value (it is placed into the statement as it stands).
QString selectionStatement(const QString& table, const QString& condition);

}  // namespace gisexport
