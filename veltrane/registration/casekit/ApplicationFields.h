#pragma once
// The field table of an application of 采矿申请登记 as the new-registration screen shows it: the boxes
// p1DATA, SPdata and Combo1, the mineral box and the coordinate grid that hold its columns, with their
// captions, tool tips, pages, length limits, binding rules and submission-file keys. The checks and the
// submission reader of the kit read it; the approval page's rows are those of every case screen that
// amends a registered right.

#include "forms/frame/FieldTable.h"

namespace registration {

/// The table; built once.
const forms::FieldTable& registerFields();

/// The names of the control arrays in the table.
inline const QString kP1Array = QStringLiteral("p1DATA");
inline const QString kSpArray = QStringLiteral("SPdata");
inline const QString kComboArray = QStringLiteral("Combo1");
inline const QString kMineralBox = QStringLiteral("KCDM");
inline const QString kGridBox = QStringLiteral("Grid_Graph1");

/// The approval page's rows (SPdata) as a case screen that amends a registered right places them on its
/// own approval tab: no submission keys, 许可证号 written back as shown, 有效期限 of at most six
/// characters named "许可证有效期限" by the checks.
std::vector<forms::FieldSpec> caseApprovalFields(int page);

/// The boxes of the application that the screens read by name: positions in p1DATA and Combo1.
namespace appbox {
inline constexpr int kMineName = 4;             // p1DATA(4): 矿山名称
inline constexpr int kUpperDepth = 23;          // p1DATA(23): 采深上限
inline constexpr int kLowerDepth = 24;          // p1DATA(24): 采深下限
inline constexpr int kArea = 25;                // p1DATA(25): 矿区面积
inline constexpr int kUseFee = 26;              // p1DATA(26): 采矿权使用费
inline constexpr int kExplorationLicence = 33;  // p1DATA(33): 勘查许可证号
inline constexpr int kPriceDue = 34;            // p1DATA(34): 应缴纳采矿权价款
inline constexpr int kEconomicType = 0;         // Combo1(0): 经济类型
inline constexpr int kFundSource = 3;           // Combo1(3): 资金来源
inline constexpr int kMiningMethod = 4;         // Combo1(4): 开采方式
inline constexpr int kDressingMethod = 5;       // Combo1(5): 选矿方法
inline constexpr int kAcquisition = 6;          // Combo1(6): 采矿权取得方式
inline constexpr int kPriceDisposal = 7;        // Combo1(7): 价款处置
}  // namespace appbox

/// The approval page's boxes (SPdata) that the screens read by name, on the new-registration screen
/// and on every case screen that places its rows (caseApprovalFields).
namespace approvalbox {
inline constexpr int kMiningMethod = 13;   // SPdata(13): the review copy of 开采方式
inline constexpr int kEconomicType = 20;   // SPdata(20): the review copy of 经济类型
inline constexpr int kAcceptanceDate = 6;  // SPdata(6): 受理日期
inline constexpr int kLicenceNo = 7;       // SPdata(7): 许可证号
inline constexpr int kIssueYear = 8;       // SPdata(8) to (10): 签发时间 as year, month and day
inline constexpr int kIssueMonth = 9;
inline constexpr int kIssueDay = 10;
}  // namespace approvalbox

}  // namespace registration
