#include "veltrane/registration/cession/CessionCompletion.h"

#include "common/core/db/SchemaNames.h"
#include "common/core/db/WriterLock.h"
#include "forms/cases/CaseRecheck.h"

namespace registration {

namespace {

const QString& kTransfer = schema::kTransferTable;

// Whether the right opened registered is still that row of the register, read with a lock that holds
// until the transaction ends (a cancellation or change of another clerk either committed before, or
// waits for this transaction).
db::ReadResult<bool> rightStands(db::Connection& connection, const rightlookup::RightRow& opened) {
  if (opened.source != FoundRight::Register) return true;
  const auto rows = connection.query(
      QStringLiteral("select %1 from %2 where %1=? and %3=? and %4>1000")
              .arg(schema::kCaseSerial, schema::kRegisterTable, schema::kLicenceNo, schema::kProjectType) +
          db::lockingReadSuffix(connection),
      {opened.serial, opened.licence});
  if (!rows) return rows.error();
  return !rows.isEmpty();
}

}  // namespace

namespace cessioncompletion {

TransferCompletion completeTransfer(db::Connection& connection, qint32 serial, qint16 readType,
                                    const rightlookup::RightRow& opened) {
  TransferCompletion done;
  db::Transaction transaction(connection);
  if (!transaction.started()) {
    done.error = transaction.startResult();
    return done;
  }
  const db::ReadResult<bool> stands = rightStands(connection, opened);
  done.error = stands.error();
  if (!stands.ok()) return done;
  if (!*stands) {
    done.takenMeanwhile = true;
    return done;
  }
  done.error = connection.execute(
      QStringLiteral("update %1 set 项目类型=1060 where 申请序号=? and 项目类型=?").arg(kTransfer), {serial, readType});
  if (!done.error) return done;
  if (done.error.rowsAffected != 0) {
    done.error = transaction.commit();
    return done;
  }
  const db::ReadResult<caserecheck::ProjectTypeRead> now =
      caserecheck::readProjectType(connection, kTransfer, serial, false);
  done.error = now.error();
  if (now.ok() && now->found)
    done.takenMeanwhile = true;
  else if (now.ok())
    done.error = db::DbResult::failure(QStringLiteral("无法更新数据! "));
  return done;
}

}  // namespace cessioncompletion

}  // namespace registration
