#include "common/core/helpers/Period.h"

#include "common/core/runtime/VbDates.h"
#include "common/core/runtime/VbNumbers.h"

#include <QDate>
#include <QRegularExpression>

namespace period {

namespace {

int wholeNumber(QStringView text) {
  return vb::cLng(vb::val(text)).value_or(0);
}

// Whole months of a period text.
int periodMonths(const QString& period) {
  const qsizetype dot = period.indexOf(u'.');
  if (dot < 0) return wholeNumber(period) * 12;
  return wholeNumber(QStringView(period).left(dot)) * 12 + wholeNumber(QStringView(period).mid(dot + 1));
}

// The day as the date text writes it ("05"), when the text is year, month and day joined by "/" or
// "-"; otherwise the day number.
QString dayText(const QString& dateText, const QDate& date) {
  static const QRegularExpression form(QStringLiteral(R"(^\s*\d{4}\s*([/-])\s*\d{1,2}\s*\1\s*(\d{1,2})\s*$)"));
  const QRegularExpressionMatch m = form.match(dateText);
  return m.hasMatch() ? m.captured(2) : QString::number(date.day());
}

// The date some months later (or earlier), on the same day, or on the month's last day where that
// day does not exist.
QDate addMonthsKeepingDay(const QDate& date, int months) {
  return date.addMonths(months);
}

}  // namespace

bool samePeriod(const QString& a, const QString& b) {
  return periodMonths(a) == periodMonths(b);
}

bool issuedBeforeAccepted(const QDate& issued, const QDate& accepted) {
  return issued < accepted;
}

QString issuedBeforeAcceptedText() {
  return QStringLiteral("签发日期小于受理日期！");
}

bool IsValidDate(const QString& text) {
  return vb::isValidDateFrom1900(text);
}

QString AddPeriodToDate(const QString& dateText, const QString& period) {
  const std::optional<QDate> date = vb::cDate(dateText);
  if (!date) return {};
  const QDate later = addMonthsKeepingDay(*date, periodMonths(period));
  if (!later.isValid() || later.year() < 100 || later.year() > 9999) return {};
  const QString day = later.day() == date->day() ? dayText(dateText, *date) : QString::number(later.day());
  return QString::number(later.year()) + vb::gDateSep + QString::number(later.month()) + vb::gDateSep + day;
}

ui::Refusable<QString> PeriodBetween(const QString& startText, const QString& endText) {
  const std::optional<QDate> end = vb::cDate(endText);
  if (!end)
    return {{}, ui::Message{QStringLiteral("有效期止非时间型数值!"), QStringLiteral("错误"), ui::MsgIcon::Warning}};
  const std::optional<QDate> start = vb::cDate(startText);
  if (!start) return {};
  const QDate from = qMin(*start, *end);
  const QDate to = qMax(*start, *end);
  int months = (to.year() * 12 + to.month()) - (from.year() * 12 + from.month());
  if (addMonthsKeepingDay(from, months) > to) --months;
  return {QString::number(months / 12) + u'.' + QString::number(months % 12)};
}

}  // namespace period
