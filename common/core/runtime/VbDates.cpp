/*
 * Reads date texts in two steps. splitDateText tries the numeric pattern and then the Chinese one
 * and returns the parts as text; cDateTime turns them into a checked date and time. The patterns
 * test only the shape, so impossible days and hours are caught by QDate and QTime. The other
 * readers and tests build on cDateTime, so they accept the same forms.
 */
#include "common/core/runtime/VbDates.h"

#include <QRegularExpression>
#include <QString>
#include <QTime>

namespace vb {

namespace {

// Groups: 1 year, 2 month, 3 day (optional), 4 hour, 5 minute, 6 second (all optional).
const QRegularExpression& numericForm() {
  static const QRegularExpression re(
      QStringLiteral(R"(^\s*([0-9]{4})\s*([/-])\s*([0-9]{1,2})(?:\s*\2\s*([0-9]{1,2}))?)"
                     R"((?:\s+([0-9]{1,2})\s*:\s*([0-9]{1,2})(?:\s*:\s*([0-9]{1,2}))?)?\s*$)"));
  return re;
}

const QRegularExpression& chineseForm() {
  static const QRegularExpression re(
      QStringLiteral(R"(^\s*([0-9]{4})\s*年\s*([0-9]{1,2})\s*月(?:\s*([0-9]{1,2})\s*日)?)"
                     R"((?:\s*([0-9]{1,2})\s*:\s*([0-9]{1,2})(?:\s*:\s*([0-9]{1,2}))?)?\s*$)"));
  return re;
}

struct DateParts {
  QString year, month, day, hour, minute, second;
};

std::optional<DateParts> splitDateText(QStringView text) {
  // In the numeric pattern group 2 is the separator, so the month and later parts sit one group
  // further on than in the Chinese pattern. The separator must repeat before the day: "2004/2-29"
  // does not match.
  QRegularExpressionMatch m = numericForm().match(text.toString());
  if (m.hasMatch())
    return DateParts{m.captured(1), m.captured(3), m.captured(4), m.captured(5), m.captured(6), m.captured(7)};
  m = chineseForm().match(text.toString());
  if (m.hasMatch())
    return DateParts{m.captured(1), m.captured(2), m.captured(3), m.captured(4), m.captured(5), m.captured(6)};
  return std::nullopt;
}

}  // namespace

std::optional<QDateTime> cDateTime(QStringView text, DateForms forms) {
  const std::optional<DateParts> parts = splitDateText(text);
  if (!parts) return std::nullopt;
  if (parts->day.isEmpty() && forms == DateForms::DayRequired) return std::nullopt;
  const int year = parts->year.toInt();
  // Four digits are already certain, so this turns away 0000 to 0099.
  if (year < 100) return std::nullopt;
  const QDate date(year, parts->month.toInt(), parts->day.isEmpty() ? 1 : parts->day.toInt());
  if (!date.isValid()) return std::nullopt;
  QTime time(0, 0);
  if (!parts->hour.isEmpty()) {
    // Missing seconds are an empty text, which toInt reads as 0; "24:00" is refused as an invalid
    // time.
    time = QTime(parts->hour.toInt(), parts->minute.toInt(), parts->second.toInt());
    if (!time.isValid()) return std::nullopt;
  }
  return QDateTime(date, time, Qt::UTC);
}

std::optional<QDate> cDate(QStringView text, DateForms forms) {
  const std::optional<QDateTime> dt = cDateTime(text, forms);
  if (!dt) return std::nullopt;
  return dt->date();
}

bool isDate(QStringView text, DateForms forms) {
  return cDateTime(text, forms).has_value();
}

QDate earliestValidDate() {
  return QDate(1900, 1, 1);
}

bool isValidDateFrom1900(QStringView text) {
  if (text.isEmpty()) return true;
  // The default forms apply, so "1900/1" counts as 1 January 1900 and is accepted.
  const std::optional<QDate> date = cDate(text);
  return date && *date >= earliestValidDate();
}

}  // namespace vb
