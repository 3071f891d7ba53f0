#pragma once
// The pieces of writing a case record into a row and showing it in the boxes that the case screens'
// records share: the null-safe box texts, a rule's write into a column, the coordinates with their
// extent, the reviewer text cut to its column, the issue date in its three boxes, the mineral box and
// the economic-type list.

#include "common/core/db/Record.h"
#include "forms/frame/CaseDraft.h"
#include "veltrane/registration/casekit/CaseRecord.h"
#include "veltrane/registration/casekit/RecordRules.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>

class QComboBox;
class QWidget;

namespace recordwrites {

/// The box's text; "" for a missing box.
QString text(const QWidget* box);
/// Puts a text into a box that exists.
void setText(QWidget* box, const QString& value);

/// Writes a rule's result into the column of the draft (an unchanged column must still be in the row).
void apply(CaseDraft& draft, const QString& column, const recordrules::ColumnWrite& write);
/// The same straight into a row; a column the row lacks is added to refused.
void apply(db::Record& row, const QString& column, const recordrules::ColumnWrite& write, QStringList& refused);
/// 区域坐标 and its extent 东经起, 东经止, 北纬起, 北纬止.
void applyCoordinates(CaseDraft& draft, const QString& coordinates);
void applyCoordinates(db::Record& row, const QString& coordinates, QStringList& refused);
/// 审查人 cut to the declared size of its column in table.
void applyReviewer(CaseDraft& draft, const QString& table, const QString& reviewer);
void applyReviewer(db::Record& row, const QString& table, const QString& reviewer, QStringList& refused);

/// Shows 签发时间 as year, month and day without leading zeros; all three empty for none.
void showIssueDate(const std::array<QWidget*, 3>& boxes, const QDate& issued);
/// Shows a mineral code as the code, a blank and its name (empty for an empty code). Returns the
/// mineral's design-scale unit, or nothing when the code is empty, no connection is given or the unit
/// cannot be read (that failure is shown).
std::optional<QString> showMineral(QWidget* box, const RecordContext& context, const QString& code);
/// Shows a read that failed while a case was shown, over the box's window, as the case screens show a
/// database failure ("错误代码", the number and the driver's text; the program's title).
void showReadFailure(QWidget* box, const db::DbResult& failure);
/// Chooses the economic-type entry whose leading number is the stored code; none when none matches.
void showEconomicType(QComboBox* box, const QString& stored);

}  // namespace recordwrites
