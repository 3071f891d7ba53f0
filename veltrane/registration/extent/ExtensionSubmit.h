#pragma once
// Reading an applicant's extension submission file (kind line "***采矿延续登记项目内容***") into a new
// pending extension of 采矿延续登记 (项目类型 30, 受理日期 the day of the reading), through the general
// submission reader with the keys of the extension screen's field table: the holder's data, the former
// licence (cut to 13 characters) and validity, and the two multi-line texts 延续理由 and 保有地质储量.
// The file carries no area; approval, validity and licence keys are not taken.

#include "forms/cases/SubmitReader.h"

#include <QDate>

namespace registration {

/// The format of an extension submission file.
forms::SubmitFormat extensionSubmitFormat();

/// Readfile: checks the two header lines and reads the file into a new extension application. Every
/// refusal has been shown when this returns.
forms::SubmitOutcome readExtensionFile(db::Connection& connection, const QString& path, const QDate& today,
                                       const ui::Ask& ask);

}  // namespace registration
