#pragma once
// The field table of the change screen update (table 采矿变更登记): its application boxes bgDATA, the
// approval boxes SPdata (placed as on the new-registration screen's approval page), the mining-method
// and economic-type lists, the mineral box, the change-kind ticks and the coordinate grid, with the
// keys of the change submission file.

#include "forms/frame/FieldTable.h"

#include <QString>

inline const QString kBgArray = QStringLiteral("bgDATA");
inline const QString kMethodCombo = QStringLiteral("Combo1");    // 开采方式
inline const QString kEconomicCombo = QStringLiteral("Combo3");  // 经济类型
inline const QString kChangeTicks = QStringLiteral("Check1");    // the five kinds of change

/// The tabs of the change screen, from 1.
enum UpdateTab { kUpdateFirst = 1, kUpdateArea = 2, kUpdateApproval = 3 };

const FieldTable& updateFields();
