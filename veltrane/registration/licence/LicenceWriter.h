#pragma once
// The one writer of licence numbers: every kind of case that issues a number (a new registration, a
// change, an extension) stores it here, in the row of its case table, inside the transaction that
// checks it. One number per authority, year and serial, also when clerks of one authority take one at
// the same moment; a number proposed to a clerk that another clerk took meanwhile moves on to the
// next free serial instead of being refused.

#include "common/core/db/Connection.h"
#include "common/core/db/ReadResults.h"
#include "common/core/db/SchemaNames.h"
#include "common/core/ui/MessageService.h"
#include "veltrane/registration/licence/LicenceUse.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace registration {

enum class LicenceWriteStatus {
  Written,         // 许可证号 (and in the register 项目档案号) hold the number
  NotFound,        // the row is gone
  UsedInRegister,  // another row of 采矿申请登记 has the number's authority, year and serial
  UsedInArchive,   // 项目档案 has them (tested unless the row already had them)
  Failed           // the database refused (also when another clerk committed the same number first)
};

struct LicenceWriteOutcome {
  LicenceWriteOutcome() = default;
  LicenceWriteOutcome(LicenceWriteStatus status, db::DbResult error = {}, QString number = {})
      : status(status), error(std::move(error)), number(std::move(number)) {}

  LicenceWriteStatus status = LicenceWriteStatus::Failed;
  db::DbResult error;
  QString number;  // Written: the number stored
  bool ok() const { return status == LicenceWriteStatus::Written; }
  ui::Message message() const;
};

namespace licenceno {

/// What the clerk is told when the number proposed was taken by another clerk before it was stored and
/// the writer stored the next free one instead (titled "提示", information icon).
ui::Message movedOnMessage(const QString& proposed, const QString& stored);

}  // namespace licenceno

/// The store of a licence number, split so that tests can interleave two clerks: the constructor
/// opens the transaction, in which the other writers of licence numbers and of 采矿申请登记 wait (a
/// database file's write lock, a table lock of the register on PostgreSQL; on another server the
/// transaction is serialisable, so that two clerks taking one number cannot both commit); write()
/// checks that no other row holds the number and writes it, allocate() takes the next free one;
/// commit() ends it. A writer dropped before commit() rolls back.
class LicenceWriter {
 public:
  /// table: the case table whose row receives the number (采矿申请登记, 采矿变更登记, 采矿延续登记).
  explicit LicenceWriter(db::Connection& connection, QString table = schema::kRegisterTable);
  /// Writes the number the clerk typed, refusing one in use (licenceUse). A row that holds a number
  /// of the same authority, year and serial already keeps it without the test of the archive, and a
  /// case row outside the register without any test (the clerk re-accepted the case's own serial).
  LicenceWriteOutcome write(qint32 serial, const QString& number);
  /// Writes the number proposed to the clerk when it is still free; when another clerk took it
  /// meanwhile (it is in use, or another case row holds it), the next free serial of its authority and
  /// year, proposed again inside this transaction (one above the highest of the case tables, then
  /// upwards past the serials in use).
  LicenceWriteOutcome allocate(qint32 serial, const QString& proposed);
  LicenceWriteOutcome commit();

 private:
  /// True when a row of a case table other than the writer's own row holds the number.
  db::ReadResult<bool> heldByAnotherCase(qint32 serial, const QString& number);

  db::Connection& mConnection;
  QString mTable;
  db::Transaction mTransaction;
  db::DbResult mLockResult;  // !ok: the lock against other writers was refused
};

namespace licenceno {

/// How the clerk chose a number in the licence-number dialog.
enum class LicenceChoice {
  Proposed,  // as the dialog proposed it: taken inside the transaction that stores it (allocate)
  Typed      // typed: refused when in use (write)
};

/// Stores the number in the row serial of table in a writer of its own and commits it. A clerk who
/// loses a race on a server without the table lock is tried again. Nothing is written unless Written
/// comes back; outcome.number is the number stored.
LicenceWriteOutcome storeLicenceNumber(db::Connection& connection, const QString& table, qint32 serial,
                                       const QString& number, LicenceChoice choice);

}  // namespace licenceno

/// Save_XKZ: writes the number into 许可证号 and 项目档案号 of the application in one transaction,
/// refusing a number that another row already holds.
LicenceWriteOutcome Save_XKZ(db::Connection& connection, qint32 serial, const QString& number);

/// Save_XKZ for a number the clerk accepted as the dialog proposed it (LicenceChoice::Proposed).
LicenceWriteOutcome allocateLicenceNumber(db::Connection& connection, qint32 serial, const QString& proposed);

}  // namespace registration
