#include "veltrane/registration/cession/CessionCompletion.h"

#include "common/core/db/SchemaNames.h"
#include "forms/cases/CaseRecheck.h"

namespace registration {

namespace {

const QString& kTransfer = schema::kTransferTable;

}  // namespace

namespace cessioncompletion {

TransferCompletion completeTransfer(db::Connection& connection, qint32 serial, qint16 readType) {
  TransferCompletion done;
  done.error = connection.execute(
      QStringLiteral("update %1 set 项目类型=1060 where 申请序号=? and 项目类型=?").arg(kTransfer), {serial, readType});
  if (!done.error || done.error.rowsAffected != 0) return done;
  const std::optional<caserecheck::ProjectTypeRead> now =
      caserecheck::readProjectType(connection, kTransfer, serial, false, &done.error);
  if (now && now->found)
    done.takenMeanwhile = true;
  else if (now)
    done.error = db::DbResult::failure(QStringLiteral("无法更新数据! "));
  return done;
}

}  // namespace cessioncompletion

}  // namespace registration
