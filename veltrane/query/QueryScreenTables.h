#pragma once
// The table rules of the database query screen (dataQuery1): which tables it offers, which get the
// default columns and a 申请序号 column (hidden or shown), and which output formats 文件输出 offers.

#include <QString>
#include <QStringList>

namespace query {

/// The eleven tables offered when the screen opens.
QStringList openingTables();
/// The nine tables offered when 本机默认 is chosen again.
QStringList localTables();

/// The six tables that tick the default columns and hide their 申请序号 column.
bool isDefaultFieldTable(const QString& table);
/// The seven tables whose field list gets ",申请序号" (the six and 采矿注销登记).
bool listsSerial(const QString& table);

/// 文件输出's choice: whether Sel_OutFormat is shown at all, and with its third option.
struct OutputChoice {
  bool ask = false;
  bool offerDatabase = false;
};
OutputChoice outputChoiceOf(const QString& table);

/// The default column names: 许可证号, 矿山名称, 受理日期, 矿区名称, 申请人.
QStringList queryScreenDefaults();

}  // namespace query
