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
inline constexpr int kIssuer = 0;             // SPdata(0): 签发
inline constexpr int kRechecker = 1;          // SPdata(1): 复核
inline constexpr int kAuditor = 2;            // SPdata(2): 审核
inline constexpr int kReviewer = 3;           // SPdata(3): 审查人
inline constexpr int kApprovalNo = 5;         // SPdata(5): 审批文号
inline constexpr int kTransferorCopy = 6;     // SPdata(6): the copy of 转让申请人
inline constexpr int kTransfereeCopy = 8;     // SPdata(8): the copy of 受让人
inline constexpr int kIssueYear = 10;         // SPdata(10) to (12): 签发时间 as year, month and day
inline constexpr int kIssueMonth = 11;
inline constexpr int kIssueDay = 12;
inline constexpr int kNoticeNo = 0;             // p1DATA(0): 审批通知书文号
inline constexpr int kTransferor = 1;           // p1DATA(1): 转让申请人
inline constexpr int kLegalPerson = 2;          // p1DATA(2): 法定代表人
inline constexpr int kAddress = 3;              // p1DATA(3): 地址
inline constexpr int kPhone = 4;                // p1DATA(4): 电话
inline constexpr int kPostcode = 6;             // p1DATA(6): 邮编
inline constexpr int kFormerAuthority = 13;     // p1DATA(13): 原项目审批机关
inline constexpr int kFormerPeriod = 14;        // p1DATA(14): 原有效期限
inline constexpr int kFormerValidFrom = 15;     // p1DATA(15): 原有效期起
inline constexpr int kFormerValidTo = 16;       // p1DATA(16): 原有效期止
inline constexpr int kAppraisal = 17;           // p1DATA(17): 采矿权评估值
inline constexpr int kTransferPrice = 18;       // p1DATA(18): 转让价格
inline constexpr int kUseFeeDue = 22;           // p1DATA(22): 应缴使用费, the first fee box
inline constexpr int kUseFeeRelief = 23;        // p1DATA(23): 减免使用费
inline constexpr int kUseFeePaid = 24;          // p1DATA(24): 实缴使用费
inline constexpr int kCompensationDue = 25;     // p1DATA(25): 应缴补偿费
inline constexpr int kCompensationRelief = 26;  // p1DATA(26): 减免补偿费
inline constexpr int kCompensationPaid = 27;    // p1DATA(27): 实缴补偿费
inline constexpr int kPriceDue = 28;            // p1DATA(28): 应缴采矿权价款
inline constexpr int kPriceRelief = 29;         // p1DATA(29): 减免采矿权价款
inline constexpr int kPricePaid = 30;           // p1DATA(30): 实缴采矿权价款
inline constexpr int kArea = 31;                // p1DATA(31): 矿区面积
inline constexpr int kResourceTaxDue = 55;      // p1DATA(55): 应缴资源税
inline constexpr int kResourceTaxRelief = 56;   // p1DATA(56): 减免资源税
inline constexpr int kResourceTaxPaid = 57;     // p1DATA(57): 实缴资源税
inline constexpr int kPlace = 32;               // p1DATA(32): 地理位置
inline constexpr int kSignDate = 49;            // p1DATA(49): 主管签字时间, kept whole beside its parts
inline constexpr int kTransferee = 34;          // p1DATA(34): 受让人
inline constexpr int kSignYear = 52;            // p1DATA(52) to (54): 主管签字时间 as year, month and day
inline constexpr int kSignMonth = 53;
inline constexpr int kSignDay = 54;
inline constexpr int kEconomicType = 0;      // Combo1(0): 经济类型
inline constexpr int kGainMethod = 1;        // Combo1(1): 采矿权获得方式
inline constexpr int kTransferMethod = 2;    // Combo1(2): 采矿权转让方式
inline constexpr int kPriceMethod = 4;       // Combo1(4): 采矿权价款缴纳方式
inline constexpr int kRangeUpperDepth = 14;  // bgDATA(14): 采深上限
inline constexpr int kRangeLowerDepth = 15;  // bgDATA(15): 采深下限
inline constexpr int kRangeUseFee = 16;      // bgDATA(16): 采矿权使用费
inline constexpr int kRangeArea = 17;        // bgDATA(17): 矿区面积
}  // namespace cessionbox

}  // namespace registration
