#include "veltrane/registration/cession/CessionCompletion.h"

db::DbResult completeTransfer(db::Connection& connection, qint32 serial) {
  db::DbResult done =
      connection.execute(QStringLiteral("update 采矿转让登记 set 项目类型=1060 where 申请序号=?"), {serial});
  if (done && done.rowsAffected == 0) return db::DbResult::failure(QStringLiteral("无法更新数据! "));
  return done;
}
