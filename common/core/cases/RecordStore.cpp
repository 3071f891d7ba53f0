#include "common/core/cases/RecordStore.h"

#include "common/core/cases/RowLimits.h"
#include "common/core/db/DbErrorText.h"
#include "common/core/helpers/SerialNumbers.h"

#include <QStringList>

namespace casestore {

RecordStore::RecordStore(db::Connection& connection, QString table, QDate today)
    : mConnection(connection), mTable(std::move(table)), mSerialColumn(db::serialColumn(mTable)), mToday(today) {}

db::DbResult RecordStore::write(qint32 serial, const db::Record& row) {
  QStringList assignments;
  QVariantList values;
  for (int i = 0; i < row.count(); ++i) {
    const QString& column = row.fields().name(i);
    if (column.compare(mSerialColumn, Qt::CaseInsensitive) == 0) continue;
    assignments << column + QStringLiteral("=?");
    values << row.value(i);
  }
  values << serial;
  return mConnection.execute(
      QStringLiteral("update %1 set %2 where %3=?").arg(mTable, assignments.join(u','), mSerialColumn), values);
}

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
  const db::SerialResult stored = insertRowWithSerial(mConnection, mTable, row);
  if (!stored.ok) return {SaveStatus::Failed, 0, {}, stored.error, std::nullopt};
  return {SaveStatus::Saved, stored.serial, {}, {}, std::nullopt};
}

SaveOutcome RecordStore::updateDraft(qint32 serial, const CaseDraft& draft) {
  const auto rows =
      mConnection.query(QStringLiteral("select * from %1 where %2=?").arg(mTable, mSerialColumn), {serial});
  if (!rows) return {SaveStatus::Failed, serial, {}, rows.error(), std::nullopt};
  if (rows.isEmpty()) return {SaveStatus::NotFound, serial, {}, {}, std::nullopt};
  db::Record row = rows.at(0);
  if (const QStringList refused = putDraft(mTable, draft, row); !refused.isEmpty())
    return {SaveStatus::Refused, serial, refused, {}, std::nullopt};
  const db::DbResult written = write(serial, row);
  if (!written.ok) return {SaveStatus::Failed, serial, {}, written, std::nullopt};
  // Another clerk may have withdrawn the case between the read and the write.
  if (written.rowsAffected == 0) return {SaveStatus::NotFound, serial, {}, {}, std::nullopt};
  return {SaveStatus::Saved, serial, {}, {}, std::nullopt};
}

}  // namespace casestore
