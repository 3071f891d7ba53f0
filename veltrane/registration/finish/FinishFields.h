#pragma once
// The field table of the cancellation screen Finish (table 采矿注销登记): the application boxes zxDATA
// on 第一页 with the keys of the cancellation submission file, and the approval boxes SPdata (placed as
// on the new-registration screen's approval page) that hold columns of their own.

#include "forms/frame/FieldTable.h"
#include "veltrane/registration/caselogic/ApplicationFields.h"

#include <QString>

namespace registration {

inline const QString kZxArray = QStringLiteral("zxDATA");

/// The tabs of the cancellation screen, from 1.
enum FinishTab { kFinishFirst = 1, kFinishApproval = 2 };

const forms::FieldTable& finishFields();

/// The boxes of the cancellation screen that it reads by name (zxDATA).
namespace finishbox {
using namespace holderbox;
using namespace formerbox;
inline constexpr int kReason = 8;             // zxDATA(8): 注销原因
inline constexpr int kLegalPerson = 9;        // zxDATA(9): 法定代表人
inline constexpr int kFiller = 10;            // zxDATA(10): 填表人
inline constexpr int kAuthority = 11;         // zxDATA(11): 项目审批机关
inline constexpr int kApprovalNo = 12;        // zxDATA(12): 批准文号
inline constexpr int kCompensationPaid = 13;  // zxDATA(13): 补偿费交纳情况
inline constexpr int kUseFeePaid = 14;        // zxDATA(14): 使用费交纳情况
inline constexpr int kPriceDisposal = 15;     // zxDATA(15): 价款处置情况
inline constexpr int kRemark = 16;            // zxDATA(16): 备注
inline constexpr int kReserves = 17;          // zxDATA(17): 保有储量
inline constexpr int kDistrict = 18;          // zxDATA(18): 所在行政区
}  // namespace finishbox

}  // namespace registration
