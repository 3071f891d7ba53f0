#pragma once
// The field table of the change screen update (table 采矿变更登记): its application boxes bgDATA, the
// approval boxes SPdata (placed as on the new-registration screen's approval page), the mining-method
// and economic-type lists, the mineral box, the change-kind ticks and the coordinate grid, with the
// keys of the change submission file.

#include "forms/frame/FieldTable.h"
#include "veltrane/registration/caselogic/ApplicationFields.h"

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
using namespace holderbox;
using namespace formerbox;
inline constexpr int kReason = 8;          // bgDATA(8): 变更原因
inline constexpr int kAuthority = 9;       // bgDATA(9): 项目审批机关
inline constexpr int kApprovalNo = 10;     // bgDATA(10): 批准文号
inline constexpr int kLegalPerson = 11;    // bgDATA(11): 法定代表人
inline constexpr int kFiller = 12;         // bgDATA(12): 填表人
inline constexpr int kReserves = 13;       // bgDATA(13): 保有储量
inline constexpr int kUpperDepth = 14;     // bgDATA(14): 采深上限
inline constexpr int kLowerDepth = 15;     // bgDATA(15): 采深下限
inline constexpr int kUseFee = 16;         // bgDATA(16): 采矿权使用费
inline constexpr int kArea = 17;           // bgDATA(17): 矿区面积
inline constexpr int kOtherMinerals = 18;  // bgDATA(18): 其它主矿种
inline constexpr int kScale = 19;          // bgDATA(19): 生产规模
inline constexpr int kDistrict = 20;       // bgDATA(20): 所在行政区
}  // namespace updatebox

}  // namespace registration
