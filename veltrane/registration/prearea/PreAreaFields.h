#pragma once
// The field table of the delineation screen Pre_Area (table 划定矿区范围): the application boxes
// p1DATA (第一页, and the depth and area boxes of the area page), the mineral box, the acquisition-method
// list KnCOM, the coordinate grid and the approval boxes SPdata, with the keys of the delineation
// submission file.

#include "forms/frame/FieldTable.h"
#include "veltrane/registration/caselogic/ApplicationFields.h"

#include <QString>

namespace registration {

inline const QString kPreAreaP1 = QStringLiteral("p1DATA");
inline const QString kPreAreaSp = QStringLiteral("SPdata");
inline const QString kAcquisitionCombo = QStringLiteral("KnCOM");

/// The tabs of the delineation screen, from 1.
enum PreAreaTab { kPreAreaFirst = 1, kPreAreaRange = 2, kPreAreaApproval = 3 };

const forms::FieldTable& preAreaFields();

/// The boxes of the delineation screen that it reads by name.
namespace preareabox {
using namespace holderbox;                      // its box 4 is kZoneName
inline constexpr int kZoneName = 4;             // p1DATA(4): 矿区名称
inline constexpr int kPlannedScale = 5;         // p1DATA(5): 规划规模
inline constexpr int kPlannedCapacity = 6;      // p1DATA(6): 规划生产能力
inline constexpr int kPeriod = 7;               // p1DATA(7): 保留期限
inline constexpr int kValidFrom = 8;            // p1DATA(8): 有效期起
inline constexpr int kValidTo = 9;              // p1DATA(9): 有效期止
inline constexpr int kLegalPerson = 10;         // p1DATA(10): 法定代表人
inline constexpr int kUpperDepth = 11;          // p1DATA(11): 采深上限
inline constexpr int kLowerDepth = 12;          // p1DATA(12): 采深下限
inline constexpr int kArea = 13;                // p1DATA(13): 矿区面积
inline constexpr int kGeologicalReserves = 14;  // p1DATA(14): 地质储量
inline constexpr int kMineableReserves = 15;    // p1DATA(15): 可采储量
inline constexpr int kAuthority = 16;           // p1DATA(16): 审批机关
inline constexpr int kApprovalNo = 17;          // p1DATA(17): 批准文号
inline constexpr int kOtherMinerals = 18;       // p1DATA(18): 其它主矿种
inline constexpr int kDistrict = 19;            // p1DATA(19): 所在行政区
inline constexpr int kLicenceNo = 20;           // p1DATA(20): 许可证号
inline constexpr int kArchiveNo = 21;           // p1DATA(21): 项目档案号
inline constexpr int kExplorationLicence = 22;  // p1DATA(22): 勘查许可证号
inline constexpr int kTotalReserves = 23;       // p1DATA(23): 总储量
inline constexpr int kIssuer = 0;               // SPdata(0): 签发
inline constexpr int kRechecker = 1;            // SPdata(1): 复核, captioned "审核："
inline constexpr int kAuditor = 2;              // SPdata(2): 审核, captioned "复核："
inline constexpr int kReviewer = 3;             // SPdata(3): 审查人
inline constexpr int kReviewApplicant = 4;      // SPdata(4): the review copy of 申请人
inline constexpr int kReviewZoneName = 5;       // SPdata(5): the review copy of 矿区名称
inline constexpr int kAcceptanceDate = 6;       // SPdata(6): 受理日期
inline constexpr int kReviewOpinion = 7;        // SPdata(7): 审查意见
inline constexpr int kIssueYear = 8;            // SPdata(8) to (10): 签发时间 as year, month and day
inline constexpr int kIssueMonth = 9;
inline constexpr int kIssueDay = 10;
}  // namespace preareabox

}  // namespace registration
