/*
 * Stores and reads the rows of one table, addressed by serial and optionally by licence. A save
 * fills a complete row, blank or as stored, from the draft and checks that whole row before it is
 * written; a rewrite checks and updates only the draft's own columns. Failures come back as
 * outcomes or read results that carry the database error. An update that touches no row is
 * reported as not found, because the row can vanish after it was read or counted.
 */
#include "common/core/cases/RecordStore.h"

#include "common/core/cases/RowLimits.h"
#include "common/core/db/DbErrorText.h"
#include "common/core/db/Schema.h"
#include "common/core/db/SchemaNames.h"
#include "common/core/db/WriterLock.h"
#include "common/core/helpers/SerialNumbers.h"

#include <QStringList>

namespace casestore {

// The serial column is looked up from the member mTable, since the parameter has been moved from
// by then; this relies on mTable being declared before mSerialColumn.
RecordStore::RecordStore(db::Connection& connection, QString table, QDate today)
    : mConnection(connection), mTable(std::move(table)), mSerialColumn(db::serialColumn(mTable)), mToday(today) {}

RecordStore::Where RecordStore::where(const RowKey& key) const {
  Where w{mSerialColumn + QStringLiteral("=?"), {key.serial}};
  // The coalesce makes an empty licence match rows whose licence is Null as well as those holding
  // empty text. Without a licence in the key, the serial alone decides.
  if (key.licence) {
    w.text += QStringLiteral(" and coalesce(%1,'')=?").arg(schema::kLicenceNo);
    w.params << *key.licence;
  }
  return w;
}

db::DbResult RecordStore::write(const RowKey& key, const db::Record& values) {
  QStringList assignments;
  QVariantList params;
  for (int i = 0; i < values.count(); ++i) {
    const QString& column = values.fields().name(i);
    // The serial identifies the row and is never reassigned. The comparison ignores case, so a
    // differently cased column name is skipped too.
    if (column.compare(mSerialColumn, Qt::CaseInsensitive) == 0) continue;
    assignments << column + QStringLiteral("=?");
    params << values.value(i);
  }
  const Where w = where(key);
  // The order of the parameters must follow the placeholders: first the assigned values, then
  // those of the condition.
  return mConnection.execute(QStringLiteral("update %1 set %2 where %3").arg(mTable, assignments.join(u','), w.text),
                             params + w.params);
}

// The fit check runs over the filled row, not just the draft, so a value already stored that
// exceeds its declared column is named as well. A column refused by the draft is not listed again.
QStringList putDraft(const QString& table, const CaseDraft& draft, db::Record& row) {
  QStringList refused = draft.putInto(row);
  for (const QString& column : columnsThatDoNotFit(table, row))
    if (!refused.contains(column)) refused << column;
  return refused;
}

ui::Message driverErrorMessage(const db::DbResult& error) {
  return {db::errorText(error), QString(), ui::MsgIcon::Critical};
}

ui::Message SaveOutcome::message() const {
  switch (status) {
    case SaveStatus::Saved:
      return {};
    case SaveStatus::NotFound:
      return {QStringLiteral("无法更新数据! "), QStringLiteral("提示"), ui::MsgIcon::Warning};
    case SaveStatus::Refused:
      return {refusedColumnsMessage(columns), QString(), ui::MsgIcon::None};
    case SaveStatus::Failed:
      break;
  }
  return driverErrorMessage(error);
}

// A serial of 0 or below means a new case. The draft is taken by value, so the acceptance date is
// filled into a copy and the caller learns of it only through the outcome.
SaveOutcome RecordStore::save(qint32 serial, CaseDraft draft) {
  if (serial < 1) draft.acceptOn(mToday);
  SaveOutcome outcome = serial < 1 ? insertDraft(draft) : updateDraft(serial, draft);
  if (draft.hasAcceptance()) outcome.acceptance = draft.acceptanceText();
  return outcome;
}

SaveOutcome RecordStore::insertDraft(const CaseDraft& draft) {
  const auto read = blankRow(mConnection, mTable);
  if (!read) return {SaveStatus::Failed, 0, {}, read.error(), std::nullopt};
  db::Record row = *read;
  if (const QStringList refused = putDraft(mTable, draft, row); !refused.isEmpty())
    return {SaveStatus::Refused, 0, refused, {}, std::nullopt};
  // The new serial replaces whatever the draft may have put in the serial column.
  const db::SerialResult stored = insertRowWithSerial(mConnection, mTable, row);
  if (!stored.ok) return {SaveStatus::Failed, 0, {}, stored.error, std::nullopt};
  return {SaveStatus::Saved, stored.serial, {}, {}, std::nullopt};
}

// Reads the full row first, lays the draft over it and writes back every column but the serial.
// Columns the draft leaves alone therefore go back with the values just read.
SaveOutcome RecordStore::updateDraft(qint32 serial, const CaseDraft& draft) {
  const auto rows =
      mConnection.query(QStringLiteral("select * from %1 where %2=?").arg(mTable, mSerialColumn), {serial});
  if (!rows) return {SaveStatus::Failed, serial, {}, rows.error(), std::nullopt};
  if (rows.isEmpty()) return {SaveStatus::NotFound, serial, {}, {}, std::nullopt};
  db::Record row = rows.at(0);
  if (const QStringList refused = putDraft(mTable, draft, row); !refused.isEmpty())
    return {SaveStatus::Refused, serial, refused, {}, std::nullopt};
  const db::DbResult written = write({serial, std::nullopt}, row);
  if (!written.ok) return {SaveStatus::Failed, serial, {}, written, std::nullopt};
  // Another clerk may have withdrawn the case between the read and the write.
  if (written.rowsAffected == 0) return {SaveStatus::NotFound, serial, {}, {}, std::nullopt};
  return {SaveStatus::Saved, serial, {}, {}, std::nullopt};
}

db::ReadResult<std::optional<db::Record>> RecordStore::read(const RowKey& key, const QString& orderBy) const {
  const Where w = where(key);
  const QString order = orderBy.isEmpty() ? QString() : QStringLiteral(" order by ") + orderBy;
  const auto rows =
      mConnection.query(QStringLiteral("select * from %1 where %2%3").arg(mTable, w.text, order), w.params);
  if (!rows) return rows.error();
  if (rows.isEmpty()) return std::optional<db::Record>();
  return std::optional<db::Record>(rows.at(0));
}

// Unlike updateDraft this never loads the row: the draft is checked against the declared schema,
// the matching rows are counted, and only then are the draft's columns written.
SaveOutcome RecordStore::rewrite(const RowKey& key, const CaseDraft& draft, KeyedRows rows) {
  const auto refused = [&](const QStringList& columns) {
    return SaveOutcome{SaveStatus::Refused, key.serial, columns, {}, std::nullopt};
  };
  const auto notFound = [&] { return SaveOutcome{SaveStatus::NotFound, key.serial, {}, {}, std::nullopt}; };
  const db::Record& values = draft.values();
  QStringList columns = draft.refused();
  // A table the schema does not declare skips this test, leaving unknown columns for the database
  // to reject. Names are collected in a fixed order: refused, undeclared, then not fitting, each
  // once.
  if (const db::TableDef* def = db::schemaTable(mTable))
    for (const QString& column : values.fields().names())
      if (!def->column(column) && !columns.contains(column)) columns << column;
  for (const QString& column : columnsThatDoNotFit(mTable, values))
    if (!columns.contains(column)) columns << column;
  if (!columns.isEmpty()) return refused(columns);

  const Where w = where(key);
  const auto stored =
      mConnection.scalar(QStringLiteral("select count(*) from %1 where %2").arg(mTable, w.text), w.params);
  if (!stored.ok()) return {SaveStatus::Failed, key.serial, {}, stored.error(), std::nullopt};
  const qint64 count = stored->toLongLong();
  // With two rows under the key, One reports NotFound and writes nothing, while AtLeastOne goes on
  // and updates both.
  if (count < 1 || (rows == KeyedRows::One && count != 1)) return notFound();
  // An update without assignments is not valid SQL, so an empty draft ends here, after its
  // refusals and the row count were checked.
  if (values.count() == 0) return {SaveStatus::Saved, key.serial, {}, {}, std::nullopt};
  const db::DbResult written = write(key, values);
  if (!written.ok) return {SaveStatus::Failed, key.serial, {}, written, std::nullopt};
  // Another clerk may have removed the rows between the count and the write.
  if (written.rowsAffected == 0) return notFound();
  return {SaveStatus::Saved, key.serial, {}, {}, std::nullopt};
}

db::ReadResult<std::optional<qint32>> RecordStore::firstSerial(const QString& column, const QVariant& value) const {
  const auto found = mConnection.scalar(
      QStringLiteral("select %1 from %2 where %3=? order by %1").arg(mSerialColumn, mTable, column), {value});
  if (!found.ok()) return found.error();
  // No value and a Null serial both count as not found, which is distinct from a failed query.
  if (!found->isValid() || found->isNull()) return std::optional<qint32>();
  return std::optional<qint32>(found->toInt());
}

// The common case, a row that is already there, is answered by a plain read without opening a
// transaction.
db::ReadResult<FoundRow> RecordStore::findOrAdd(const QString& column, const QVariant& value) {
  db::ReadResult<std::optional<qint32>> found = firstSerial(column, value);
  if (!found.ok()) return found.error();
  if (*found) return FoundRow{**found, false};
  // Not there when read without a lock: looked for again with the table's writers held off, until
  // the outermost transaction ends.
  db::Transaction transaction(mConnection);
  // If the transaction did not start, its own error is carried on and no lock is tried.
  db::DbResult r = transaction.started() ? db::lockAgainstWriters(mConnection, mTable) : transaction.startResult();
  if (!r) return r;
  found = firstSerial(column, value);
  if (!found.ok()) return found.error();
  // The 0 only stands in until the insert below supplies the real serial. When the second search
  // finds a row another clerk added meanwhile, added stays false.
  FoundRow row{found->value_or(0), false};
  if (!*found) {
    const db::SerialResult added = db::insertRowWithNewSerial(mConnection, mTable, {column}, {value});
    if (!added.ok) return added.error;
    row = {added.serial, true};
  }
  // Runs on both paths, so the transaction is also ended when the row was found and nothing was
  // inserted.
  r = transaction.commit();
  if (!r) return r;
  return row;
}

}  // namespace casestore
