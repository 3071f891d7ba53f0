#include "veltrane/query/ExportToMdb.h"

#include "common/core/db/DbErrorText.h"
#include "common/core/db/SchemaNames.h"
#include "common/core/db/TableCopy.h"
#include "common/core/runtime/ProgramFolder.h"
#include "common/core/ui/MessageService.h"
#include "common/core/upgrade/WorkFile.h"
#include "veltrane/exchange/CopyRelated.h"
#include "veltrane/exchange/ExportTableCopy.h"

#include <optional>

namespace query {

namespace {

const QString kTitle = QStringLiteral("提示");

void report(QWidget* parent, const db::DbResult& failure) {
  ui::notify(parent, db::errorText(failure), ui::MsgIcon::Information, kTitle);
}

// The temporary table of the source that lists the ticked serial numbers in the grid's order.
const QString kTicked = QStringLiteral("mrr_extract_ticked");

// Lists the ticked serial numbers in kTicked, numbered in the grid's order.
bool listTicked(const ExtractJob& job) {
  QStringList serials;
  for (const qint32 serial : job.serials) serials << QString::number(serial);
  db::Connection& source = *job.source;
  return source.execute(
             QStringLiteral("create temporary table %1 (position integer primary key, serial integer)").arg(kTicked)) &&
         source.execute(
             QStringLiteral("insert into %1 (serial) select value from json_each(?) order by key").arg(kTicked),
             {u'[' + serials.join(u',') + u']'});
}

// The ticked records of a table of a database file whose columns are the extract's 采矿申请登记's,
// copied inside SQLite by one statement in the grid's order; false when that cannot be done or the
// extract refuses a row (nothing is then written, and the row-by-row copy names the row).
bool copyTickedInsideSqlite(const ExtractJob& job, db::Connection& extract, const QStringList& targetColumns) {
  if (!job.source->isFileDatabase() || job.source->columns(job.table) != targetColumns) return false;
  db::TableCopy copy(*job.source, extract);
  if (!copy.copiesInsideSqlite()) return false;
  // The list is read in its own order, so that the records need no sorting.
  const bool copied =
      listTicked(job) &&
      copy.copySelect(QStringLiteral("select t.* from %1 ticked cross join %2 t on t.申请序号 = ticked.serial "
                                     "order by ticked.position")
                          .arg(kTicked, job.table),
                      {}, schema::kRegisterTable)
          .ok;
  job.source->execute(QStringLiteral("drop table if exists temp.") + kTicked);
  return copied;
}

// Copies the ticked records into the extract's 采矿申请登记 by position; the number of failures.
int copyTicked(const ExtractJob& job, db::Connection& extract, QWidget* parent) {
  const QString target = schema::kRegisterTable;
  const QStringList targetColumns = extract.columns(target);
  if (copyTickedInsideSqlite(job, extract, targetColumns)) return 0;
  int failures = 0;
  db::Record current;
  const auto recordFailure = [&](const QString& description) {
    ++failures;
    ui::notify(parent,
               QStringLiteral("导出时数据记录错误！。申请序号=") + exchange::ExportTableCopy::firstColumnText(current) +
                   QStringLiteral("\r\n") + description,
               ui::MsgIcon::Information, kTitle);
  };
  db::TableCopy copy(extract);
  copy.setRowHook([&](qint64, const db::Record& source, db::TableCopy::Row& row) {
    current = source;
    // Over the columns of the source row: a shorter row leaves the others at their defaults.
    if (source.count() <= targetColumns.size() &&
        exchange::fillByPosition(target, source, targetColumns.mid(0, source.count()), row))
      return true;
    recordFailure(QStringLiteral("字段数不符"));
    return false;
  });
  copy.setRefusedRow([&](qint64, const db::DbResult& failure) {
    recordFailure(db::errorText(failure));
    return true;
  });
  const QString select = QStringLiteral("select * from ") + job.table + QStringLiteral(" where 申请序号=?");
  const db::DbResult copied = copy.copyFrom(
      [&](const std::function<bool(const db::Record&)>& visit) {
        for (const qint32 serial : job.serials) {
          // A record deleted meanwhile brings nothing and is no failure.
          if (const db::DbResult read = job.source->forEachRow(select, {serial}, visit); !read) {
            ++failures;
            report(parent, read);
          }
        }
        return db::DbResult::success();
      },
      target);
  if (!copied) {
    report(parent, copied);
    return job.serials.size();
  }
  return failures;
}

}  // namespace

int ExportToMdb(const ExtractJob& job, QWidget* parent) {
  if (job.serials.isEmpty()) {
    ui::critical(parent, QStringLiteral("没有选择输出记录！"), kTitle);
    return -1;
  }
  const auto status = [&](const QString& text) {
    if (job.status) job.status(text);
  };
  const QString templatePath =
      job.templatePath.isEmpty() ? ProgramFolder::filePath(QStringLiteral("采矿权.SYS")) : job.templatePath;
  // Held for the whole run, so that a run killed on its way leaves files the next one removes.
  const workfile::RunWorkFile workFile(job.path, QStringLiteral("TEMP0002EX"));
  const QString& work = workFile.path();
  if (!workFile.claimed() || !workfile::copyTemplate(templatePath, work)) {
    report(parent, db::DbResult::failure(QStringLiteral("无法复制 ") + templatePath));
    return -1;
  }
  int failures = 0;
  {
    db::Connection extract;
    if (const db::DbResult opened = workfile::openWorkFile(extract, work); !opened) {
      report(parent, opened);
      return -1;
    }
    // The copies' sorts and temporary tables stay in memory.
    const db::TempStoreInMemory sourceTemp(*job.source);
    std::optional<db::TempStoreInMemory> mainTemp;
    if (job.main != job.source) mainTemp.emplace(*job.main);
    status(QStringLiteral("导出采矿申请登记..."));
    failures = copyTicked(job, extract, parent);
    if (job.table == schema::kRegisterTable) {
      exchange::CopyRelated(*job.main, extract, job.main->engine() == db::Engine::Odbc, parent)
          .runRelated(schema::kRegisterTable, status);
    }
    status(QString());
  }
  if (!workfile::replaceByRename(work, job.path)) {
    report(parent, db::DbResult::failure(QStringLiteral("无法写入 ") + job.path));
    return -1;
  }
  const int written = int(job.serials.size()) - failures;
  ui::information(parent,
                  QStringLiteral(" ") + QString::number(written) + QStringLiteral("条选定记录及相关记录输出完成！"),
                  kTitle);
  return written;
}

}  // namespace query
