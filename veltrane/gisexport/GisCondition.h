#pragma once
// The condition builder of the GIS export window: the columns each table offers, the value lists of
// the coded columns, and the clause that a connector choice appends to the condition text. Clauses
// are rendered by the query screens' one render function, so a typed text value is quoted.

#include "common/core/db/ColumnInfo.h"
#include "common/core/db/ReadResults.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace db {
class Connection;
}

namespace gisexport {

/// The columns of the table offered for conditions and the table (in the table's order): those named
/// in the table's list, for example 申请序号, 许可证号, 矿山名称 ... for 采矿申请登记.
std::vector<db::ColumnInfo> offeredColumns(db::Connection& connection, const QString& table);

/// The operators: the six comparisons, and "包含" for a text column.
QStringList operatorsFor(int adoType);

/// The value list of a column, shown in place of the value box: 开采主矿种 (filled from the mineral
/// tree), 项目类型 (ten fixed entries) and 经济类型 (the glossary category named like the column, "代码
/// 名称"); nullopt for a column typed into the value box; the failure when the glossary cannot be read.
db::ReadResult<std::optional<QStringList>> valueListOf(db::Connection& connection, const QString& column);

/// What the builder's controls hold when a connector is chosen.
struct ClauseInput {
  QString field;  // Cmb_Field's text
  int adoType = 0;
  QString op;                   // Cmb_Symbol's text ("包含" for Like)
  bool listShown = false;       // Cmb_Value in place of Txt_Value
  QString listText;             // Cmb_Value's selected entry
  QString value;                // Txt_Value's text
  bool accessDatabase = false;  // the register is a Jet file: dates as DATEVALUE('…')
};

/// The clause " field op literal": a list entry gives its code and the blank after it ("10 新立"
/// gives "10 "); a date its date form; an empty number "0"; a text its quoted value ("%" around it
/// for Like). nullopt while the field or the operator is empty.
std::optional<QString> clauseText(const ClauseInput& input);

/// The connector appended after a clause: " And " for "与", " Or " for "或", "" for "结束".
QString connectorText(const QString& connector);

}  // namespace gisexport
