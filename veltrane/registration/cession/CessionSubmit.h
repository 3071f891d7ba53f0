#pragma once
// Reading an applicant's transfer submission file (kind line "***采矿转让登记项目内容***") into a new
// pending transfer of 采矿转让登记 (项目类型 60): every key names a column of the table itself, any value
// may go on over continuation lines (the last one of the file too), and the file carries no area.

#include "forms/cases/SubmitReader.h"

#include <QDate>

namespace registration {

/// The format of a transfer submission file.
forms::SubmitFormat transferSubmitFormat();

/// Readfile: checks the two header lines and reads the file into a new transfer application, whole or
/// not at all. Every refusal has been shown when this returns.
forms::SubmitOutcome readTransferFile(db::Connection& connection, const QString& path, const QDate& today,
                                      const ui::Ask& ask);

}  // namespace registration
