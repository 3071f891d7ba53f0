#include "veltrane/exchange/CopyRelated.h"

#include "common/core/db/DbErrorText.h"
#include "common/core/db/SchemaNames.h"
#include "common/core/ui/MessageService.h"
#include "veltrane/exchange/ExportTableCopy.h"

namespace exchange {

namespace {

const QString kTitle = QStringLiteral("提示");

// The tables whose own 项目类型 decides whether a row is completed; the others go by the right's.
bool ownsProjectType(const QString& table) {
  return table == schema::kChangeTable || table == schema::kExtensionTable || table == schema::kTransferTable;
}

}  // namespace

const std::vector<RelatedTable>& relatedTables() {
  static const std::vector<RelatedTable> tables = {
      {QStringLiteral("采矿变更登记"), QStringLiteral("项目档案号")},
      {QStringLiteral("采矿延续登记"), QStringLiteral("项目档案号")},
      {QStringLiteral("采矿转让登记"), QStringLiteral("项目档案号")},
      {QStringLiteral("采矿权缴费"), QStringLiteral("项目档案号")},
      {QStringLiteral("采矿权价款"), QStringLiteral("项目档案号")},
      {QStringLiteral("项目档案"), QStringLiteral("项目档案号")},
      {QStringLiteral("项目处罚"), QStringLiteral("项目档案号")},
      {QStringLiteral("发文记录"), QStringLiteral("许可证号")},
  };
  return tables;
}

bool fillByPosition(const QString& table, const db::Record& source, const QStringList& targetColumns,
                    db::TableCopy::Row& row) {
  row.columns.clear();
  row.values.clear();
  if (source.count() < targetColumns.size()) return false;
  const bool feeTable = table == schema::kUseFeeTable;
  for (int i = 0; i < targetColumns.size(); ++i) {
    const QString& column = targetColumns.at(i);
    if (feeTable && column == QStringLiteral("备注") && source.value(i).toString().isEmpty()) continue;
    row.columns << column;
    row.values << source.value(i);
  }
  return true;
}

void CopyRelated::report(const db::DbResult& failure) const {
  ui::notify(mParent, db::errorText(failure), ui::MsgIcon::Information, kTitle);
}

bool CopyRelated::copyRows(const QString& objectTable, const QString& parentTable, const QString& select) {
  const QStringList targetColumns = mExtract.columns(objectTable);
  const auto recordMessage = [&](const db::Record& source, const QString& description) {
    ui::notify(mParent,
               QStringLiteral("【") + parentTable + QStringLiteral("】导出时数据记录错误！。申请序号=") +
                   ExportTableCopy::firstColumnText(source) + QStringLiteral("\r\n") + description,
               ui::MsgIcon::Information, kTitle);
  };
  db::Record current;
  db::TableCopy copy(mExtract);
  copy.setRowHook([&](qint64, const db::Record& source, db::TableCopy::Row& row) {
    current = source;
    if (fillByPosition(objectTable, source, targetColumns, row)) return true;
    recordMessage(source, QStringLiteral("字段数不符"));
    return false;
  });
  copy.setRefusedRow([&](qint64, const db::DbResult& failure) {
    recordMessage(current, db::errorText(failure));
    return true;
  });
  const db::DbResult copied = copy.copyFrom(
      [&](const std::function<bool(const db::Record&)>& visit) { return mMain.forEachRow(select, visit); },
      objectTable);
  if (!copied) report(copied);
  return copied.ok;
}

void CopyRelated::run(const QString& objectTable, const QString& parentTable, const QString& objectKey,
                      const QString& parentKey) {
  // The names are the program's own table and column names, never typed text.
  const QString& t = objectTable;
  const QString& p = parentTable;
  const QString typed = ownsProjectType(t) ? t : p;
  const QString select = (mOdbc ? QStringLiteral("select ") : QStringLiteral("select distinct ")) + t +
                         QStringLiteral(".* from ") + t + u',' + p + QStringLiteral(" where ") + t + u'.' + objectKey +
                         u'=' + p + u'.' + parentKey + QStringLiteral(" and len(") + p + u'.' + parentKey +
                         QStringLiteral(")>0 and ") + typed + QStringLiteral(".项目类型>1000");
  if (const db::DbResult cleared = mExtract.execute(QStringLiteral("delete from ") + t); !cleared) {
    report(cleared);
    return;
  }
  if (!copyRows(t, p, select)) return;
  if (mOdbc) {
    if (const db::DbResult removed = removeRepeated(t); !removed) {
      report(removed);
      return;
    }
  }
  const db::DbResult trimmed = mExtract.execute(QStringLiteral("delete from ") + t +
                                                QStringLiteral(" where 项目档案号 not in (select 项目档案号 from ") +
                                                p + QStringLiteral(" where len(项目档案号)>0)"));
  if (!trimmed) report(trimmed);
}

void CopyRelated::runRelated(const QString& parentTable, const std::function<void(const QString&)>& status) {
  for (const RelatedTable& related : relatedTables()) {
    if (status) status(QStringLiteral("导出") + related.table + QStringLiteral("..."));
    run(related.table, parentTable, related.key, related.key);
  }
}

db::DbResult CopyRelated::removeRepeated(const QString& table) {
  const QStringList keys = ExportTableCopy::duplicateKeys(table);
  if (keys.isEmpty()) return db::DbResult::success();
  // Each row is compared with the next in key order; a Null key value agrees only with Null.
  std::vector<qint64> repeated;
  std::optional<std::pair<qint64, QVariantList>> previous;
  const db::DbResult read = mExtract.forEachRow(
      QStringLiteral("select rowid as row_id, %1 from %2 order by %1, rowid").arg(keys.join(u','), table),
      [&](const db::Record& row) {
        QVariantList values;
        for (int i = 1; i < row.count(); ++i) {
          const QVariant v = row.value(i);
          values << (v.isNull() ? QVariant() : QVariant(v.toString()));
        }
        if (previous && previous->second == values) repeated.push_back(previous->first);
        previous = std::make_pair(row.value(0).toLongLong(), values);
        return true;
      });
  if (!read) return read;
  return ExportTableCopy::deleteRows(mExtract, table, repeated);
}

}  // namespace exchange
