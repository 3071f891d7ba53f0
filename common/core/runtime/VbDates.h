#pragma once
// Date texts as the screens accept them, and the date rules of the old desktop runtime that the
// screens rely on (IsDate, CDate, the 1900 validity bound, the date separator).
//
// Accepted forms (blanks around the parts are allowed; year always four digits, 0100 to 9999):
//   "2004/2/29", "2004/02/29", "2004-2-29", "2004-02-29"   year, month, day with "/" or "-"
//   "2004年2月29日", "2004年02月29日", "2004 年 2 月 29 日"
//   "2004/2", "2004-02", "2004年2月"                        year and month: the first of the month
// each optionally followed by a time "10:30" or "10:30:15" (24-hour clock).
// Refused: impossible days ("2004/2/30"), two-digit years, day-month swaps (the old runtime read
// "2004/13/1" as 13 January; here it is no date), a time without a date, other orders.

#include <QDate>
#include <QDateTime>
#include <QStringView>
#include <optional>

namespace vb {

/// The system date separator: "/" in every date pattern ("yyyy/mm/dd") stands for it. Fixed on this
/// platform so that stored and shown dates never depend on the desktop's locale.
inline constexpr QChar gDateSep{u'/'};

/// Whether a year and month without a day count as a date (the first day of that month).
enum class DateForms { WithYearMonth, DayRequired };

/// CDate: the date and time of a text in one of the accepted forms; the time is 00:00 when the text
/// gives none. The value is a plain calendar date-time (Qt::UTC, so no daylight-saving gap can move it).
/// std::nullopt for any other text, including the empty one.
std::optional<QDateTime> cDateTime(QStringView text, DateForms forms = DateForms::WithYearMonth);

/// The date of a text in one of the accepted forms (a time in the text is checked, then dropped).
std::optional<QDate> cDate(QStringView text, DateForms forms = DateForms::WithYearMonth);

/// IsDate: true when cDate accepts the text.
bool isDate(QStringView text, DateForms forms = DateForms::WithYearMonth);

/// The earliest date that a date box may hold: 1900-01-01.
QDate earliestValidDate();

/// The date-box rule (IsValidDate): true for an empty text and for a date on or after 1900-01-01;
/// false for a text that is no date and for an earlier date ("1899/12/31"). Only the exactly empty
/// text counts as empty; a blank is no date.
bool isValidDateFrom1900(QStringView text);

}  // namespace vb
