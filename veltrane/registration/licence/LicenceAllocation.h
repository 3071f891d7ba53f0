#pragma once
// The rules of the licence-number dialog xkz_no without its window: the proposal of the next serial,
// the in-use test, the list of free serials and the check of an accepted number. Every value reaches
// the database as a bound parameter. Nothing here writes to the database.

#include "common/core/db/Connection.h"
#include "common/core/db/ReadResults.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace registration {

namespace licenceno {

/// The case tables whose numbers the proposal looks at, in the order it reads them.
const QStringList& proposalTables();

struct SerialProposal {
  QString serial;         // four digits ("0001"); more when the year's serials are used up
  QStringList malformed;  // stored numbers met that are not 13 characters long (one per table)
  db::DbResult result;    // !ok: a query failed and serial is empty
};

/// Get_Next_Serial: one above the highest serial of the authority code and year (two digits) over
/// the five case tables; 0001 when 采矿申请登记 has no number of them. A table's highest row is the one
/// whose last four characters sort highest.
SerialProposal nextSerial(db::Connection& connection, const QString& code, const QString& year);

/// The lines of the free-serial list for serials that stand in 采矿申请登记 in that order (the numeric
/// value of each number's last four characters), leaving out every serial whose four digits end a
/// number of 项目档案: a lone free serial as "0005", a run as "0002至0003". Serials above the highest
/// registered one are never listed.
QStringList freeSerialLines(const QList<int>& registered, const QSet<QString>& archivedEndings);

/// List_Free_Serials: the free-serial list for a prefix (authority code and two year digits) read
/// from 采矿申请登记 and 项目档案; the failure when a query fails.
db::ReadResult<QStringList> listFreeSerials(db::Connection& connection, const QString& prefix);

/// The form check of 确 认: "" when the three parts are digits of six, two and four characters;
/// otherwise the message to show ("输入非法字符或长度不足!", a line break and the part's own text).
QString partsFault(const QString& code, const QString& year, const QString& serial);

enum class AcceptStatus {
  Accepted,        // the number may be used
  UsedInRegister,  // "该许可证号在系统中已被使用!"
  UsedInArchive,   // "该许可证号在系统[项目档案]中已存在!"
  Failed           // a query failed; result says why
};

struct AcceptResult {
  AcceptStatus status = AcceptStatus::Failed;
  db::DbResult result;
  QString message() const;  // the refusal text, with "请重新配置许可证号!"; "" when accepted
};

/// The in-use check of 确 认: a number with the serial of the case's current 13-character number is
/// accepted as it is (the case keeps its serial); any other must be in neither 采矿申请登记 nor 项目档案
/// (licenceUse, the rule the writer applies again when it stores the number).
AcceptResult checkAccepted(db::Connection& connection, const QString& current, const QString& number);

}  // namespace licenceno

}  // namespace registration
