#pragma once
// The rules of the check list's settings panel without its widgets: the relations each data item
// offers, the checks of 确定 in their order with their messages, and what 确定 stores in the parameter
// set (kind, own-level option, check date, filter).

#include "veridane/checks/CheckState.h"

#include <QStringList>
#include <optional>

namespace veridane::checks {

/// What the panel holds when 确定 is pressed.
struct FilterEntry {
  int kindPosition = 0;           // Combo1: 0 登记矿权, 1 失效矿权, 2 划定矿区范围
  QString item;                   // SXComSJ
  QString relation;               // SXComGX; empty when none is chosen
  QString value1;                 // Text1(0)
  QString value2;                 // Text1(1)
  QString dictionaryText;         // SXComSZ's chosen entry; empty when none
  QString typed;                  // TextNew (开采主矿种, 地址)
  bool ownAuthorityOnly = false;  // ComBG
  bool givenDate = false;         // 指定时间 chosen
  QString dateText;               // Text2
  bool withCheckDate = true;      // the panel has the check date (the reconciliation list's has not)
};

/// True for 签发时间, 受理日期, 有效期起 and 有效期止.
bool isDateItem(const QString& item);
/// The relations the panel offers for a data item (none for 无条件筛选).
QStringList filterRelations(const QString& item);
/// The dictionary entries of 项目类型 ("1. 新立" …); 经济类型 takes the glossary's category 1. The
/// reconciliation list names the fourth kind 换证.
QStringList projectTypeEntries(bool reconciliation = false);
/// The kind (核对矿权性质) of a position of the kind list: 1, 0, 2.
qint16 kindAtPosition(int position);
int positionOfKind(qint16 kind);

/// The message of the first check of 确定 that fails (title "错误"); nullopt when all pass.
std::optional<QString> checkFilterEntry(const FilterEntry& entry);

/// Stores an entry that passed the checks into the parameter set; today is the system date.
void applyFilterEntry(const FilterEntry& entry, CheckPara& para, const QDate& today);

}  // namespace veridane::checks
