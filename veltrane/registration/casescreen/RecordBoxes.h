#pragma once
// Showing a case record in the boxes of a case screen, as the records of the case screens share it:
// the null-safe box texts, the issue date in its three boxes, the mineral box, a read failure and the
// economic-type list.

#include "common/core/db/DbError.h"
#include "common/core/ui/Message.h"
#include "veltrane/registration/casescreen/CaseRecord.h"

#include <QDate>
#include <QString>
#include <array>
#include <optional>

namespace forms {
class CoordGrid;
}  // namespace forms
class QComboBox;
class QWidget;

namespace registration {

namespace recordboxes {

/// The box's text; "" for a missing box.
QString text(const QWidget* box);
/// Puts a text into a box that exists.
void setText(QWidget* box, const QString& value);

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
/// 计 算 of a coordinates page: the grid checks its rows without the elevation rules (showing its own
/// messages); when it accepts them, the figures of their coordinates (areacalculation::calculateArea, its
/// messages through ask) go into the boxes upper depth, lower depth, area and use fee (a depth only when
/// found; a missing box is left out).
void calculateArea(forms::CoordGrid& grid, const QString& useFeeRate, const ui::Ask& ask,
                   const std::array<QWidget*, 4>& boxes);

}  // namespace recordboxes

}  // namespace registration
