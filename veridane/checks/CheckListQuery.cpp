/*
 * Builds the SQL that lists the projects of one kind, with the filter values kept apart as bound
 * parameters. projectListQuery starts from the kind's table and appends the own-level condition,
 * then the one from filterCondition, which hands date items to dateCondition. Column names go into
 * the text directly, so filterCondition first admits only items that filterItems offers for the
 * kind. An empty sql means no condition, and the list is then not narrowed by the filter.
 */
#include "veridane/checks/CheckListQuery.h"

#include "common/core/db/SchemaNames.h"
#include "common/core/runtime/VbDates.h"
#include "common/core/runtime/VbNumbers.h"

namespace veridane::checks {

namespace {

const QStringList kDateItems{QStringLiteral("签发时间"), schema::kAcceptDate, schema::kValidFrom, schema::kValidTo};

// 介于 includes both end dates. Other words need an operator from Relation_Operator, so 等于 gives no
// condition for a date item.
BoundSql dateCondition(const CheckPara& p) {
  const QString& item = p.filterItem;
  const auto first = vb::cDate(p.filterValue1);
  if (!first) return {};
  if (p.filterRelation == u"介于") {
    const auto second = vb::cDate(p.filterValue2);
    if (!second) return {};
    return {item + QStringLiteral(">=? and ") + item + QStringLiteral("<=?"), {*first, *second}};
  }
  const QString op = Relation_Operator(p.filterRelation);
  if (op.isEmpty()) return {};
  return {item + op + u'?', {*first}};
}

// Binds "12" as the integer 12 and "1.5" as a double.
QVariant wholeNumber(const QString& text) {
  const double n = vb::val(text);
  return n == qint64(n) ? QVariant(qint64(n)) : QVariant(n);
}

}  // namespace

QString Relation_Operator(const QString& word) {
  if (word == u"小于") return QStringLiteral("<");
  if (word == u"小于等于") return QStringLiteral("<=");
  if (word == u"大于") return QStringLiteral(">");
  if (word == u"大于等于") return QStringLiteral(">=");
  return {};
}

// Kinds other than 0 and 2 fall through to the register table.
QString kindTable(qint16 kind) {
  if (kind == 2) return schema::kDelineationTable;
  return kind == 0 ? schema::kArchiveTable : schema::kRegisterTable;
}

QString kindName(qint16 kind) {
  if (kind == 2) return schema::kDelineationTable;
  return kind == 0 ? QStringLiteral("失效矿权") : QStringLiteral("登记矿权");
}

QStringList filterItems(qint16 kind) {
  QStringList items = kDateItems;
  if (kind != 2) items << QStringLiteral("项目类型") << QStringLiteral("经济类型");
  items << QStringLiteral("开采主矿种") << QStringLiteral("地址") << QStringLiteral("无条件筛选");
  return items;
}

BoundSql filterCondition(const CheckPara& p) {
  const QString& item = p.filterItem;
  if (item.isEmpty() || item == u"无条件筛选" || !filterItems(p.registerKind).contains(item)) return {};
  if (kDateItems.contains(item)) return dateCondition(p);
  // For the items below, a relation word other than 等于 counts as "not equal", and for 地址 as
  // "contains".
  const bool equal = p.filterRelation == u"等于";
  // The tens digit of 项目类型 (the kind of case), computed as a number so that every engine runs it;
  // the list holds only numbers above 1000, whose tens digit the text functions would give alike.
  if (item == schema::kProjectType) {
    if (!vb::isNumeric(p.filterValue1)) return {};
    // For 项目类型 1120 the expression gives 112 % 10 = 2, so it matches the filter value 2.
    return {QStringLiteral("(项目类型/10)%10") + (equal ? QStringLiteral("=?") : QStringLiteral("<>?")),
            {wholeNumber(p.filterValue1)}};
  }
  if (item == schema::kEconomicType) {
    if (!vb::isNumeric(p.filterValue1)) return {};
    return {QStringLiteral("经济类型") + (equal ? QStringLiteral("=?") : QStringLiteral("<>?")),
            {wholeNumber(p.filterValue1)}};
  }
  if (item == schema::kMainMineral)
    return {QStringLiteral(" 开采主矿种") + (equal ? QStringLiteral("=?") : QStringLiteral("<>?")),
            {wholeNumber(p.filterValue1)}};
  if (equal) return {QStringLiteral(" 地址 = ?"), {p.filterValue1}};
  return {QStringLiteral(" 地址 LIKE ?"), {u'%' + p.filterValue1 + u'%'}};
}

BoundSql projectListQuery(const CheckPara& para, const QString& unitCode) {
  BoundSql query{
      QStringLiteral("select * from ") + kindTable(para.registerKind) + QStringLiteral(" where 项目类型>1000 "), {}};
  // Parameters are matched by position: the authority code must be added before the filter's
  // values, as its placeholder comes first in the text.
  if (para.ownAuthorityOnly && para.registerKind != 2) {
    query.sql += QStringLiteral(" and Left(许可证号, 6)=?");
    query.params << unitCode.left(6);
  }
  const BoundSql filter = filterCondition(para);
  if (!filter.sql.isEmpty()) {
    query.sql += QStringLiteral(" and ") + filter.sql;
    query.params += filter.params;
  }
  query.sql += para.registerKind == 2 ? QStringLiteral(" order by 申请序号") : QStringLiteral(" order by 许可证号");
  return query;
}

}  // namespace veridane::checks
