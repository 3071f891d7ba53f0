#pragma once
// The field table of the new-registration screen (采矿申请登记): the boxes p1DATA, SPdata and Combo1,
// the mineral box and the coordinate grid that hold its columns, with their captions, tool tips, pages, length limits,
// binding rules and submission-file keys.

#include "forms/frame/FieldTable.h"

/// The table; built once.
const FieldTable& registerFields();

/// The names of the control arrays in the table.
inline const QString kP1Array = QStringLiteral("p1DATA");
inline const QString kSpArray = QStringLiteral("SPdata");
inline const QString kComboArray = QStringLiteral("Combo1");
inline const QString kMineralBox = QStringLiteral("KCDM");
inline const QString kGridBox = QStringLiteral("Grid_Graph1");

/// The approval page's rows (SPdata) as a case screen that amends a registered right places them on its
/// own approval tab: no submission keys, 许可证号 written back as shown, 有效期限 of at most six
/// characters named "许可证有效期限" by the checks.
std::vector<FieldSpec> caseApprovalFields(int page);
