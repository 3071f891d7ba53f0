#pragma once
// Reading an applicant's delineation submission file (kind line "***采矿划定矿区范围登记内容***") into a
// new pending delineation of 划定矿区范围, through the general submission reader with the keys of the
// delineation screen's field table: a taken 矿区名称 stops the reading, and the area is computed from
// the coordinates (the file's own 矿区面积 line is not used).

#include "forms/cases/SubmitReader.h"

#include <QDate>

namespace registration {

/// The format of a delineation submission file; nameTaken is the name test (every row counts).
forms::SubmitFormat preAreaSubmitFormat(const std::function<db::ReadResult<bool>(const QString&)>& nameTaken,
                                        const ui::Ask& ask);

/// Readfile: checks the two header lines and reads the file into a new delineation. Every refusal has
/// been shown when this returns.
forms::SubmitOutcome readPreAreaFile(db::Connection& connection, const QString& path, const QDate& today,
                                     const ui::Ask& ask);

}  // namespace registration
