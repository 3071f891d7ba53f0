#pragma once
// The field table of the extension screen extent (table 采矿延续登记): the application boxes yxDATA,
// the economic-type list Combo1, the approval boxes SPdata (placed as on every case screen's approval
// page, with the locked depth, area and method copies that this screen stores), and the keys of the
// extension submission file.

#include "forms/frame/FieldTable.h"

#include <QString>

namespace registration {

inline const QString kYxArray = QStringLiteral("yxDATA");
inline const QString kExtentEconomicCombo = QStringLiteral("Combo1");  // 经济类型, entries "code. name"

/// The tabs of the extension screen, from 1.
enum ExtentTab { kExtentFirst = 1, kExtentApproval = 2 };

const forms::FieldTable& extentFields();

/// The boxes of the extension screen that it reads by name (yxDATA).
namespace extentbox {
inline constexpr int kMineName = 4;       // yxDATA(4): 矿山名称
inline constexpr int kFormerLicence = 5;  // yxDATA(5): 原许可证号
}  // namespace extentbox

}  // namespace registration
