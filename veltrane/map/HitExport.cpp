/*
 * Builds the export in a work file copied from the template and renames it over the target as the
 * last step. For each table in exportedTables, run lets copyHits pick that table's lines from the
 * hit file and copy the matching rows from the main database. Once the register's rows are in,
 * CopyRelated adds what belongs to them. The first failed copy ends the loop, and its error is
 * what run returns.
 */
#include "veltrane/map/HitExport.h"

#include "common/core/db/Connection.h"
#include "common/core/db/SchemaNames.h"
#include "common/core/db/TableCopy.h"
#include "common/core/text/TextFile.h"
#include "common/core/upgrade/WorkFile.h"
#include "veltrane/exchange/CopyRelated.h"
#include "veltrane/map/HitFile.h"

namespace mapwindow {

const QStringList& HitExport::exportedTables() {
  static const QStringList tables = {schema::kRegisterTable, schema::kDelineationTable, schema::kPlanningAreaTable};
  return tables;
}

db::DbResult HitExport::copyHits(const HitExportJob& job, db::Connection& target, const QString& table) {
  const TextFile::ReadResult hits = TextFile::readLines(job.hitFile);
  if (!hits.result.ok()) return db::DbResult::failure(hits.result.message);
  const QStringList columns = target.columns(table);
  qint32 running = 0;
  db::TableCopy copy(target);
  // The counter rises only after the row has passed the check, so a refused row uses up no number:
  // rows with the keys 41, 7 and 19 are written as 1, 2 and 3.
  copy.setRowHook([&](qint64, const db::Record& source, db::TableCopy::Row& row) {
    if (!exchange::fillByPosition(table, source, columns, row) || row.values.isEmpty()) return false;
    row.values[0] = ++running;  // the running number replaces the register's 申请序号
    return true;
  });
  const QString select = QStringLiteral("select * from ") + table + QStringLiteral(" where 申请序号=?");
  return copy.copyFrom(
      [&](const std::function<bool(const db::Record&)>& visit) {
        for (const QString& line : hits.lines) {
          const std::optional<HitFile::Hit> hit = HitFile::parse(line);
          if (!hit) return db::DbResult::failure(QStringLiteral("查询结果文件有误：") + line);
          if (hit->layer != table) continue;
          if (job.advance) job.advance(int(line.size()) + 1);
          bool number = false;
          const qint32 serial = hit->key.trimmed().toInt(&number);
          // This leaves the line loop only, so the table still counts as copied: with the keys 5,
          // x, 8 the row of 5 is exported and 8 is not reached.
          if (!number) break;
          if (const db::DbResult read = job.main->forEachRow(select, {serial}, visit); !read) return read;
        }
        return db::DbResult::success();
      },
      table);
}

db::DbResult HitExport::run(const HitExportJob& job, QWidget* parent) {
  // Held for the whole run, so that a run killed on its way leaves files the next one removes.
  const workfile::RunWorkFile workFile(job.path, QStringLiteral("TEMP0003EX"));
  const QString& work = workFile.path();
  if (!workFile.claimed() || !workfile::copyTemplate(job.templatePath, work))
    return db::DbResult::failure(QStringLiteral("无法复制 ") + job.templatePath);
  {
    // The connection lives in its own block so that it is gone before the work file is renamed
    // over the target.
    db::Connection target;
    db::DbResult done = workfile::openWorkFile(target, work);
    for (const QString& table : exportedTables()) {
      if (!done) break;
      done = copyHits(job, target, table);
      if (done && table == schema::kRegisterTable)
        exchange::CopyRelated(*job.main, target, job.main->engine() == db::Engine::Odbc, parent)
            .runRelated(table, job.status);
    }
    // The status line is emptied before the error check, so no old text stays there after a
    // failure.
    if (job.status) job.status(QString());
    if (!done) return done;
  }
  if (!workfile::replaceByRename(work, job.path)) return db::DbResult::failure(QStringLiteral("无法写入 ") + job.path);
  return db::DbResult::success();
}

}  // namespace mapwindow
