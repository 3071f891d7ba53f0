/*
 * Refills an extract's related tables from the register, one table after another. runRelated first
 * lists the extract's archive numbers in temporary tables of the register, and mTickedKeys and
 * mMatchedKeys record which of these exist. run reads the flags to build the narrowest select it
 * can, empties the target, then tries copyByName and falls back on copyRows. Afterwards it removes
 * repeated keys for a data source and, if the archive numbers could not be listed beforehand,
 * trims the surplus rows. The temporary tables are dropped at the end, so that a later run can
 * create them again.
 */
#include "veltrane/exchange/CopyRelated.h"
#include "veltrane/exchange/ExchangeTexts.h"

#include "common/core/db/DbErrorText.h"
#include "common/core/db/SchemaNames.h"
#include "common/core/ui/MessageService.h"
#include "veltrane/exchange/ExportTableCopy.h"

namespace exchange {

namespace {

// The temporary table of the register that holds the archive numbers of the extract's rights.
const QString kTickedKeys = QStringLiteral("mrr_extract_archives");
// Its archive numbers that a right of the register holds: any right, and a completed one.
const QString kListedKeys = QStringLiteral("mrr_extract_listed");
const QString kCompletedKeys = QStringLiteral("mrr_extract_completed");
const QString kNote = QStringLiteral("备注");

// The tables whose own 项目类型 decides whether a row is completed; the others go by the right's.
bool ownsProjectType(const QString& table) {
  return table == schema::kChangeTable || table == schema::kExtensionTable || table == schema::kTransferTable;
}

// An identifier as SQL text, so that a column name from a database is never read as SQL.
QString quoted(const QString& name) {
  // Doubling the inner quotes keeps the name one identifier: a"b becomes "a""b".
  return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// The result columns of a select over table's columns: all of them, an empty fee note under a name
// the extract has not, so that the copy by name leaves the column at its default.
QString resultColumns(const QString& table, const QStringList& columns, bool emptyNote) {
  if (!emptyNote) return table + QStringLiteral(".*");
  QStringList result;
  for (const QString& column : columns)
    result << table + u'.' + quoted(column) + (column == kNote ? QStringLiteral(" as mrr_empty_note") : QString());
  return result.join(u',');
}

// True when the source's columns begin with the target's, in the same order.
bool samePositions(const QStringList& source, const QStringList& target) {
  // Extra columns at the end of the source are allowed, as in fillByPosition, which ignores them
  // too. An empty target list counts as no match, so that the copy goes row by row.
  if (target.isEmpty() || source.size() < target.size()) return false;
  for (int i = 0; i < target.size(); ++i)
    if (source.at(i).compare(target.at(i), Qt::CaseInsensitive) != 0) return false;
  return true;
}

}  // namespace

const std::vector<RelatedTable>& relatedTables() {
  static const std::vector<RelatedTable> tables = {
      {schema::kChangeTable, schema::kArchiveNo},   {schema::kExtensionTable, schema::kArchiveNo},
      {schema::kTransferTable, schema::kArchiveNo}, {schema::kUseFeeTable, schema::kArchiveNo},
      {schema::kPriceTable, schema::kArchiveNo},    {schema::kArchiveTable, schema::kArchiveNo},
      {schema::kPenaltyTable, schema::kArchiveNo},  {schema::kDocumentTable, schema::kLicenceNo},
  };
  return tables;
}

// Columns and values are appended in pairs, so leaving out an empty fee note drops both and the
// later values still meet their own columns. The check on the count comes first, because every
// position of the target is read from the source. On false the row is left empty.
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

// Writes the rows one at a time, so that a bad row can be named to the user by its first column.
// The row hook keeps each source row in current, because the refusal handler is given only a row
// number and the failure. A failure of the copy as a whole is reported here and gives false, which
// ends run for this table.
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

// Lets the database copy the rows when names and positions agree. The select must still hold its
// %1 and already have a where clause, since the fee table's conditions are appended with "and";
// both forms built by run do. Failures are not reported here, because the caller then repeats the
// work row by row and reports what goes wrong there.
bool CopyRelated::copyByName(const QString& objectTable, const QString& select) {
  const QStringList sourceColumns = mMain.columns(objectTable);
  if (!samePositions(sourceColumns, mExtract.columns(objectTable))) return false;
  db::TableCopy copy(mMain, mExtract);
  const QString t = objectTable;
  if (t != schema::kUseFeeTable) return copy.copySelect(select.arg(t + QStringLiteral(".*")), {}, t).ok;
  const QString note = t + u'.' + quoted(kNote);
  // The fee table takes two passes, because a single column list cannot leave the note out for
  // some rows only. This pass copies the rows with a note, the next one those whose note is Null
  // or empty. Each row meets exactly one of the two conditions.
  const db::DbResult filled =
      copy.copySelect(select.arg(resultColumns(t, sourceColumns, false)) + QStringLiteral(" and ") + note +
                          QStringLiteral(" is not null and ") + note + QStringLiteral("<>''"),
                      {}, t);
  // The brackets matter: "and" binds tighter than "or", so without them every row with an empty
  // note would match, whatever right it belongs to.
  const db::DbResult empty =
      filled ? copy.copySelect(select.arg(resultColumns(t, sourceColumns, true)) + QStringLiteral(" and (") + note +
                                   QStringLiteral(" is null or ") + note + QStringLiteral("='')"),
                               {}, t)
             : filled;
  // The first pass has already written its rows. They are removed again, or copyRows would write
  // them a second time.
  if (filled && !empty) mExtract.execute(QStringLiteral("delete from ") + t);
  return empty.ok;
}

void CopyRelated::run(const QString& objectTable, const QString& parentTable, const QString& objectKey,
                      const QString& parentKey) {
  // The names are the program's own table and column names, never typed text.
  const QString& t = objectTable;
  const QString& p = parentTable;
  // The table whose 项目类型 must be above 1000: the related table itself if it has its own type,
  // otherwise the parent table.
  const QString typed = ownsProjectType(t) ? t : p;
  // %1 stands for the result columns.
  QString select =
      (mOdbc ? QStringLiteral("select %1") : QStringLiteral("select distinct %1")) + QStringLiteral(" from ") + t;
  // For a table T with its own type this gives: select distinct T.* from T where T.项目档案号 in
  // (select 项目档案号 from mrr_extract_listed) and T.项目类型>1000. Any right will do there, since the
  // row's own type decides. For the other tables the list of completed rights already carries the
  // type condition, so nothing is added.
  if (mMatchedKeys && objectKey == schema::kArchiveNo && parentKey == schema::kArchiveNo) {
    // Joined by the archive number, the rights' side was matched once for every table.
    select += QStringLiteral(" where ") + t + QStringLiteral(".项目档案号 in (select 项目档案号 from ") +
              (typed == t ? kListedKeys : kCompletedKeys) + u')';
    if (typed == t) select += QStringLiteral(" and ") + t + QStringLiteral(".项目类型>1000");
  } else {
    // The general join, used for the documents, which go by licence number, and whenever the
    // matched lists could not be made. The test on the length keeps empty keys from pairing
    // unrelated rows. A row that meets two rights with the same key comes out twice here;
    // distinct, or removeRepeated for a data source, reduces it to one.
    select += u',' + p + QStringLiteral(" where ") + t + u'.' + objectKey + u'=' + p + u'.' + parentKey +
              QStringLiteral(" and len(") + p + u'.' + parentKey + QStringLiteral(")>0 and ") + typed +
              QStringLiteral(".项目类型>1000");
    // Rows without an archive number are let through, since a document can be tied to its right by
    // the licence number alone.
    if (mTickedKeys)
      select += QStringLiteral(" and (") + t + QStringLiteral(".项目档案号 is null or ") + t +
                QStringLiteral(".项目档案号 in (select 项目档案号 from ") + kTickedKeys + QStringLiteral("))");
  }
  // The table is emptied before copying, so a repeated export replaces the rows. If this fails,
  // nothing is copied on top of the old ones.
  if (const db::DbResult cleared = mExtract.execute(QStringLiteral("delete from ") + t); !cleared) {
    report(cleared);
    return;
  }
  // Row by row when the database cannot copy the rows itself, or to leave out a row the extract refuses.
  if (!copyByName(t, select) && !copyRows(t, p, select.arg(t + QStringLiteral(".*")))) return;
  // A data source was read without distinct, so its repeats are removed here, after the rows are
  // in the extract.
  if (mOdbc) {
    if (const db::DbResult removed = removeRepeated(t); !removed) {
      report(removed);
      return;
    }
  }
  // Without the temporary table every registered right's rows were copied: keep the extract's.
  if (mTickedKeys) return;
  // The length test also keeps Null out of the list; a single Null there would stop "not in" from
  // ever being true, and no row would be deleted.
  const db::DbResult trimmed = mExtract.execute(QStringLiteral("delete from ") + t +
                                                QStringLiteral(" where 项目档案号 not in (select 项目档案号 from ") +
                                                p + QStringLiteral(" where len(项目档案号)>0)"));
  if (!trimmed) report(trimmed);
}

// The flag is set as soon as the table exists, so that dropTickedKeys also removes it when filling
// it fails. An extract without archive numbers still gets the empty table, which then matches no
// right. The matched lists are drawn from this table and so are made last; their failure does not
// count as a failure here.
bool CopyRelated::makeTickedKeys(const QString& parentTable) {
  std::vector<QVariantList> keys;
  const db::DbResult read = mExtract.forEachRow(
      QStringLiteral("select distinct 项目档案号 from ") + parentTable + QStringLiteral(" where len(项目档案号)>0"),
      [&](const db::Record& row) {
        keys.push_back({row.value(0).toString()});
        return true;
      });
  if (!read) return false;
  if (!mMain.execute(QStringLiteral("create temporary table ") + kTickedKeys + QStringLiteral(" (项目档案号 text)")))
    return false;
  mTickedKeys = true;
  if (keys.empty() ||
      mMain.executeMany(QStringLiteral("insert into ") + kTickedKeys + QStringLiteral(" values (?)"), keys)) {
    makeMatchedKeys(parentTable);
    return true;
  }
  dropTickedKeys();
  return false;
}

void CopyRelated::makeMatchedKeys(const QString& parentTable) {
  const auto make = [&](const QString& table, const QString& condition) {
    return mMain.execute(QStringLiteral("create temporary table ") + table + QStringLiteral(" (项目档案号 text)")) &&
           mMain.execute(QStringLiteral("insert into ") + table + QStringLiteral(" select k.项目档案号 from ") +
                         kTickedKeys + QStringLiteral(" k where exists (select 1 from ") + parentTable +
                         QStringLiteral(" p where p.项目档案号=k.项目档案号 and len(p.项目档案号)>0") + condition +
                         u')');
  };
  // Set before the tables are made, because dropMatchedKeys does nothing while it is false. If the
  // second table fails, the first one is still dropped.
  mMatchedKeys = true;
  if (make(kListedKeys, QString()) && make(kCompletedKeys, QStringLiteral(" and p.项目类型>1000"))) return;
  dropMatchedKeys();
}

void CopyRelated::dropMatchedKeys() {
  if (!mMatchedKeys) return;
  // Either table may be missing after a failed makeMatchedKeys, hence "if exists".
  for (const QString& table : {kListedKeys, kCompletedKeys})
    mMain.execute(QStringLiteral("drop table if exists ") + table);
  mMatchedKeys = false;
}

void CopyRelated::dropTickedKeys() {
  dropMatchedKeys();
  if (mTickedKeys) mMain.execute(QStringLiteral("drop table ") + kTickedKeys);
  mTickedKeys = false;
}

// The result of makeTickedKeys is not needed, because run goes by the flags. A table that fails
// has been reported by run and does not keep the following ones from being copied.
void CopyRelated::runRelated(const QString& parentTable, const std::function<void(const QString&)>& status) {
  makeTickedKeys(parentTable);
  for (const RelatedTable& related : relatedTables()) {
    if (status) status(QStringLiteral("导出") + related.table + QStringLiteral("..."));
    run(related.table, parentTable, related.key, related.key);
  }
  dropTickedKeys();
}

// Ordering by the keys and then by rowid puts equal keys side by side, oldest rowid first. When a
// row equals the one before it, the earlier one is marked: of rowids 3, 7 and 9 with the same key,
// 3 and 7 go and 9 stays. Values are compared as text, so the number 5 agrees with the text "5".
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
  // The deletion waits until reading has finished, so the table does not change under the open
  // select.
  return ExportTableCopy::deleteRows(mExtract, table, repeated);
}

}  // namespace exchange
