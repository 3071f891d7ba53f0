#include "veltrane/documents/Revocation.h"

#include "common/core/db/Connection.h"
#include "common/core/db/DbErrorText.h"
#include "forms/coords/MapContext.h"
#include "mapengine/UnitOfWork.h"
#include "veltrane/coords/CaseFigures.h"
#include "veltrane/coords/MapLayers.h"

namespace documents {

namespace {

const QString kRegister = QStringLiteral("采矿申请登记");

/// The register's part, in the caller's transaction: the archive copy, then the rows.
db::DbResult archiveAndDelete(db::Connection& registry, const QString& licence) {
  db::DbResult r =
      registry.execute(QStringLiteral("insert into 项目档案 select * from 采矿申请登记 where 许可证号=?"), {licence});
  if (!r) return r;
  return registry.execute(QStringLiteral("delete from 采矿申请登记 where 许可证号=?"), {licence});
}

QStringList serialsOf(db::Connection& registry, const QString& licence, db::DbResult* read) {
  QStringList keys;
  const auto rows = registry.query(QStringLiteral("select 申请序号 from 采矿申请登记 where 许可证号=?"), {licence});
  *read = rows.error();
  for (const db::Record& row : rows) keys << QString::number(qint64(row.number(QStringLiteral("申请序号"))));
  return keys;
}

RevocationOutcome registerOnly(db::Connection& registry, const QString& licence, int rows) {
  RevocationOutcome out;
  db::Transaction transaction(registry);
  db::DbResult r = transaction.started() ? archiveAndDelete(registry, licence) : transaction.startResult();
  if (r) r = transaction.commit();
  out.ok = r.ok;
  out.rows = r.ok ? rows : 0;
  if (!r) out.failure = db::errorText(r);
  return out;
}

}  // namespace

RevocationOutcome Revoke_Licence(db::Connection& registry, MapContext* map, const QString& licence) {
  RevocationOutcome out;
  db::DbResult read;
  const QStringList keys = serialsOf(registry, licence, &read);
  if (!read) {
    out.failure = db::errorText(read);
    return out;
  }
  if (!map || !map->library) return registerOnly(registry, licence, int(keys.size()));
  mapengine::UnitOfWork unit(*map->library, &registry, caseRedraw(*map), QStringLiteral("许可证%1吊销").arg(licence));
  if (unit.started()) {
    const db::DbResult r = archiveAndDelete(registry, licence);
    if (!r) unit.fail(db::errorText(r));
    QList<mapengine::CaseRef> cases;
    for (const QString& key : keys) cases.append({kRegister, key});
    unit.noteCases(cases);
    for (const QString& key : keys)
      if (!unit.failure().isEmpty() || !removeCaseFigures(*map, unit, kRegister, key).isEmpty()) break;
  }
  const mapengine::WorkOutcome outcome = unit.commit();
  out.ok = outcome.ok();
  if (out.ok) {
    out.rows = int(keys.size());
    finishFigureChange(*map);
  } else {
    out.failure = outcome.registerError.ok ? outcome.failure : db::errorText(outcome.registerError);
  }
  return out;
}

QString revocationFailureText(const RevocationOutcome& outcome) {
  return QStringLiteral("吊销许可证失败，登记库和图库均未改变。\n") + outcome.failure;
}

}  // namespace documents
