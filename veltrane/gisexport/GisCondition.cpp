/*
 * Supplies what the export window needs to build a condition: the columns on offer, the operators,
 * the value lists and the finished clause text. valueListOf decides whether a column has a list,
 * and its entries are written as code, blank, name. clauseText relies on that form when it cuts
 * the code out again. Rendering the clause, with its literals, is left to query::renderTerm.
 */
#include "veltrane/gisexport/GisCondition.h"

#include "common/core/db/Connection.h"
#include "common/core/db/SchemaNames.h"
#include "veltrane/query/Condition.h"

namespace gisexport {

namespace {

QString listTextOf(const QString& table) {
  if (table == schema::kDelineationTable)
    return QStringLiteral(
        "申请序号,矿区名称,项目类型,开采主矿种,矿区面积,规划规模,有效期起,有效期止,采深上限,采深下限,");
  if (table == schema::kPlanningAreaTable)
    return QStringLiteral("申请序号,区域名称,区域类别,区域面积,采深上限,采深下限,");
  return QStringLiteral(
      "申请序号,许可证号,矿山名称,项目类型,申请人,矿区面积,开采主矿种,其它主矿种,经济类型,设计规模,有效期起,有效期止,"
      "采深上限,采深下限,");
}

// Works in two steps: the row named like the column gives the 类别, then the rows of that 类别 with a
// 代码 above 0 become the entries. A name that is not found gives an empty list, not an error.
db::ReadResult<QStringList> glossaryEntries(db::Connection& connection, const QString& column) {
  const auto heading =
      connection.query(QStringLiteral("select * from ") + schema::kGlossaryTable + QStringLiteral(" where 名称 = ?"),
                       {column.trimmed()});
  if (!heading) return heading.error();
  if (heading.isEmpty()) return QStringList();
  QStringList entries;
  const auto rows = connection.query(QStringLiteral("select * from ") + schema::kGlossaryTable +
                                         QStringLiteral(" where 类别 = ? and 代码 > 0 order by 代码"),
                                     {heading.at(0).value("类别")});
  if (!rows) return rows.error();
  for (const db::Record& row : rows) entries << row.text(QStringLiteral("代码")).trimmed() + u' ' + row.text("名称");
  return entries;
}

}  // namespace

std::vector<db::ColumnInfo> offeredColumns(db::Connection& connection, const QString& table) {
  const QString list = listTextOf(table);
  std::vector<db::ColumnInfo> out;
  for (const db::ColumnInfo& column : db::columnInfos(connection, table))
    if (list.contains(column.name + u',')) out.push_back(column);
  return out;
}

QStringList operatorsFor(int adoType) {
  QStringList ops{"=", ">", ">=", "<", "<=", "<>"};
  // 包含 must stay last, as FrmTransToGis::chooseColumn addresses it by index 6.
  if (db::isTextType(adoType)) ops << QStringLiteral("包含");
  return ops;
}

db::ReadResult<std::optional<QStringList>> valueListOf(db::Connection& connection, const QString& column) {
  using List = std::optional<QStringList>;
  if (column == schema::kMainMineral) return List(QStringList());
  if (column == schema::kProjectType)
    return List(QStringList{"10 新立", "20 变更", "30 延续", "40 换证", "70 注销", "1010 新立登记", "1020 变更登记",
                            "1030 延续登记", "1040 换证登记", "1070 注销登记"});
  if (QStringLiteral("经济类型,项目类型,").contains(column)) {
    const auto entries = glossaryEntries(connection, column);
    if (!entries) return entries.error();
    return List(*entries);
  }
  return List();
}

std::optional<QString> clauseText(const ClauseInput& input) {
  if (input.field.isEmpty() || input.op.trimmed().isEmpty()) return std::nullopt;
  query::ConditionTerm term;
  term.field = input.field;
  term.op = input.op.trimmed() == QStringLiteral("包含") ? QStringLiteral("Like") : input.op.trimmed();
  term.literal = query::valueKindOf(input.adoType);
  if (input.listShown) {
    const qsizetype blank = input.listText.indexOf(u' ');
    // Cuts after the first blank and keeps the blank: "10 新立" gives "10 ". A text without a blank
    // gives an empty value.
    term.value = blank < 0 ? QString() : input.listText.left(blank + 1);
  } else if (term.literal == query::ValueKind::Date) {
    term.value = input.value;
  } else if (term.literal == query::ValueKind::Number && input.value.trimmed().isEmpty()) {
    term.value = QStringLiteral("0");
  } else {
    // A typed text under 包含 is wrapped for a match anywhere: "abc" becomes "%abc%".
    term.value = term.op == QLatin1String("Like") ? u'%' + input.value + u'%' : input.value;
  }
  return query::renderTerm(term, input.accessDatabase);
}

// The blanks on both sides separate the connector from the clauses around it.
QString connectorText(const QString& connector) {
  if (connector == QStringLiteral("与")) return QStringLiteral(" And ");
  if (connector == QStringLiteral("或")) return QStringLiteral(" Or ");
  return {};
}

}  // namespace gisexport
