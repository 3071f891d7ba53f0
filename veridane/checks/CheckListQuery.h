#pragma once
// The query of the check list: the kind's table, registered projects only (项目类型>1000), the
// own-level condition, the stored filter of the parameter set and the kind's order. Every value of
// the filter is bound as a parameter; a data item the filter panel does not offer for the kind
// builds no condition, nor does a value that its item cannot hold (a date item with no date).

#include "veridane/checks/CheckState.h"

#include <QString>
#include <QVariantList>

namespace veridane::checks {

struct BoundSql {
  QString sql;
  QVariantList params;
};

/// Relation_Operator: 小于 "<", 小于等于 "<=", 大于 ">", 大于等于 ">="; any other word "".
QString Relation_Operator(const QString& word);

/// The table listed for a kind (核对矿权性质): 1 采矿申请登记, 0 项目档案, 2 划定矿区范围.
QString kindTable(qint16 kind);
/// The kind's name: 登记矿权, 失效矿权, 划定矿区范围.
QString kindName(qint16 kind);

/// The data items of the filter panel for a kind, 无条件筛选 last.
QStringList filterItems(qint16 kind);

/// The filter condition of the parameter set; empty sql when there is none.
BoundSql filterCondition(const CheckPara& para);

/// The list query. unitCode is the issuing authority text (its first six characters are the code
/// the own-level option compares licence numbers with); the delineation list is never narrowed.
BoundSql projectListQuery(const CheckPara& para, const QString& unitCode);

}  // namespace veridane::checks
