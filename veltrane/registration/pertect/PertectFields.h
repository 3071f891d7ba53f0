#pragma once
// The field table of the planning-area screen Pertect_Area (table 国家规划区域): the five boxes p1DATA
// and the coordinate grid of its single page, with the keys of the planning-area submission file.

#include "forms/frame/FieldTable.h"

#include <QString>

inline const QString kPertectP1 = QStringLiteral("p1DATA");

const FieldTable& pertectFields();
