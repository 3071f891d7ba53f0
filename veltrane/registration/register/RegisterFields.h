#pragma once
// The field table of the new-registration screen (采矿申请登记): the boxes p1DATA, SPdata and Combo1,
// the mineral box and the coordinate grid that hold its columns, with their captions, tool tips, pages, length limits,
// binding rules and submission-file keys.

#include "forms/frame/FieldTable.h"

/// The table; built once.
const FieldTable& registerFields();

/// The approval rows (SPdata) as another case screen's approval page takes them: on the page given,
/// without submission keys, 许可证号 written as shown, the period named 许可证有效期限 with at most six
/// characters.
std::vector<FieldSpec> caseApprovalRows(int page);

/// The names of the control arrays in the table.
inline const QString kP1Array = QStringLiteral("p1DATA");
inline const QString kSpArray = QStringLiteral("SPdata");
inline const QString kComboArray = QStringLiteral("Combo1");
inline const QString kMineralBox = QStringLiteral("KCDM");
inline const QString kGridBox = QStringLiteral("Grid_Graph1");
