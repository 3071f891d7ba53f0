#pragma once
// The field table of an application of 采矿申请登记 as the new-registration screen shows it: the boxes
// p1DATA, SPdata and Combo1, the mineral box and the coordinate grid that hold its columns, with their
// captions, tool tips, pages, length limits, binding rules and submission-file keys. The checks and the
// submission reader of the kit read it; the approval page's rows are those of every case screen that
// amends a registered right.

#include "forms/frame/FieldTable.h"
#include "forms/frame/PageColumns.h"

#include <QRectF>
#include <vector>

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

/// Where the former right's boxes lie on the first page of a change or an extension.
struct FormerRightPlaces {
  forms::PageColumns columns;  // the page's two columns
  int licenceSize = 0;         // 原许可证号's column size
  double dateWidth = 0;        // the width of 原有效期起 and 原有效期止
  QRectF validTo;              // 原有效期止
  QRectF validToCaption;       // its caption "至"
};

/// The rows that open the first page (tab 1) of a change or an extension, in saving order: 申请人, 电话,
/// 地址, 邮编, 矿山名称 (the holderbox boxes of array), 原许可证号, 原有效期起 and 原有效期止.
std::vector<forms::FieldSpec> formerRightRows(const QString& array, const FormerRightPlaces& places);

/// The field table of a change or an extension, in saving order: the rows that open its first page
/// (formerRightRows of array), its own rows, then the approval page's rows on its approval tab
/// (caseApprovalFields).
forms::FieldTable rightCaseFields(const QString& table, const QString& array, const FormerRightPlaces& places,
                                  const std::vector<forms::FieldSpec>& own, int approvalPage);

/// The boxes that open the first page of a registration screen (p1DATA, and bgDATA, yxDATA and zxDATA
/// of the change, extension and cancellation screens; the delineation screen's box 4 holds 矿区名称).
namespace holderbox {
inline constexpr int kApplicant = 0;  // 申请人
inline constexpr int kPhone = 1;      // 电话
inline constexpr int kAddress = 2;    // 地址
inline constexpr int kPostcode = 3;   // 邮编
inline constexpr int kMineName = 4;   // 矿山名称
}  // namespace holderbox

/// The former right's boxes that follow them on the change, extension and cancellation screens.
namespace formerbox {
inline constexpr int kFormerLicence = 5;  // 原许可证号
inline constexpr int kValidFrom = 6;      // 原有效期起
inline constexpr int kValidTo = 7;        // 原有效期止
}  // namespace formerbox

/// The boxes of the application that the screens read by name: positions in p1DATA and Combo1.
namespace appbox {
using namespace holderbox;
inline constexpr int kAuthority = 5;                // p1DATA(5): 项目审批机关
inline constexpr int kApprovalNo = 6;               // p1DATA(6): 批准文号
inline constexpr int kInvestment = 7;               // p1DATA(7): 投资额
inline constexpr int kCapital = 8;                  // p1DATA(8): 注册资金
inline constexpr int kBank = 9;                     // p1DATA(9): 开户银行
inline constexpr int kServiceYears = 11;            // p1DATA(11): 设计年限
inline constexpr int kDesignScale = 12;             // p1DATA(12): 设计规模
inline constexpr int kGeologyReport = 13;           // p1DATA(13): 地质报告审批情况
inline constexpr int kOreGrade = 14;                // p1DATA(14): 矿石品位
inline constexpr int kCoRecovery = 15;              // p1DATA(15): 综合回收
inline constexpr int kMiningProcess = 16;           // p1DATA(16): 采矿方法
inline constexpr int kRecoveryRate = 17;            // p1DATA(17): 采矿回采率
inline constexpr int kDilutionRate = 18;            // p1DATA(18): 矿石贫化率
inline constexpr int kDressingRecovery = 19;        // p1DATA(19): 选矿回收率
inline constexpr int kFinalProduct = 20;            // p1DATA(20): 最终产品
inline constexpr int kExplorationAcquisition = 21;  // p1DATA(21): 探矿权取得方式
inline constexpr int kPriceDisposalWay = 22;        // p1DATA(22): 价款处置方式
inline constexpr int kUpperDepth = 23;              // p1DATA(23): 采深上限
inline constexpr int kLowerDepth = 24;              // p1DATA(24): 采深下限
inline constexpr int kArea = 25;                    // p1DATA(25): 矿区面积
inline constexpr int kUseFee = 26;                  // p1DATA(26): 采矿权使用费
inline constexpr int kLegalPerson = 27;             // p1DATA(27): 法定代表人
inline constexpr int kFiller = 28;                  // p1DATA(28): 填表人
inline constexpr int kProvenReserves = 29;          // p1DATA(29): 探明地质储量
inline constexpr int kDesignReserves = 30;          // p1DATA(30): 设计利用储量
inline constexpr int kOtherMinerals = 31;           // p1DATA(31): 其它主矿种
inline constexpr int kDistrict = 32;                // p1DATA(32): 所在行政区
inline constexpr int kExplorationLicence = 33;      // p1DATA(33): 勘查许可证号
inline constexpr int kPriceDue = 34;                // p1DATA(34): 应缴纳采矿权价款
inline constexpr int kTotalReserves = 35;           // p1DATA(35): 总储量
inline constexpr int kEconomicType = 0;             // Combo1(0): 经济类型
inline constexpr int kInvestmentUnit = 1;           // Combo1(1): 投资额单位
inline constexpr int kCapitalUnit = 2;              // Combo1(2): 注册资金单位
inline constexpr int kFundSource = 3;               // Combo1(3): 资金来源
inline constexpr int kMiningMethod = 4;             // Combo1(4): 开采方式
inline constexpr int kDressingMethod = 5;           // Combo1(5): 选矿方法
inline constexpr int kAcquisition = 6;              // Combo1(6): 采矿权取得方式
inline constexpr int kPriceDisposal = 7;            // Combo1(7): 价款处置
}  // namespace appbox

/// The approval page's boxes (SPdata) that the screens read by name, on the new-registration screen
/// and on every case screen that places its rows (caseApprovalFields).
namespace approvalbox {
inline constexpr int kIssuer = 0;          // SPdata(0): 签发
inline constexpr int kRechecker = 1;       // SPdata(1): 复核, captioned "审核："
inline constexpr int kAuditor = 2;         // SPdata(2): 审核, captioned "复核："
inline constexpr int kReviewer = 3;        // SPdata(3): 审查人
inline constexpr int kReviewOpinion = 4;   // SPdata(4): 审查人意见
inline constexpr int kHolder = 5;          // SPdata(5): the review copy of 采矿权人
inline constexpr int kAcceptanceDate = 6;  // SPdata(6): 受理日期
inline constexpr int kLicenceNo = 7;       // SPdata(7): 许可证号
inline constexpr int kIssueYear = 8;       // SPdata(8) to (10): 签发时间 as year, month and day
inline constexpr int kIssueMonth = 9;
inline constexpr int kIssueDay = 10;
inline constexpr int kAddress = 11;       // SPdata(11): the review copy of 地址
inline constexpr int kMineName = 12;      // SPdata(12): the review copy of 矿山名称
inline constexpr int kMiningMethod = 13;  // SPdata(13): the review copy of 开采方式
inline constexpr int kMineral = 14;       // SPdata(14): the review copy of 开采矿种
inline constexpr int kScale = 15;         // SPdata(15): the review copy of 生产规模
inline constexpr int kArea = 16;          // SPdata(16): the review copy of 矿区面积
inline constexpr int kValidFrom = 17;     // SPdata(17): 有效期起
inline constexpr int kValidTo = 18;       // SPdata(18): 有效期止
inline constexpr int kEconomicType = 20;  // SPdata(20): the review copy of 经济类型
inline constexpr int kValidPeriod = 22;   // SPdata(22): 有效期限
/// The review copies of the depth range: the new registration's upper depth stands in SPdata(21) and
/// its lower in SPdata(19); the change, extension and cancellation screens hold them the other way round.
inline constexpr int kNewUpperDepth = 21;
inline constexpr int kNewLowerDepth = 19;
inline constexpr int kCaseUpperDepth = kNewLowerDepth;
inline constexpr int kCaseLowerDepth = kNewUpperDepth;
}  // namespace approvalbox

}  // namespace registration
