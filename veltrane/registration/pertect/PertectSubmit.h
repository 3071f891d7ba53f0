#pragma once
// Reading a planning-area submission file (kind line "***国家矿区范围登记内容***") into a new row of
// 国家规划区域 through the general submission reader: name, category, approval and the coordinate
// block, whose area goes into 区域面积. The bounding box is stored with the coordinates, so that the
// overlap check's box filter finds an imported area before it is ever saved from the screen.

#include "forms/cases/SubmitReader.h"

namespace registration {

/// The format of a planning-area submission file.
forms::SubmitFormat pertectSubmitFormat(const ui::Ask& ask);

/// Readfile: checks the two header lines and reads the file into a new planning area.
forms::SubmitOutcome readPertectFile(db::Connection& connection, const QString& path, const ui::Ask& ask);

}  // namespace registration
