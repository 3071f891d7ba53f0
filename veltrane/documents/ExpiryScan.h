#pragma once
// The licence expiry scan: every registered right of 采矿申请登记 (项目类型 > 1000) with an end of
// validity, read one row at a time, matched as expired (end date not after now) or expiring (after
// now and not after the check date), and the printout lines of a result list.

#include "common/core/db/ReadResults.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

namespace db {
class Connection;
}  // namespace db

namespace documents {

enum class ExpiryMode { Expiring = 0, Expired = 1 };

/// One listed licence: licence number, holder, validity ("yyyy年mm月至yyyy年mm月", "" without a
/// start) and the row's 申请序号.
struct ExpiryRow {
  QString licence;
  QString holder;
  QString validity;
  qint32 sqxh = 0;
};

/// True when a licence ending on end is listed in the mode. now carries the time of day, so a
/// licence ending today counts as expired.
bool expiryMatches(ExpiryMode mode, const QDate& end, const QDateTime& now, const QDate& checkDate);

/// The default check date: today plus the look-ahead days; today when the days are no whole number.
QDate defaultCheckDate(const QString& aheadDays, const QDate& today);

/// The number of registered rights the scan reads (for the progress bar); the failure when it cannot
/// be read.
db::ReadResult<int> registeredRightCount(db::Connection& connection);

/// Check01's loop: every registered right in query order; matching rows go to add. Rights whose end
/// of validity is stored as a valid day in the stored form ("yyyy/mm/dd") and falls outside the mode
/// are left out by the query itself; every other row is read and matched. After each row read goOn runs (the
/// caller lets pending events run there) and false stops the scan. Returns the number of rows added;
/// the failure when the rights cannot be read to their end (the rows added before it stay added).
db::ReadResult<int> scanExpiry(db::Connection& connection, ExpiryMode mode, const QDate& checkDate,
                               const QDateTime& now, const std::function<void(const ExpiryRow&)>& add,
                               const std::function<bool()>& goOn);

/// The lines of a printed list: title, print date, column heads and one line per row, padded by
/// GBK byte length so that the columns align in a font where a Chinese character is two Latin
/// characters wide.
QStringList expiryListLines(const QString& title, const QList<ExpiryRow>& rows, const QDate& today);

}  // namespace documents
