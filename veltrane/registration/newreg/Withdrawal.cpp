/*
 * Deletes an application together with its price rows in one transaction, and words the log entry
 * for it. Errors come back in the outcome, and removed turns true only after the commit.
 */
#include "veltrane/registration/newreg/Withdrawal.h"

WithdrawOutcome withdrawApplication(db::Connection& connection, qint32 sqxh, const QString& priceLicence) {
  WithdrawOutcome out;
  db::Transaction transaction(connection);
  if (!transaction.started()) {
    out.error = transaction.startResult();
    return out;
  }
  db::DbResult r = connection.execute(QStringLiteral("delete from 采矿申请登记 where 申请序号=?"), {sqxh});
  if (!r) {
    out.error = r;
    return out;
  }
  if (r.rowsAffected < 1) return out;  // nothing there: nothing else is deleted
  // An empty licence number skips the price rows, and priceRows keeps its initial value.
  if (!priceLicence.isEmpty()) {
    r = connection.execute(QStringLiteral("delete from 采矿权价款 where 许可证号=?"), {priceLicence});
    if (!r) {
      out.error = r;
      return out;
    }
    out.priceRows = r.rowsAffected;
  }
  r = transaction.commit();
  if (!r) {
    out.error = r;
    // A failed commit deleted nothing, so the count taken above must not be reported.
    out.priceRows = 0;
    return out;
  }
  out.removed = true;
  return out;
}

QString withdrawalLogText(const QString& mineName, bool selectionMode) {
  if (selectionMode) return QStringLiteral("采矿申请登记库的【") + mineName + QStringLiteral("】项目被非法删除!");
  return QStringLiteral("【") + mineName + QStringLiteral("】采矿新立申请被撤单!");
}
