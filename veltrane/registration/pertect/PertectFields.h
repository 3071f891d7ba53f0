#pragma once
// The field table of the planning-area screen Pertect_Area (table 国家规划区域): the five boxes p1DATA
// and the coordinate grid of its single page, with the keys of the planning-area submission file.

#include "forms/frame/FieldTable.h"

#include <QString>

namespace registration {

inline const QString kPertectP1 = QStringLiteral("p1DATA");

const forms::FieldTable& pertectFields();

/// The boxes of the planning-area screen that it reads by name.
namespace pertectbox {
inline constexpr int kName = 0;      // p1DATA(0): 区域名称
inline constexpr int kKind = 1;      // p1DATA(1): 区域类别
inline constexpr int kApproval = 2;  // p1DATA(2): 批准机关及文号
inline constexpr int kArea = 3;      // p1DATA(3): 区域面积
inline constexpr int kDistrict = 4;  // p1DATA(4): 所在行政区
}  // namespace pertectbox

}  // namespace registration
