#pragma once
// Storing a licence number into the row of an application: one number per authority, year and
// serial, also when two clerks take one at the same moment.

#include "common/core/db/Connection.h"
#include "common/core/ui/MessageService.h"
#include "forms/frame/RecordStore.h"

#include <QString>
#include <QStringList>
#include <functional>

enum class LicenceWriteStatus {
  Written,         // 许可证号 and 项目档案号 hold the number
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

/// The store of a licence number, split so that tests can interleave two clerks: the constructor
/// opens the transaction, in which other writers of 采矿申请登记 wait (a database file's write lock, a
/// table lock on PostgreSQL; on another server the transaction is serialisable, so that two clerks
/// taking one number cannot both commit); write() checks that no other row holds the number and
/// writes it, allocate() takes the next free one; commit() ends it. A writer dropped before commit()
/// rolls back.
class LicenceWriter {
 public:
  explicit LicenceWriter(db::Connection& connection);
  LicenceWriteOutcome write(qint32 serial, const QString& number);
  /// Writes the number proposed to the clerk when it is still free; when another clerk took it
  /// meanwhile, the next free serial of its authority and year, proposed again inside this
  /// transaction (one above the highest of the case tables, then upwards past the serials in use).
  LicenceWriteOutcome allocate(qint32 serial, const QString& proposed);
  LicenceWriteOutcome commit();

 private:
  db::Connection& mConnection;
  db::Transaction mTransaction;
  db::DbResult mLockResult;  // !ok: the lock against other writers was refused
};

/// Save_XKZ: writes the number into 许可证号 and 项目档案号 of the row in one transaction, refusing a
/// number that another row already holds. Nothing is written unless Written comes back.
LicenceWriteOutcome Save_XKZ(db::Connection& connection, qint32 serial, const QString& number);

/// Save_XKZ for a number the clerk accepted as the dialog proposed it: the number is taken inside the
/// transaction that stores it (LicenceWriter::allocate), so another clerk allocating at the same
/// moment moves it on to the next free serial instead of refusing it. outcome.number is the number
/// stored.
LicenceWriteOutcome allocateLicenceNumber(db::Connection& connection, qint32 serial, const QString& proposed);
