#include "veltrane/documents/Revocation.h"

#include "common/core/db/Connection.h"
#include "common/core/db/DbErrorText.h"
#include "common/core/db/SchemaNames.h"
#include "common/core/db/WriterLock.h"
#include "forms/cases/CaseRecheck.h"
#include "forms/coords/MapContext.h"
#include "mapengine/UnitOfWork.h"
#include "veltrane/coords/CaseFigures.h"
#include "veltrane/coords/MapLayers.h"
#include "veltrane/documents/PenaltyStore.h"

namespace documents {

namespace {

const QString& kRegister = schema::kRegisterTable;

// Only a registered right is revoked: an application in progress that holds the number keeps it.
const QString kRegistered = QStringLiteral(" and 项目类型>1000");

// The licence's registered rows as read: their 申请序号 (the keys of their figures) and 项目类型.
struct LicenceRows {
  QStringList keys;
  QList<qint64> types;
  bool operator==(const LicenceRows&) const = default;
};

// With lock, inside a transaction, the rows stay locked against other writers until it ends.
db::ReadResult<LicenceRows> rowsOf(db::Connection& registry, const QString& licence, bool lock) {
  const auto found = registry.query(
      QStringLiteral("select 申请序号, 项目类型 from ") + schema::kRegisterTable + QStringLiteral(" where 许可证号=?") +
          kRegistered + QStringLiteral(" order by 申请序号") + (lock ? db::lockingReadSuffix(registry) : QString()),
      {licence});
  if (!found) return found.error();
  LicenceRows rows;
  for (const db::Record& row : found) {
    rows.keys << QString::number(qint64(row.number(schema::kCaseSerial)));
    rows.types << qint64(row.number(schema::kProjectType));
  }
  return rows;
}

// The register's part, in the caller's transaction: the licence's rows read again under the
// register's write lock must be the ones read before (another clerk may have revoked the licence or
// completed a case of it meanwhile: *taken, nothing written); then the archive copy and the removal,
// each of exactly those rows.
db::DbResult archiveAndDelete(db::Connection& registry, const QString& licence, const LicenceRows& read, bool* taken) {
  const auto takenMeanwhile = [&] {
    *taken = true;
    return db::DbResult::failure(caserecheck::takenMeanwhileText());
  };
  const db::ReadResult<LicenceRows> now = rowsOf(registry, licence, true);
  if (!now) return now.error();
  if (*now != read) return takenMeanwhile();
  const int count = int(read.keys.size());
  db::DbResult r =
      registry.execute(QStringLiteral("insert into ") + schema::kArchiveTable + QStringLiteral(" select * from ") +
                           schema::kRegisterTable + QStringLiteral(" where 许可证号=?") + kRegistered,
                       {licence});
  if (!r) return r;
  if (r.rowsAffected != count) return takenMeanwhile();
  r = registry.execute(
      QStringLiteral("delete from ") + schema::kRegisterTable + QStringLiteral(" where 许可证号=?") + kRegistered,
      {licence});
  if (r && r.rowsAffected != count) return takenMeanwhile();
  return r;
}

RevocationOutcome registerOnly(db::Connection& registry, const QString& licence, const LicenceRows& read) {
  RevocationOutcome out;
  db::Transaction transaction(registry);
  bool taken = false;
  db::DbResult r =
      transaction.started() ? archiveAndDelete(registry, licence, read, &taken) : transaction.startResult();
  if (r) r = transaction.commit();
  out.ok = r.ok;
  out.rows = r.ok ? int(read.keys.size()) : 0;
  if (!r) out.failure = taken ? r.message : db::errorText(r);
  return out;
}

// Why the licence's rows as read cannot be revoked: none registered (gone since the window loaded
// its row: handled meanwhile; the number held only by an application in progress; or no row at
// all), or not the row the window loaded. Empty when they can.
QString refusal(db::Connection& registry, const QString& licence, const LicenceRows& rows, qint32 openedSerial) {
  const bool opened = openedSerial > 0;
  if (opened && !rows.keys.contains(QString::number(openedSerial))) return caserecheck::takenMeanwhileText();
  if (!rows.keys.isEmpty()) return {};
  const auto info = loadLicenceInfo(registry, licence);
  if (!info) return db::errorText(info.error());
  if (info->pending) return pendingLicenceText(licence);
  return QStringLiteral("许可证号[") + licence + QStringLiteral("]在登记库中不存在!");
}

}  // namespace

RevocationOutcome Revoke_Licence(db::Connection& registry, forms::MapContext* map, const QString& licence,
                                 qint32 openedSerial) {
  RevocationOutcome out;
  const db::ReadResult<LicenceRows> read = rowsOf(registry, licence, false);
  if (!read) {
    out.failure = db::errorText(read.error());
    return out;
  }
  const LicenceRows& rows = *read;
  out.failure = refusal(registry, licence, rows, openedSerial);
  if (!out.failure.isEmpty()) return out;
  if (!map || !map->library) return registerOnly(registry, licence, rows);
  mapengine::UnitOfWork unit(*map->library, &registry, casecoords::caseRedraw(*map),
                             QStringLiteral("许可证%1吊销").arg(licence));
  if (unit.started()) {
    bool taken = false;
    const db::DbResult r = archiveAndDelete(registry, licence, rows, &taken);
    if (!r) unit.fail(taken ? r.message : db::errorText(r));
    QList<mapengine::CaseRef> cases;
    for (const QString& key : rows.keys) cases.append({kRegister, key});
    unit.noteCases(cases);
    for (const QString& key : rows.keys)
      if (!unit.failure().isEmpty() || !casecoords::removeCaseFigures(*map, unit, kRegister, key).isEmpty()) break;
  }
  const mapengine::WorkOutcome outcome = unit.commit();
  out.ok = outcome.ok();
  if (out.ok) {
    out.rows = int(rows.keys.size());
    casecoords::finishFigureChange(*map);
  } else {
    out.failure = outcome.registerError.ok ? outcome.failure : db::errorText(outcome.registerError);
  }
  return out;
}

QString revocationFailureText(const RevocationOutcome& outcome) {
  return QStringLiteral("吊销许可证失败，登记库和图库均未改变。\n") + outcome.failure;
}

}  // namespace documents
