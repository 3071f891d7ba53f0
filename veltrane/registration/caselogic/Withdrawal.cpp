/*
 * Deletes a case row, its price rows and its map figures so that either all of them go or none.
 * With a map library the work runs in a mapengine::UnitOfWork that covers both the register and
 * the figures; without one, withdrawCase uses a plain database transaction. Both paths share
 * deleteRows for the register part and pass their result through nothingDeleted, so a failed
 * outcome does not report deletions that were rolled back.
 */
#include "veltrane/registration/caselogic/Withdrawal.h"

#include "common/core/db/SchemaNames.h"
#include "forms/coords/MapContext.h"
#include "mapengine/UnitOfWork.h"
#include "veltrane/coords/CaseFigures.h"
#include "veltrane/coords/MapLayers.h"

namespace registration {

namespace {

const QString& kWithdrawalRegister = schema::kRegisterTable;
const QString kPending = QStringLiteral("采矿申请受理");

// The register's part: the row and the price rows. Runs in the caller's transaction.
db::DbResult deleteRows(db::Connection& connection, const QString& table, qint32 sqxh, const QString& priceLicence,
                        WithdrawOutcome& out) {
  // The table name is put into the statement text because a placeholder can stand only for a
  // value; the serial is bound.
  db::DbResult r = connection.execute(QStringLiteral("delete from %1 where 申请序号=?").arg(table), {sqxh});
  if (!r || r.rowsAffected < 1) return r;  // nothing there: nothing else is deleted
  out.removed = true;
  if (priceLicence.isEmpty()) return r;
  // An error here is returned with removed already true; the callers test the error as well, so
  // they do not commit and the case row stays.
  r = connection.execute(QStringLiteral("delete from %1 where 许可证号=?").arg(schema::kPriceTable), {priceLicence});
  if (r) out.priceRows = r.rowsAffected;
  return r;
}

// A failed withdrawal has deleted nothing.
WithdrawOutcome& nothingDeleted(WithdrawOutcome& out) {
  // deleteRows sets removed and priceRows before the commit, so a later failure must take them
  // back. The error, the map message and recoveryPending are kept for the caller.
  if (!out.ok()) {
    out.removed = false;
    out.priceRows = 0;
  }
  return out;
}

// The case's figures and rows in its layers.
QString removeFromMap(forms::MapContext& map, mapengine::UnitOfWork& unit, const QStringList& layers,
                      const QString& key) {
  QList<mapengine::CaseRef> cases;
  for (const QString& layer : layers) cases.append({layer, key});
  // The unit is told of the case in every layer before the first figure is removed.
  unit.noteCases(cases);
  // The first layer that reports a problem ends the loop; its message becomes mapFailure, and the
  // unit is then not committed, which also undoes the layers already done.
  for (const QString& layer : layers)
    if (QString problem = casecoords::removeCaseFigures(map, unit, layer, key); !problem.isEmpty()) return problem;
  return {};
}

}  // namespace

WithdrawOutcome withdrawApplication(db::Connection& connection, qint32 sqxh, const QString& priceLicence,
                                    forms::MapContext* map) {
  return withdrawWithFigures(connection, kWithdrawalRegister, {kWithdrawalRegister, kPending}, sqxh, priceLicence, map);
}

WithdrawOutcome withdrawWithFigures(db::Connection& connection, const QString& table, const QStringList& layers,
                                    qint32 sqxh, const QString& priceLicence, forms::MapContext* map) {
  // Without a map library only the register is changed, and layers goes unused.
  if (!map || !map->library) return withdrawCase(connection, table, sqxh, priceLicence);
  WithdrawOutcome out;
  const QString key = QString::number(sqxh);
  mapengine::UnitOfWork unit(*map->library, &connection, casecoords::caseRedraw(*map),
                             QStringLiteral("申请序号%1撤单").arg(sqxh));
  if (unit.started()) {
    out.error = deleteRows(connection, table, sqxh, priceLicence, out);
    // The figures are touched only once the register has deleted the row, so a missing row or a
    // refused delete leaves the map as it is.
    if (out.error && out.removed) out.mapFailure = removeFromMap(*map, unit, layers, key);
    if (!out.ok() || !out.removed) return nothingDeleted(out);  // the unit rolls back at its end
  }
  const mapengine::WorkOutcome outcome = unit.commit();  // a unit that did not start says why here
  if (!outcome.ok()) {
    // A register error is passed on as it stands; any other failed commit is reported as a map
    // failure, so ok() is false in both cases.
    if (!outcome.registerError.ok)
      out.error = outcome.registerError;
    else
      out.mapFailure = QStringLiteral("图形写入图库失败：%1").arg(outcome.failure);
    out.recoveryPending = outcome.status == mapengine::WorkStatus::RecoveryPending;
  }
  // Runs only after a successful commit, since the failures above leave ok() false.
  if (out.ok()) casecoords::finishFigureChange(*map);
  return nothingDeleted(out);
}

WithdrawOutcome withdrawCase(db::Connection& connection, const QString& table, qint32 sqxh,
                             const QString& priceLicence) {
  WithdrawOutcome out;
  db::Transaction transaction(connection);
  out.error =
      transaction.started() ? deleteRows(connection, table, sqxh, priceLicence, out) : transaction.startResult();
  // When the row was not there, nothing is committed and the outcome is ok with removed false.
  if (out.error && out.removed) out.error = transaction.commit();
  return nothingDeleted(out);
}

QString withdrawalLogText(const QString& mineName, bool selectionMode) {
  if (selectionMode) return QStringLiteral("采矿申请登记库的【") + mineName + QStringLiteral("】项目被非法删除!");
  return QStringLiteral("【") + mineName + QStringLiteral("】采矿新立申请被撤单!");
}

}  // namespace registration
