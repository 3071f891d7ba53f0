#pragma once
// The field table of the change screen update (table 采矿变更登记): its application boxes bgDATA, the
// approval boxes SPdata (placed as on the new-registration screen's approval page), the mining-method
// and economic-type lists, the mineral box, the change-kind ticks and the coordinate grid, with the
// keys of the change submission file.

#include "forms/frame/FieldTable.h"

#include <QString>

namespace registration {

inline const QString kBgArray = QStringLiteral("bgDATA");
inline const QString kMethodCombo = QStringLiteral("Combo1");    // 开采方式
inline const QString kEconomicCombo = QStringLiteral("Combo3");  // 经济类型
inline const QString kChangeTicks = QStringLiteral("Check1");    // the five kinds of change

/// The tabs of the change screen, from 1.
enum UpdateTab { kUpdateFirst = 1, kUpdateArea = 2, kUpdateApproval = 3 };

const forms::FieldTable& updateFields();

/// The boxes of the change screen that it reads by name (bgDATA).
namespace updatebox {
inline constexpr int kMineName = 4;       // bgDATA(4): 矿山名称
inline constexpr int kFormerLicence = 5;  // bgDATA(5): 原许可证号
inline constexpr int kUpperDepth = 14;    // bgDATA(14): 采深上限
inline constexpr int kLowerDepth = 15;    // bgDATA(15): 采深下限
inline constexpr int kUseFee = 16;        // bgDATA(16): 采矿权使用费
inline constexpr int kArea = 17;          // bgDATA(17): 矿区面积
}  // namespace updatebox

}  // namespace registration
