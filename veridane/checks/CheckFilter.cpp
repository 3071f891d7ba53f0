/*
 * Turns the entries of the settings panel into the parameter set of the check list.
 * filterRelations and projectTypeEntries supply the choices, checkFilterEntry judges what was
 * entered, and applyFilterEntry stores it without checking again, so it has to run after a check
 * that returned nullopt.
 */
#include "veridane/checks/CheckFilter.h"

#include "common/core/db/SchemaNames.h"
#include "common/core/runtime/VbDates.h"
#include "common/core/runtime/VbNumbers.h"

namespace veridane::checks {

namespace {

const QString kNoFilter = QStringLiteral("无条件筛选");

bool isDate(const QString& text) {
  return vb::cDate(text).has_value();
}

}  // namespace

bool isDateItem(const QString& item) {
  return item == u"签发时间" || item == schema::kAcceptDate || item == schema::kValidFrom || item == schema::kValidTo;
}

QStringList filterRelations(const QString& item) {
  if (isDateItem(item)) return {"小于", "小于等于", "大于", "大于等于", "介于"};
  if (item == schema::kProjectType || item == schema::kEconomicType) return {"等于", "不等于"};
  if (item == schema::kMainMineral) return {"等于"};
  if (item == u"地址") return {"等于", "包含"};
  return {};
}

QStringList projectTypeEntries(bool reconciliation) {
  if (reconciliation) return {"1. 新立", "2. 变更", "3. 延续", "4. 换证"};
  return {"1. 新立", "2. 变更", "3. 延续", "4. 保留"};
}

qint16 kindAtPosition(int position) {
  // Positions 0, 1, 2 stand for kinds 1, 0, 2; any other position, such as -1 for no selection,
  // counts as kind 1.
  const qint16 kinds[] = {1, 0, 2};
  return position >= 0 && position < 3 ? kinds[position] : 1;
}

int positionOfKind(qint16 kind) {
  // The inverse of kindAtPosition; kind 1 and every unknown kind lead to position 0.
  return kind == 0 ? 1 : kind == 2 ? 2 : 0;
}

std::optional<QString> checkFilterEntry(const FilterEntry& e) {
  if (e.item != kNoFilter) {
    if (e.relation.isEmpty()) return QStringLiteral("请选择【关系运算符】...");
    // The second date matters only for 介于; the other relations compare with one value.
    if (isDateItem(e.item) && (!isDate(e.value1) || (e.relation == u"介于" && !isDate(e.value2))))
      return QStringLiteral("请输入【日期型数值】...");
    if ((e.item == schema::kMainMineral || e.item == u"地址") && e.typed.isEmpty())
      return QStringLiteral("请输入【") + e.item + QStringLiteral("】...");
    if ((e.item == schema::kProjectType || e.item == schema::kEconomicType) && e.dictionaryText.isEmpty())
      return QStringLiteral("请选择【词典项数值】...");
  }
  // Outside the filter block, so a wrong check date is refused even with 无条件筛选.
  if (e.withCheckDate && e.givenDate && !isDate(e.dateText)) return QStringLiteral("指定时间输入错误...");
  return std::nullopt;
}

void applyFilterEntry(const FilterEntry& e, CheckPara& p, const QDate& today) {
  p.registerKind = kindAtPosition(e.kindPosition);
  p.ownAuthorityOnly = e.ownAuthorityOnly;
  if (!e.withCheckDate) {
    // The panel without a check date leaves the parameter set's date alone.
  } else if (e.givenDate) {
    // Only mode 1 switches to 2 here; another mode stays as it is, but the date below is stored in
    // each case.
    if (p.cutOffMode == 1) p.cutOffMode = 2;
    p.cutOffDate = vb::cDate(e.dateText).value_or(today);
  } else if (p.cutOffMode == 2) {
    p.cutOffMode = 1;
    p.cutOffDate = today;
  }
  if (e.item == kNoFilter) {
    p.filterItem.clear();
    p.filterRelation.clear();
    p.filterValue1.clear();
    p.filterValue2.clear();
    p.mineralText.clear();
    p.addressText.clear();
    return;
  }
  p.filterItem = e.item;
  p.filterRelation = e.relation;
  if (e.item == schema::kProjectType || e.item == schema::kEconomicType) {
    // vb::val takes the leading number of the entry, so "2. 变更" is stored as "2".
    p.filterValue1 = e.dictionaryText.isEmpty() ? QString() : QString::number(vb::val(e.dictionaryText), 'g', 15);
    p.filterValue2.clear();
  } else if (e.item == schema::kMainMineral) {
    p.filterValue1 = p.mineralText = e.typed;
  } else if (e.item == u"地址") {
    p.filterValue1 = p.addressText = e.typed;
  } else {
    p.filterValue1 = e.value1;
    if (e.relation == u"介于") p.filterValue2 = e.value2;
  }
}

}  // namespace veridane::checks
