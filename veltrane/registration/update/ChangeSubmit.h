#pragma once
// Reading an applicant's change submission file (kind line "***采矿变更登记项目内容***") into a new
// pending change application of 采矿变更登记 (项目类型 20), through the general submission reader with
// the keys of the change screen's field table. The change's own: the former licence cut to its 13
// characters, and the area and use fee computed from the coordinates.

#include "forms/cases/SubmitReader.h"

#include <QDate>

namespace registration {

struct ChangeSubmitContext {
  QString useFeeRate;  // yuan per km² and year, as text
  QDate today = QDate::currentDate();
  ui::Ask ask = ui::askOver(nullptr);  // shows the messages
};

/// 原许可证号 cut to its first 13 characters (a file may carry a longer number).
void cutFormerLicence(db::Record& row);

/// The format of a change submission file.
forms::SubmitFormat changeSubmitFormat(const ChangeSubmitContext& context);

/// Readfile: checks the two header lines and reads the file into a new change application.
forms::SubmitOutcome readChangeFile(db::Connection& connection, const QString& path,
                                    const ChangeSubmitContext& context);

}  // namespace registration
