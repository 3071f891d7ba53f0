/*
 * Fills two gaps in the work database after the copy, row by row. Documents get the archive number
 * registered for their licence; archived registrations without an end date get one from the first
 * source that yields it: cancellation, renumbered successor, later archived state, current
 * registration, and at last the row's own dates. Database errors go to the context's error check,
 * and a failed query or update does not stop the remaining rows. Rows are addressed by rowid,
 * selected under an alias that the updates read back.
 */
#include "common/core/upgrade/ArchiveRepairs.h"

#include "common/core/db/SchemaNames.h"
#include "common/core/upgrade/RunDisplay.h"

namespace upgrade {

namespace {

const QString kRowId = QStringLiteral("mrr_rowid");

// An invalid date becomes a null QVariant, so the update binds Null instead of an invalid date.
QVariant dateValue(const db::Record& row, const QString& field) {
  const QDate d = row.date(field);
  return d.isValid() ? QVariant(d) : QVariant();
}

}  // namespace

bool ArchiveRepairs::haveTables(const QStringList& tables) {
  for (const QString& t : tables)
    if (!mContext.work.tableExists(t)) return false;
  return true;
}

void ArchiveRepairs::repairDocuments() {
  if (!haveTables({schema::kDocumentTable, schema::kRegisterTable})) return;
  // Only documents without an archive number but with a licence are read; those whose category
  // begins with 划定矿区范围 are left out.
  const auto rows = mContext.work.query(
      QStringLiteral("select rowid as mrr_rowid, 许可证号 from ") + schema::kDocumentTable +
      QStringLiteral(" where ISNULL(项目档案号) and len(许可证号)>0 and left(公文类别,6)<>'划定矿区范围'"));
  if (!mContext.errors.check(rows.error()) || rows.isEmpty()) return;
  RunDisplay& display = mContext.display();
  display.setStatus(QStringLiteral("正在重新整理[发文记录]表..."));
  display.startProgress(rows.rowCount());
  for (const db::Record& row : rows) {
    const QString licence = row.text(schema::kLicenceNo);
    if (!licence.isEmpty()) {
      const auto looked = mContext.work.scalar(
          QStringLiteral("select 项目档案号 from ") + schema::kRegisterTable + QStringLiteral(" where 许可证号=?"),
          {licence});
      const QString archiveNo = looked->toString();
      // When the register has no archive number for the licence, the document stays as it is.
      if (mContext.errors.check(looked.error()) && !archiveNo.isEmpty())
        mContext.errors.check(mContext.work.execute(
            QStringLiteral("update ") + schema::kDocumentTable + QStringLiteral(" set 项目档案号=? where rowid=?"),
            {archiveNo, row.value(kRowId)}));
    }
    // Stepped for skipped rows too, since the progress range is the full row count.
    display.stepProgress();
  }
  display.hideProgress();
}

std::optional<QVariant> ArchiveRepairs::firstStartFrom(const QString& sql, const QString& value, const QDate& start,
                                                       const std::function<bool(const db::Record&)>& accept) {
  std::optional<QVariant> found;
  mContext.errors.check(mContext.work.forEachRow(sql, {value}, [&](const db::Record& row) {
    const QDate from = row.date(schema::kValidFrom);
    // The first match depends on the query's order by: with start in 2010, rows from 2008, 2012
    // and 2015 give 2012. A row starting on the same day as start also counts.
    if (from.isValid() && from >= start && accept(row)) found = QVariant(from);
    // Returning false ends the reading, so later rows cannot replace the date found.
    return !found;
  }));
  return found;
}

// Looks for the licence number that replaced this one, then for the start of validity under the
// new number; that day is when the old licence ended.
std::optional<QVariant> ArchiveRepairs::successorStart(const QString& licence) {
  // A completed change, extension or transfer that gave the right another licence number.
  static const QStringList successorTables{schema::kChangeTable, schema::kExtensionTable, schema::kTransferTable};
  QString renumbered;
  for (const QString& table : successorTables) {
    if (!mContext.work.tableExists(table)) continue;
    const auto first = mContext.work.query(
        QStringLiteral("select 许可证号 from ") + table + QStringLiteral(" where 原许可证号=? and 项目类型>1000"),
        {licence});
    if (!mContext.errors.check(first.error()) || first.isEmpty()) continue;
    const QString number = first.at(0).text(schema::kLicenceNo);
    // A row that kept the same number is no successor, so the next table is tried. Only the first
    // row of each table is looked at.
    if (number != licence) {
      renumbered = number;
      break;
    }
  }
  if (renumbered.isNull()) return std::nullopt;
  // The current register is asked before the archive, so a live registration of the new number
  // wins over an archived one.
  for (const QString& table : {schema::kRegisterTable, schema::kArchiveTable}) {
    const auto found = mContext.work.query(
        QStringLiteral("select 有效期起 from ") + table + QStringLiteral(" where 许可证号=? and 项目类型>1000"),
        {renumbered});
    // A row found without a valid date gives an optional holding a null value. That differs from
    // std::nullopt: it ends the search, and the caller does not fall back to other dates.
    if (mContext.errors.check(found.error()) && !found.isEmpty()) return dateValue(found.at(0), schema::kValidFrom);
  }
  return std::nullopt;
}

std::optional<QVariant> ArchiveRepairs::endDateFromSources(const db::Record& row) {
  const QString licence = row.text(schema::kLicenceNo);
  const QString archiveNo = row.text(schema::kArchiveNo);
  const QDate start = row.date(schema::kValidFrom);
  // Without these three values neither the lookups nor the comparison with start can work, so the
  // caller falls back to the row's own dates.
  if (!start.isValid() || licence.isEmpty() || archiveNo.isEmpty()) return std::nullopt;

  // A cancelled right ended at the earlier of its issue date and its validity end.
  const auto cancelled = mContext.work.query(
      QStringLiteral("select 许可证号 from ") + schema::kCancellationTable + QStringLiteral(" where 许可证号=?"),
      {licence});
  if (mContext.errors.check(cancelled.error()) && !cancelled.isEmpty()) {
    const QDate issued = row.date(QStringLiteral("签发时间"));
    const QDate end = row.date(schema::kValidTo);
    // With an issue date in March and a validity end in December the right ended in March. If the
    // issue date is missing or not earlier, the validity end is taken.
    return issued.isValid() && end.isValid() && issued < end ? QVariant(issued) : dateValue(row, schema::kValidTo);
  }
  if (auto successor = successorStart(licence)) return successor;
  const QString ownLicence = row.value(schema::kLicenceNo).toString();
  if (auto later = firstStartFrom(QStringLiteral("select 许可证号, 有效期起 from ") + schema::kArchiveTable +
                                      QStringLiteral(" where 项目档案号=? order by 有效期起"),
                                  archiveNo, start, [&](const db::Record& c) {
                                    // The query also returns the archive row itself, whose start
                                    // equals start; requiring another licence number keeps it from
                                    // ending on the day it began.
                                    return !c.isNull(schema::kLicenceNo) && c.text(schema::kLicenceNo) != ownLicence;
                                  }))
    return later;
  // Last source: the current registration under the same archive number, where any licence number
  // is accepted, the same one included.
  return firstStartFrom(QStringLiteral("select 有效期起 from ") + schema::kRegisterTable +
                            QStringLiteral(" where 项目档案号=? order by 有效期起"),
                        archiveNo, start, [](const db::Record&) { return true; });
}

void ArchiveRepairs::repairArchiveEndDates() {
  if (!haveTables({schema::kArchiveTable, schema::kRegisterTable, schema::kCancellationTable})) return;
  const auto rows = mContext.work.query(QStringLiteral("select rowid as mrr_rowid, * from ") + schema::kArchiveTable +
                                        QStringLiteral(" order by 许可证号, 项目档案号"));
  RunDisplay& display = mContext.display();
  if (mContext.errors.check(rows.error()) && !rows.isEmpty()) {
    display.setStatus(QStringLiteral("正在重新整理[项目档案]表..."));
    display.startProgress(rows.rowCount());
    for (const db::Record& row : rows) {
      // Existing end dates are kept, so a second run works only on rows that are still Null.
      if (row.isNull(QStringLiteral("矿权终止时间"))) {
        const std::optional<QVariant> found = endDateFromSources(row);
        // With no source found, the row's own validity end is used, and its issue date only when
        // that field is Null.
        const QVariant end = found ? *found
                                   : (!row.isNull(schema::kValidTo) ? dateValue(row, schema::kValidTo)
                                                                    : dateValue(row, QStringLiteral("签发时间")));
        mContext.errors.check(mContext.work.execute(
            QStringLiteral("update ") + schema::kArchiveTable + QStringLiteral(" set 矿权终止时间=? where rowid=?"),
            {end, row.value(kRowId)}));
      }
      display.stepProgress();
    }
  }
  display.hideProgress();
}

}  // namespace upgrade
