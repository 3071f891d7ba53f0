#pragma once
// The field table of the delineation screen Pre_Area (table 划定矿区范围): the application boxes
// p1DATA (第一页, and the depth and area boxes of the area page), the mineral box, the acquisition-method
// list KnCOM, the coordinate grid and the approval boxes SPdata, with the keys of the delineation
// submission file.

#include "forms/frame/FieldTable.h"

#include <QString>

inline const QString kPreAreaP1 = QStringLiteral("p1DATA");
inline const QString kPreAreaSp = QStringLiteral("SPdata");
inline const QString kAcquisitionCombo = QStringLiteral("KnCOM");

/// The tabs of the delineation screen, from 1.
enum PreAreaTab { kPreAreaFirst = 1, kPreAreaRange = 2, kPreAreaApproval = 3 };

const FieldTable& preAreaFields();
