#pragma once
// Reading an applicant's cancellation submission file (kind line "***采矿注销登记项目内容***") into a
// new pending cancellation of 采矿注销登记 (项目类型 90), through the general submission reader with
// the keys of the cancellation screen's field table. The licence to cancel, cut to its 13 characters,
// fills both 原许可证号 and 许可证号; 受理日期 is today.

#include "forms/cases/SubmitReader.h"

#include <QDate>

namespace registration {

/// The format of a cancellation submission file.
forms::SubmitFormat finishSubmitFormat();

/// Readfile: checks the two header lines and reads the file into a new cancellation.
forms::SubmitOutcome readFinishFile(db::Connection& connection, const QString& path, const QDate& today,
                                    const ui::Ask& ask = ui::askOver(nullptr));

}  // namespace registration
