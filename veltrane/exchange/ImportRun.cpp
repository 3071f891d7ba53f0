/*
 * Brings an export database into the register in repeated rounds, so that the clerk is questioned
 * only while no transaction is open. Each round first collects answers, then merges the tables in
 * one transaction, or in one unit of work with the map library when there is a map. A round either
 * settles the import or hands back the row that lacked an answer, and its uncommitted work is
 * given up. The answers live in mAnswers across the rounds; mAttached has to be set before the
 * first merge.
 */
#include "veltrane/exchange/ImportRun.h"
#include "veltrane/exchange/ExchangeTexts.h"

#include "common/core/db/AttachedFile.h"
#include "common/core/db/SchemaNames.h"
#include "common/core/helpers/FileHelpers.h"
#include "common/core/ui/MessageService.h"
#include "common/core/upgrade/RunDisplay.h"
#include "mapengine/UnitOfWork.h"
#include "veltrane/coords/CaseFigures.h"
#include "veltrane/coords/MapLayers.h"
#include "veltrane/exchange/ImportFigures.h"

namespace exchange {

namespace {

// The tables of the summary, in its order.
const QString* const kSummaryOrder[] = {
    &schema::kRegisterTable, &schema::kDelineationTable,  &schema::kChangeTable,  &schema::kExtensionTable,
    &schema::kTransferTable, &schema::kCancellationTable, &schema::kArchiveTable, &schema::kPenaltyTable,
    &schema::kPriceTable,    &schema::kDocumentTable,     &schema::kUseFeeTable};

}  // namespace

// A table without a count is listed with 0, and the lookup by find leaves the map untouched.
QString ImportRun::summary(const std::map<QString, qint64>& counts) {
  QString text;
  for (const QString* table : kSummaryOrder) {
    const QString& name = *table;
    const auto it = counts.find(name);
    text += QStringLiteral("导入【") + name + QStringLiteral("】记录数:") +
            QString::number(it == counts.end() ? 0 : it->second) + QStringLiteral("\r\n");
  }
  return text + QStringLiteral("    数据库导入结束!");
}

// Gives a document the highest number among the register rows of its licence: with rows 5 and 9 it
// gets 9. The exists condition keeps documents without a register row as they are, since max over
// no rows would set their number to Null. It covers the whole document table, not just the
// imported rows.
db::DbResult ImportRun::realignDocuments(db::Connection& main) {
  return main.execute(
      QStringLiteral("update %1 set 申请序号=(select max(r.申请序号) from %2 r where r.许可证号=%1.许可证号) "
                     "where exists (select 1 from %2 r where r.许可证号=%1.许可证号)")
          .arg(schema::kDocumentTable, schema::kRegisterTable));
}

// The false result lets callers report and leave in one statement. The clip is tested first
// because calling an empty std::function throws.
bool ImportRun::failed(const QString& path) {
  if (mClip.stop) mClip.stop();
  ui::information(mParent,
                  QStringLiteral("打开数据库") + path + QStringLiteral("失败或数据库结构不一致!\r\n没有导入任何数据。"),
                  kTitle);
  return false;
}

bool ImportRun::mapFailed(const QString& failure) {
  if (mClip.stop) mClip.stop();
  ui::information(mParent, QStringLiteral("图形写入图库失败：") + failure + QStringLiteral("\r\n没有导入任何数据。"),
                  kTitle);
  return false;
}

ImportRun::Merged ImportRun::mergeTables(db::Connection& source, const QString& fileName,
                                         const ImportMerge::Numbering& numbering) {
  Merged merged;
  ImportMerge merge(mMain, source, mDisplay, mParent, mAnswers, mClip, numbering);
  merge.copyInsideFrom(mAttached);
  for (const MergeTable& spec : importTables()) {
    mDisplay.setStatus(QStringLiteral("导入") + spec.table + QStringLiteral("..."));
    merged.counts[spec.table] = merge.merge(fileName, spec);
    merged.unanswered = merge.unanswered();
    merged.numberingFailure = merge.numberingFailure();
    // Leaves before ok is assigned, so callers must look at unanswered and numberingFailure before
    // they judge ok.
    if (merged.unanswered || !merged.numberingFailure.isEmpty()) return merged;
  }
  merged.ok = bool(realignDocuments(mMain));
  return merged;
}

// Uses a merge object of its own, without numbering hooks or alias, as this pass writes nothing;
// what it learns stays in mAnswers.
void ImportRun::askFirst(db::Connection& source) {
  ImportMerge merge(mMain, source, mDisplay, mParent, mAnswers, mClip);
  for (const MergeTable& spec : importTables()) merge.askFirst(spec);
}

// True or false is final and the clerk has been told; nullopt means that *unanswered is filled and
// another round is needed. The held messages are declared before the unit, so they are destroyed
// after it.
std::optional<bool> ImportRun::importWithMap(db::Connection& source, const QString& path,
                                             std::optional<UnansweredRow>* unanswered) {
  ui::HeldMessages later;  // what the merge tells comes after the unit
  mapengine::UnitOfWork unit(*mMap->library, &mMain, casecoords::caseRedraw(*mMap), QStringLiteral("数据库导入"));
  if (!unit.started()) return mapFailed(unit.failure());
  ImportFigures figures(*mMap, unit);
  const Merged merged = mergeTables(source, files::StripPathName(path), figures.numbering());
  if (merged.unanswered) {
    *unanswered = merged.unanswered;
    return std::nullopt;
  }
  if (!merged.numberingFailure.isEmpty()) return mapFailed(merged.numberingFailure);
  if (!merged.ok) return failed(path);
  const mapengine::WorkOutcome outcome = unit.commit();
  if (!outcome.ok()) {
    // A register error, or a failure without text, gets the general database message; other
    // failures are shown as map failures with their own text.
    if (!outcome.registerError.ok || outcome.failure.isEmpty()) return failed(path);
    return mapFailed(outcome.status == mapengine::WorkStatus::RecoveryPending
                         ? outcome.failure + u'\n' + casecoords::recoveryPendingNote()
                         : outcome.failure);
  }
  // Runs only after a successful commit, and only if figures changed.
  if (figures.changed()) casecoords::finishFigureChange(*mMap);
  ui::information(mParent, summary(merged.counts), kTitle);
  return true;
}

std::optional<bool> ImportRun::importOnce(db::Connection& source, const QString& path,
                                          std::optional<UnansweredRow>* unanswered) {
  if (mMap) return importWithMap(source, path, unanswered);
  ui::HeldMessages later;  // what the merge tells comes after the transaction
  db::Transaction tx(mMain);
  if (!tx.started()) return failed(path);
  const Merged merged = mergeTables(source, files::StripPathName(path), {});
  if (merged.unanswered) {
    *unanswered = merged.unanswered;
    return std::nullopt;
  }
  // A failed realignment skips the commit, so the merged rows are not kept without it.
  if (!merged.ok || !tx.commit()) return failed(path);
  ui::information(mParent, summary(merged.counts), kTitle);
  return true;
}

bool ImportRun::importDatabase(const QString& path) {
  db::Connection source;
  if (!source.openFile(path) || !source.isFileDatabase()) return failed(path);
  const QString fileName = files::StripPathName(path);
  if (!source.tableExists(schema::kRegisterTable)) {
    ui::critical(mParent, fileName + QStringLiteral("数据库结构不正确！[采矿申请登记]表不存在"),
                 QStringLiteral("错误"));
    return false;
  }
  // The file is read by the register's connection too, so that the rows that need no rule are copied
  // inside SQLite; attached before the import's transaction begins, detached after it ends.
  const db::AttachedFile attached(mMain, path, QStringLiteral("mrr_import_source"));
  mAttached = attached.alias();
  // Each row is one statement inside the import's transaction: its undo record stays in memory.
  const db::TempStoreInMemory rowJournals(mMain);
  mAnswers = ImportAnswers();
  // Only rounds upset by a changed register count towards the limit. Refused rows do not: three
  // refusals cost three more rounds but leave changed at 0.
  for (int changed = 0; changed < ui::kAskAfreshRounds;) {
    askFirst(source);
    std::optional<UnansweredRow> unanswered;
    // Tests whether there is a result, not whether it is true, so a reported failure also ends the
    // loop. Past this line unanswered is set.
    if (const std::optional<bool> done = importOnce(source, path, &unanswered)) return *done;
    if (unanswered->kind == UnansweredRow::Kind::Refused) {
      // Asked now that nothing is held: 是 leaves the row out, 否 ends its table.
      mAnswers.answerRefusal(*unanswered, ImportMerge::askToGoOn(mParent, mClip, unanswered->table, unanswered->record,
                                                                 unanswered->failure));
    } else {
      ++changed;  // another clerk changed the register meanwhile: asked afresh
    }
  }
  // Reached only when the limit of changed rounds is used up; none of those rounds committed.
  if (mClip.stop) mClip.stop();
  ui::information(mParent, QStringLiteral("导入期间登记库已由其他用户改变，没有导入任何数据。"), kTitle);
  return false;
}

}  // namespace exchange
