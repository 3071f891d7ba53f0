#pragma once
// The field table of the extension screen extent (table 采矿延续登记): the application boxes yxDATA,
// the economic-type list Combo1, the approval boxes SPdata (placed as on every case screen's approval
// page, with the locked depth, area and method copies that this screen stores), and the keys of the
// extension submission file.

#include "forms/frame/FieldTable.h"

#include <QString>

inline const QString kYxArray = QStringLiteral("yxDATA");
inline const QString kExtentEconomicCombo = QStringLiteral("Combo1");  // 经济类型, entries "code. name"

/// The tabs of the extension screen, from 1.
enum ExtentTab { kExtentFirst = 1, kExtentApproval = 2 };

const FieldTable& extentFields();
