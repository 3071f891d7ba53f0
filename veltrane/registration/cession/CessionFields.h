#pragma once
// The field table of the transfer screen Cession (table 采矿转让登记): the transferor's and the right's
// boxes p1DATA on 第一页, the transferee's on 第二页, the code lists Combo1, the depth, fee and area boxes
// bgDATA on 矿区范围 and the approval boxes SPdata on 审批表. A p1DATA box or a Combo1 takes the column
// its tool tip names; the others are bound by the record one by one.

#include "forms/frame/FieldTable.h"

#include <QString>

namespace registration {

inline const QString kCessionP1 = QStringLiteral("p1DATA");
inline const QString kCessionSp = QStringLiteral("SPdata");
inline const QString kCessionBg = QStringLiteral("bgDATA");
inline const QString kCessionCombo = QStringLiteral("Combo1");
inline const QString kCessionGrid = QStringLiteral("Grid_Graph1");

/// The tabs of the transfer screen, from 1.
enum CessionTab { kCessionFirst = 1, kCessionSecond = 2, kCessionArea = 3, kCessionApproval = 4 };

/// The boxes whose columns are the fees, written by their leading number: p1DATA(22) to (30), (55) to (57).
bool isCessionFeeBox(int index);

const forms::FieldTable& cessionFields();

/// The boxes of the transfer screen that it reads by name.
namespace cessionbox {
inline constexpr int kAcceptanceDate = 4;     // SPdata(4): 受理时间
inline constexpr int kMineName = 7;           // SPdata(7): 矿山名称
inline constexpr int kReviewOpinion = 9;      // SPdata(9): 审查意见, which follows 审批机关意见
inline constexpr int kMineNameBox = 9;        // p1DATA(9): 矿山名称
inline constexpr int kFormerLicence = 12;     // p1DATA(12): 原许可证号
inline constexpr int kAuthorityOpinion = 50;  // p1DATA(50): 审批机关意见
inline constexpr int kApprovalTime = 51;      // p1DATA(51): 审批时间
inline constexpr int kDisputed = 3;           // Combo1(3): 采矿权属有无争议
inline constexpr int kTransfereeEconomy = 5;  // Combo1(5): 受让人经济类型
}  // namespace cessionbox

}  // namespace registration
