#pragma once
// The pieces of writing a case record into a draft or a row that the case screens' records share: a
// rule's write into a column, the coordinates with their extent, the reviewer text cut to its column.
// Showing a record in the boxes is casescreen/RecordBoxes.

#include "common/core/cases/CaseDraft.h"
#include "common/core/db/Record.h"
#include "veltrane/registration/caselogic/RecordRules.h"

#include <QString>
#include <QStringList>

namespace registration {

namespace recordwrites {

/// Writes a rule's result into the column of the draft (an unchanged column must still be in the row).
void apply(casestore::CaseDraft& draft, const QString& column, const recordrules::ColumnWrite& write);
/// The same straight into a row; a column the row lacks is added to refused.
void apply(db::Record& row, const QString& column, const recordrules::ColumnWrite& write, QStringList& refused);
/// 区域坐标 and its extent 东经起, 东经止, 北纬起, 北纬止.
void applyCoordinates(casestore::CaseDraft& draft, const QString& coordinates);
void applyCoordinates(db::Record& row, const QString& coordinates, QStringList& refused);
/// 审查人 cut to the declared size of its column in table.
void applyReviewer(casestore::CaseDraft& draft, const QString& table, const QString& reviewer);
void applyReviewer(db::Record& row, const QString& table, const QString& reviewer, QStringList& refused);

}  // namespace recordwrites

}  // namespace registration
