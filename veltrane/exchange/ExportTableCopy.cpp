#include "veltrane/exchange/ExportTableCopy.h"

#include "veltrane/exchange/ColumnClass.h"
#include "veltrane/exchange/StoredDate.h"

#include "common/core/db/DbErrorText.h"
#include "common/core/db/FieldTypeClass.h"
#include "common/core/db/Schema.h"
#include "common/core/db/SchemaNames.h"
#include "common/core/db/TableCopy.h"
#include "common/core/helpers/FieldHelpers.h"
#include "common/core/ui/MessageService.h"
#include "common/core/upgrade/RunDisplay.h"
#include "common/core/upgrade/StructureCopy.h"

#include <QDateTime>

namespace exchange {

namespace {

// Both sides have the declared structure, so a column's type class is the same on both: a column
// takes the source's value, except that a date of a year from 100 to 1000 arrives as Null.
struct ColumnPlan {
  QString target;
  int source = -1;  // index in the source row, -1 when the source lacks the column
  bool date = false;
};

std::vector<ColumnPlan> planColumns(const QString& table, const QStringList& targetColumns, const db::Fields& source) {
  std::vector<ColumnPlan> plan;
  for (const QString& name : targetColumns) plan.push_back({name, source.indexOf(name), columnClass(table, name) == 2});
  return plan;
}

QVariant valueFor(const ColumnPlan& c, const QVariant& v) {
  if (c.date)
    if (const std::optional<QDateTime> date = storedDate(v); date && upgrade::StructureCopy::isBadDate(*date))
      return QVariant();
  return v;
}

}  // namespace

QString ExportTableCopy::firstColumnText(const db::Record& row) {
  if (row.count() == 0) return {};
  const QVariant v = row.value(0);
  const QString text = v.toString();
  // A number that is not negative shows with one leading blank, as numbers print.
  bool number = false;
  const double d = v.toDouble(&number);
  return number && d >= 0 && v.typeId() != QMetaType::QString ? QStringLiteral(" ") + text : text;
}

QStringList ExportTableCopy::duplicateKeys(const QString& table) {
  static const QHash<QString, QString> keys = {
      {schema::kDocumentTable, QStringLiteral("序号,申请序号,许可证号,项目类型,公文类别")},
      {schema::kRegisterTable, QStringLiteral("申请序号,许可证号,项目档案号")},
      {schema::kChangeTable, QStringLiteral("申请序号,许可证号,项目档案号")},
      {schema::kExtensionTable, QStringLiteral("申请序号,许可证号,项目档案号")},
      {schema::kTransferTable, QStringLiteral("申请序号,许可证号,项目档案号")},
      {schema::kCancellationTable, QStringLiteral("申请序号,许可证号,项目档案号")},
      {schema::kArchiveTable, QStringLiteral("申请序号,许可证号,项目档案号")},
      {schema::kPlanningAreaTable, QStringLiteral("申请序号,区域名称")},
      {schema::kDelineationTable, QStringLiteral("申请序号,矿区名称")},
      {schema::kUseFeeTable, QStringLiteral("许可证号,项目档案号,缴费年度")},
      {schema::kPriceTable, QStringLiteral("许可证号,项目档案号,总期数")},
      {schema::kPenaltyTable, QStringLiteral("序号,许可证号,项目档案号")},
  };
  const QString list = keys.value(table.toUpper());
  return list.isEmpty() ? QStringList() : list.split(u',');
}

void ExportTableCopy::reportFailure(const db::DbResult& failure) {
  ui::notify(mParent, db::errorText(failure), ui::MsgIcon::Information, QStringLiteral("提示"));
}

bool ExportTableCopy::copy(const ExportStep& step) {
  const BoundSql select = sourceSelect(step);
  const auto counted =
      mMain.scalar(QStringLiteral("select count(*) from (") + select.sql + QStringLiteral(") counted"), select.params);
  if (!counted || !mExport.tableExists(step.table)) {
    reportFailure(counted ? db::DbResult::failure(QStringLiteral("找不到表: ") + step.table) : counted.error());
    return false;
  }
  const qint64 count = counted->toLongLong();
  if (count > 0) mDisplay.startProgress(count);
  // A table that SQLite cannot take at once (a refused row among them) goes again row by row, which
  // names each refused row.
  const bool atOnce = db::TableCopy(mMain, mExport).copiesInsideSqlite();
  db::DbResult copied = atOnce ? copyAtOnce(step.table, select) : copyRowByRow(step.table, select);
  if (atOnce && !copied) copied = copyRowByRow(step.table, select);
  mDisplay.hideProgress();
  if (!copied) {
    reportFailure(copied);
    return false;
  }
  if (const db::DbResult removed = removeDuplicates(step.table); !removed) {
    reportFailure(removed);
    return false;
  }
  return true;
}

db::DbResult ExportTableCopy::copyAtOnce(const QString& table, const BoundSql& select) {
  const db::DbResult copied = db::TableCopy(mMain, mExport).copySelect(select.sql, select.params, table);
  if (!copied) return copied;
  if (const db::DbResult cleared = clearBadDates(table); !cleared) return cleared;
  return copied;
}

db::DbResult ExportTableCopy::clearBadDates(const QString& table) {
  db::Transaction tx(mExport);
  if (!tx.started()) return tx.startResult();
  for (const QString& column : mExport.columns(table)) {
    if (columnClass(table, column) != 2) continue;
    // Only a value that does not start with a four-digit year after 1000 can hold a bad date.
    std::vector<qint64> bad;
    const db::DbResult read =
        mExport.forEachRow(QStringLiteral("select rowid, %1 from %2 where %1 is not null and not (%1 glob "
                                          "'[1-9][0-9][0-9][0-9][/-]*' and substr(%1, 1, 4) > '1000')")
                               .arg(column, table),
                           {}, [&](const db::Record& row) {
                             const std::optional<QDateTime> date = storedDate(row.value(1));
                             if (date && upgrade::StructureCopy::isBadDate(*date))
                               bad.push_back(row.value(0).toLongLong());
                             return true;
                           });
    if (!read) return read;
    for (const qint64 id : bad)
      if (const db::DbResult r =
              mExport.execute(QStringLiteral("update %1 set %2 = null where rowid = ?").arg(table, column), {id});
          !r)
        return r;
  }
  return tx.commit();
}

db::DbResult ExportTableCopy::copyRowByRow(const QString& table, const BoundSql& select) {
  ui::HeldMessages later;  // a refused row is told after the copy's transaction
  const QStringList targetColumns = mExport.columns(table);
  std::vector<ColumnPlan> plan;
  QString rowKey;  // the first column of the row being written, for the refusal message
  db::TableCopy copy(mMain, mExport);
  copy.setRowHook([&](qint64, const db::Record& source, db::TableCopy::Row& row) {
    if (plan.empty()) plan = planColumns(table, targetColumns, source.fields());
    row.columns.clear();
    row.values.clear();
    for (const ColumnPlan& c : plan) {
      if (c.source < 0) continue;
      row.columns << c.target;
      row.values << valueFor(c, source.value(c.source));
    }
    rowKey = firstColumnText(source);
    mDisplay.stepProgress();
    return true;
  });
  copy.setRefusedRow([&](qint64, const db::DbResult& failure) {
    ui::notify(mParent,
               QStringLiteral("【】导出时数据记录错误！。申请序号=") + rowKey + QStringLiteral("\r\n") +
                   db::errorText(failure),
               ui::MsgIcon::Information, QStringLiteral("提示"));
    return true;
  });
  return copy.copySelect(select.sql, select.params, table);
}

db::DbResult ExportTableCopy::removeDuplicates(const QString& table) {
  const QStringList keys = duplicateKeys(table);
  if (keys.isEmpty()) return db::DbResult::success();
  // Rows compare by the tuple of their key values as text (Null as an empty text); the first of a
  // run in key order stays, also in a run of rows whose keys are all empty.
  std::vector<qint64> repeated;
  std::optional<QStringList> previous;
  const db::DbResult read = mExport.forEachRow(
      QStringLiteral("select rowid as row_id, %1 from %2 order by %1, rowid").arg(keys.join(u','), table), {},
      [&](const db::Record& row) {
        QStringList key;
        for (const QString& column : keys) key << db::FieldText(row, column);
        if (previous && *previous == key) repeated.push_back(row.value(0).toLongLong());
        previous = key;
        return true;
      });
  if (!read) return read;
  return deleteRows(mExport, table, repeated);
}

db::DbResult ExportTableCopy::deleteRows(db::Connection& connection, const QString& table,
                                         const std::vector<qint64>& rowIds) {
  db::Transaction tx(connection);
  if (!tx.started()) return tx.startResult();
  for (const qint64 id : rowIds)
    if (const db::DbResult r = connection.execute(QStringLiteral("delete from %1 where rowid = ?").arg(table), {id});
        !r)
      return r;
  return tx.commit();
}

}  // namespace exchange
