/*
 * Checks a stored case against the delineation, planning and mining registers of the main database
 * and keeps what it finds. Check_Project_Overlap loads the case's area and search box into the
 * shared project, runs one check over the three tables, has writeOverlapInfo replace the stored
 * pairs, and draws the verdict from the hit flags. The no-overlap flag is false from the start, so
 * each early return leaves it false.
 */
#include "veltrane/spatial/ProjectOverlap.h"

#include "common/core/db/Connection.h"
#include "common/core/db/SchemaNames.h"
#include "common/core/ui/MessageService.h"

namespace spatial {

namespace {

const QString kInfoTable = QStringLiteral("重叠信息");

db::DbResult readCase(db::Connection& conn, coords::CurrentProject& project, const QString& table, qint32 sqxh) {
  const auto rows = conn.query(QStringLiteral("select * from ") + table + QStringLiteral(" where 申请序号=?"), {sqxh});
  if (!rows) return rows.error();
  if (rows.isEmpty()) return db::DbResult::failure(QStringLiteral("申请序号为%1的记录不存在").arg(sqxh));
  const db::Record& row = rows.at(0);
  // All four sides are needed to search by box. A null one ends in a failure that names its
  // column, not in a search with a broken box.
  for (const QString* column : {&schema::kEastFrom, &schema::kEastTo, &schema::kNorthFrom, &schema::kNorthTo})
    if (row.isNull(*column)) return db::DbResult::failure(QStringLiteral("记录的%1为空").arg(*column));
  // The project is changed only after every test has passed; a failed read leaves the former area
  // and box in it.
  project.cood = row.text(schema::kAreaCoords);
  project.rect = {row.number(schema::kEastFrom), row.number(schema::kEastTo), row.number(schema::kNorthFrom),
                  row.number(schema::kNorthTo)};
  return db::DbResult::success();
}

}  // namespace

QString overlapFailureText(const db::DbResult& failure) {
  return QStringLiteral("错误代码：") + QString::number(failure.nativeCode) + QStringLiteral("\n\r") + failure.message;
}

forms::SpatialVerdict overlapVerdict(const ProjectOverlapResult& result) {
  using Outcome = forms::SpatialVerdict::Outcome;
  switch (result.verdict) {
    case OverlapVerdict::NoOverlap:
      return {};
    case OverlapVerdict::Overlap:
      return {Outcome::Refused, {}};
    case OverlapVerdict::NotRun:
      break;
  }
  // Only a check that did not run brings a message; a refusal for overlap carries none.
  return {Outcome::NotRun, {ui::Message{result.message, ui::programTitle(), ui::MsgIcon::Critical}}};
}

db::DbResult writeOverlapInfo(db::Connection& mapDb, const QString& caseTable, qint32 sqxh, const QString& headerCood,
                              const std::vector<OverlapInfoRow>& rows) {
  // Delete and insert share one transaction, so the old rows are given up only together with the
  // arrival of the new ones. A return before commit leaves it uncommitted.
  db::Transaction tx(mapDb);
  if (!tx.started()) return tx.startResult();
  if (db::DbResult r = mapDb.execute(QStringLiteral("delete from ") + kInfoTable); !r) return r;
  std::vector<QVariantList> values;
  // The header row comes first, without a figure id, and names the case. A case without any pairs
  // therefore still leaves one row.
  values.push_back({QVariant(), headerCood, caseTable, QString::number(sqxh)});
  for (const OverlapInfoRow& row : rows) values.push_back({row.oid, row.areaCoord, row.kind, row.source});
  const QString insert =
      QStringLiteral("insert into ") + kInfoTable + QStringLiteral(" (OID,区域坐标,类别,数据来源) values (?,?,?,?)");
  if (db::DbResult r = mapDb.executeMany(insert, values); !r) return r;
  return tx.commit();
}

ProjectOverlapResult Check_Project_Overlap(const OverlapServices& services, OverlapState& state,
                                           coords::CurrentProject& project, const QString& table, qint32 sqxh,
                                           const QString& oldXkzh) {
  state.gNoOverlap = false;
  ProjectOverlapResult result;
  // When the case cannot be read, this ends before 重叠信息 is touched, so the rows of the last check
  // stay.
  if (const db::DbResult read = readCase(*services.mainConn, project, table, sqxh); !read) {
    result.message = overlapFailureText(read);
    return result;
  }
  project.printSqxh = db::CaseSerial(sqxh);
  // The case is read from the same database it is compared with, so its own row is left out.
  OverlapCheck check({project.cood, project.rect, table, sqxh, true, oldXkzh}, state, services.figures);
  const std::pair<const QString*, int> tables[] = {
      {&schema::kDelineationTable, 3}, {&schema::kPlanningAreaTable, 4}, {&schema::kRegisterTable, 5}};
  db::DbResult failure = db::DbResult::success();
  for (const auto& [compared, flag] : tables) {
    const TableOutcome outcome = check.Check_Overlap_CK(*services.mainConn, *compared);
    state.gOverlapHits[flag] = outcome.overlapped;
    if (!outcome.failure) {
      failure = outcome.failure;
      break;
    }
  }
  // The pairs found so far are kept, also after a failure.
  if (services.mapDb) {
    const db::DbResult written = writeOverlapInfo(*services.mapDb, table, sqxh, QString(), check.infoRows());
    if (failure.ok && !written) failure = written;
  }
  if (!failure) {
    result.message = overlapFailureText(failure);
    return result;
  }
  // Reached only when all three tables were read, so each flag comes from this run. After a break,
  // the later ones could still hold older values.
  state.gNoOverlap = !state.gOverlapHits[3] && !state.gOverlapHits[4] && !state.gOverlapHits[5];
  result.verdict = state.gNoOverlap ? OverlapVerdict::NoOverlap : OverlapVerdict::Overlap;
  return result;
}

}  // namespace spatial
