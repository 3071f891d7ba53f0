#pragma once
// Date validity and validity periods. A period (有效期限) is a text "Y.M": whole years, a point,
// whole months ("5.0" five years, "1.6" one year six months, "0.10" ten months, "1.1" one year and
// one month); a text without a point is years only.

#include "common/core/ui/Message.h"

#include <QDate>
#include <QString>

namespace period {

/// True for an empty text and for a date on or after 1900-01-01; false for a text that is no date
/// and for an earlier date.
bool IsValidDate(const QString& text);

/// The date the period later, as text "yyyy/m/d" ("/" between the parts; year and month without
/// leading zeros; the day as the text wrote it, so "2005/01/05" plus "2.0" gives "2007/1/05"). Where
/// that day does not exist in the resulting month, the month's last day is taken ("2005/01/31" plus
/// "0.1" gives "2005/2/28"). Months above 11 in the period carry into years. "" when the first
/// argument is no date or the result lies outside the calendar.
QString AddPeriodToDate(const QString& dateText, const QString& period);

/// The period between two dates as "Y.M" with months 0 to 11: the whole months from the earlier to
/// the later date, counted the way AddPeriodToDate adds them, so that
/// PeriodBetween(d, AddPeriodToDate(d, p)) gives p back. The order of the dates does not matter.
/// An end text that is no date gives "" refused with "有效期止非时间型数值!" (title "错误", warning
/// icon); a start text that is no date gives "" without a refusal.
ui::Refusable<QString> PeriodBetween(const QString& startText, const QString& endText);

/// Whether two period texts give the same whole months ("5" and "5.0", "1.12" and "2.0").
bool samePeriod(const QString& a, const QString& b);

/// The order of a licence's dates, the same on every screen and on the way to the provincial server:
/// true when the issue date lies before the acceptance date (calendar days; both must be valid).
bool issuedBeforeAccepted(const QDate& issued, const QDate& accepted);
/// The refusal of such an issue date: "签发日期小于受理日期！".
QString issuedBeforeAcceptedText();

}  // namespace period
