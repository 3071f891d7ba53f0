#include "veltrane/documents/ExpiryScan.h"

#include "veltrane/documents/TextListPrint.h"

#include "common/core/db/Connection.h"
#include "common/core/db/RowValues.h"
#include "common/core/db/SchemaNames.h"
#include "common/core/runtime/VbFormat.h"

#include <QTimeZone>
#include <iterator>

namespace documents {

namespace {

constexpr int kColumnWidth = 60;

// The columns of the scan's select list, by position.
enum ScanColumn { kLicence, kHolder, kStart, kEnd, kSerial };

// Appends "yyyy年mm月" of a valid date. A four-digit year is written straight: the general date
// formatter and its texts cost more than the row's read on every listed right; other years go
// through it.
void appendYearMonth(QString& out, const QDate& date) {
  int year = 0;
  int month = 0;
  int day = 0;
  date.getDate(&year, &month, &day);
  if (year < 1000 || year > 9999) {
    out += vb::format(date, u"yyyy年mm月");
    return;
  }
  const char16_t text[] = {char16_t(u'0' + year / 1000),
                           char16_t(u'0' + year / 100 % 10),
                           char16_t(u'0' + year / 10 % 10),
                           char16_t(u'0' + year % 10),
                           u'年',
                           char16_t(u'0' + month / 10),
                           char16_t(u'0' + month % 10),
                           u'月'};
  out.append(QStringView(text, std::size(text)));
}

ExpiryRow rowOf(const db::RowValues& values, const QDate& end) {
  ExpiryRow row;
  row.licence = values.text(kLicence);
  row.holder = values.text(kHolder);
  const QDate start = values.date(kStart);
  if (start.isValid()) {
    row.validity.reserve(17);
    appendYearMonth(row.validity, start);
    row.validity += u'至';
    appendYearMonth(row.validity, end);
  }
  row.sqxh = qint32(values.integer(kSerial));  // an integer key: no conversion through double
  return row;
}

}  // namespace

bool expiryMatches(ExpiryMode mode, const QDate& end, const QDateTime& now, const QDate& checkDate) {
  // The start of an end date other than today's falls on the same side of now as the date itself;
  // only today's needs the time of day (and the time zone, which is slow to build for every row).
  if (end != now.date()) {
    if (mode == ExpiryMode::Expired) return end < now.date();
    return end > now.date() && end <= checkDate;
  }
  const QDateTime endStart(end, QTime(0, 0), now.timeZone());
  if (mode == ExpiryMode::Expired) return endStart <= now;
  return now < endStart && end <= checkDate;
}

QDate defaultCheckDate(const QString& aheadDays, const QDate& today) {
  bool whole = false;
  const int days = aheadDays.trimmed().toInt(&whole);
  return whole ? today.addDays(days) : today;
}

db::ReadResult<int> registeredRightCount(db::Connection& connection) {
  const auto count = connection.scalar(QStringLiteral("select count(*) from ") + schema::kRegisterTable +
                                       QStringLiteral(" where 项目类型>1000"));
  if (!count) return count.error();
  return count->toInt();
}

namespace {

// An end of validity stored as a day in the stored form ("yyyy/mm/dd", which sorts as the dates do)
// that the mode cannot list is left out by the query: only those rows are never read. Every other row
// is read and matched as before (other date texts included). A data source keeps its dates as dates
// and knows no such function: there every registered right is read. The comparison comes first, so
// that the form is looked at only on the rows it might leave out.
const QString kStoredDay = QStringLiteral("mrr_is_stored_day(有效期止)");

std::pair<QString, QVariantList> scanQuery(bool fileDatabase, ExpiryMode mode, const QDate& checkDate,
                                           const QDateTime& now) {
  QString sql =  // in ScanColumn order
      QStringLiteral("select 许可证号,申请人,有效期起,有效期止,申请序号 from ") + schema::kRegisterTable +
      QStringLiteral(" where 项目类型>1000");
  if (!fileDatabase) return {sql, {}};
  const QDate today = now.date();
  if (mode == ExpiryMode::Expired)
    return {sql + QStringLiteral(" and not (有效期止>? and ") + kStoredDay + u')', {today}};
  return {sql + QStringLiteral(" and not ((有效期止<=? or 有效期止>?) and ") + kStoredDay + u')', {today, checkDate}};
}

}  // namespace

db::ReadResult<int> scanExpiry(db::Connection& connection, ExpiryMode mode, const QDate& checkDate,
                               const QDateTime& now, const std::function<void(const ExpiryRow&)>& add,
                               const std::function<bool()>& goOn) {
  int found = 0;
  const auto [sql, params] = scanQuery(connection.isFileDatabase(), mode, checkDate, now);
  // The rows' values are read as the driver holds them: a record of every row costs more than the
  // scan's own work.
  const db::DbResult read = connection.forEachRowValues(sql, params, [&](const db::RowValues& values) {
    const QDate end = values.date(kEnd);
    if (end.isValid() && expiryMatches(mode, end, now, checkDate)) {
      add(rowOf(values, end));
      ++found;
    }
    return goOn();
  });
  if (!read) return read;
  return found;
}

QStringList expiryListLines(const QString& title, const QList<ExpiryRow>& rows, const QDate& today) {
  QStringList lines{QString(), QString(18, QLatin1Char(' ')) + title, QString()};
  lines << QString(15, QLatin1Char(' ')) + QStringLiteral("打印日期 : ") + QString::number(today.year()) +
               QStringLiteral("年") + QString::number(today.month()) + QStringLiteral("月") +
               QString::number(today.day()) + QStringLiteral("日");
  lines << QString();
  lines << QStringLiteral("      许可证号         采矿权人") + QString(kColumnWidth - 2, QLatin1Char(' ')) +
               QStringLiteral("有效期");
  lines << QStringLiteral("   ") + QString(kColumnWidth + 40, QLatin1Char('-'));
  for (const ExpiryRow& row : rows) lines << listRowLine(row.licence, row.holder, row.validity, kColumnWidth);
  return lines;
}

}  // namespace documents
