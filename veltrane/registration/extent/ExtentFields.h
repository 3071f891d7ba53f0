#pragma once
// The field table of the extension screen extent (table 采矿延续登记): the application boxes yxDATA,
// the economic-type list Combo1, the approval boxes SPdata (placed as on every case screen's approval
// page, with the locked depth, area and method copies that this screen stores), and the keys of the
// extension submission file.

#include "forms/frame/FieldTable.h"
#include "veltrane/registration/caselogic/ApplicationFields.h"

#include <QString>

namespace registration {

inline const QString kYxArray = QStringLiteral("yxDATA");
inline const QString kExtentEconomicCombo = QStringLiteral("Combo1");  // 经济类型, entries "code. name"

/// 项目类型 of a new extension.
inline constexpr qint16 kExtensionPendingType = 30;

/// The tabs of the extension screen, from 1.
enum ExtentTab { kExtentFirst = 1, kExtentApproval = 2 };

const forms::FieldTable& extentFields();

/// The boxes of the extension screen that it reads by name (yxDATA).
namespace extentbox {
using namespace holderbox;
using namespace formerbox;
inline constexpr int kReason = 8;       // yxDATA(8): 延续理由
inline constexpr int kLegalPerson = 9;  // yxDATA(9): 法定代表人
inline constexpr int kFiller = 10;      // yxDATA(10): 填表人
inline constexpr int kReserves = 11;    // yxDATA(11): 保有储量
inline constexpr int kScale = 12;       // yxDATA(12): 生产规模
inline constexpr int kDistrict = 13;    // yxDATA(13): 所在行政区
}  // namespace extentbox

}  // namespace registration
