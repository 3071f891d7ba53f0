#include "veltrane/registration/caselogic/RewriteCompletion.h"

#include "common/core/db/Connection.h"
#include "common/core/db/DbErrorText.h"
#include "common/core/db/SchemaNames.h"
#include "forms/cases/CaseRecheck.h"
#include "forms/coords/MapContext.h"
#include "forms/frame/FieldTable.h"
#include "mapengine/UnitOfWork.h"
#include "veltrane/coords/CaseFigures.h"
#include "veltrane/coords/MapLayers.h"
#include "veltrane/registration/caselogic/ApplicationChecks.h"
#include "veltrane/registration/caselogic/Completion.h"
#include "veltrane/registration/caselogic/RightCaseMessages.h"
#include "veltrane/registration/caselogic/RightLookup.h"
#include "veltrane/registration/licence/LicenceWriter.h"

#include <algorithm>

namespace registration {

namespace {

const QString& kRegister = schema::kRegisterTable;

// The mine name and the new licence number must be free; the message of the first that is not,
// else empty.
std::optional<ui::Message> uniquenessFault(db::Connection& conn, const ChangeCompletionTexts& texts, qint32 right) {
  const auto taken = appchecks::KSMC_Exist(conn, texts.mineName, right);
  if (taken.ok() && *taken) {
    ui::Message message = appchecks::duplicateNameMessage(texts.mineName);
    message.title = QStringLiteral("错误提示");
    return message;
  }
  db::DbResult read = taken.error();
  QString used;
  if (read) used = usedLicenceText(conn, texts.newLicence, &read);
  if (!read) return ui::Message{db::errorText(read), QStringLiteral("错误提示"), ui::MsgIcon::Critical};
  if (!used.isEmpty()) return ui::Message{used, QStringLiteral("错误提示"), ui::MsgIcon::Critical};
  return std::nullopt;
}

// The refusal of a completion whose case row holds a value the register cannot take: the case's own
// text (caseText, "变更表单中存在非法数据!"), a line break and the box that holds the value, named as the
// checks name it: "[经济类型]栏必须填写数字!" for a number column, "[变更内容]栏必须填写!" otherwise. column is
// the register column the rewrite stopped at (RewriteOutcome::column); columns map it to the case
// column, whose box the screen's field table gives (the column's own name when no box holds it).
QString illegalDataText(const QString& caseText, const QString& column, const QList<forms::RewriteColumn>& columns,
                        const forms::FieldTable& fields) {
  const auto mapped = std::find_if(columns.begin(), columns.end(),
                                   [&column](const forms::RewriteColumn& c) { return c.target == column; });
  const bool known = mapped != columns.end();
  const QString source = known && !mapped->source.isEmpty() ? mapped->source : column;
  const forms::FieldSpec* field = fields.byColumn(source);
  const QString box = field && !field->toolTip.isEmpty() ? field->toolTip : source;
  const bool number = known && mapped->form == forms::RewriteColumn::Number;
  return caseText + QStringLiteral("\n\r[") + box +
         (number ? QStringLiteral("]栏必须填写数字!") : QStringLiteral("]栏必须填写!"));
}

}  // namespace

QString usedLicenceText(db::Connection& connection, const QString& licence, db::DbResult* result) {
  const std::optional<licenceno::LicenceUse> use = licenceno::licenceUse(connection, licence, 0, true, result);
  return use && *use != licenceno::LicenceUse::Free ? licenceno::licenceUsedMessage(*use).text : QString();
}

forms::CompletionOutcome completeRightRewrite(ChangeCompletionRun& run, const RewriteCaseKind& kind, qint32 serial,
                                              const ChangeCompletionTexts& texts) {
  const ui::Ask& ask = run.ask;
  rightlookup::RightRow right;
  std::optional<caserecheck::ProjectTypeRead> caseRead;
  qint32 newSerial = 0;
  forms::CompletionHooks hooks;

  // The case and its right as read here; the unit reads them again before it writes.
  hooks.refuse = [&](qint32 caseSerial) {
    db::DbResult read;
    right = rightlookup::rightOfCase(run.connection, kind.caseTable, caseSerial, kind.archiveToo, &read);
    if (read) caseRead = caserecheck::readProjectType(run.connection, kind.caseTable, caseSerial, false, &read);
    if (!read) {
      ui::answerOf(ask, {db::errorText(read), QStringLiteral("错误"), ui::MsgIcon::Critical});
      return forms::CompletionStatus::Failed;
    }
    // A right opened registered is completed only as it was opened: another clerk may have ended or
    // renumbered it since, and its archived row is then no split of the right. A case completed
    // already is not completed again.
    if (rightlookup::movedSinceOpened(run.opened, right) || (caseRead && caserecheck::isCompleted(*caseRead))) {
      ui::answerOf(ask, caserecheck::takenMeanwhileMessage());
      return forms::CompletionStatus::Refused;
    }
    if (right.serial > 0) return forms::CompletionStatus::Completed;
    ui::answerOf(ask, rightcase::rightMissingMessage());
    return forms::CompletionStatus::Refused;
  };
  hooks.ask = [&](qint32 caseSerial) {
    if (kind.spatialChecks) {
      run.checks.checkDistrict(kind.caseTable, caseSerial);
      if (!run.checks.checkOverlap(kind.caseTable, caseSerial) && !answersYes(ask, overlapQuestion())) return false;
    }
    if (const std::optional<ui::Message> fault = uniquenessFault(run.connection, texts, right.serial)) {
      ui::answerOf(ask, *fault);
      return false;
    }
    return !run.confirmFinish || run.confirmFinish();
  };
  hooks.store = [&](qint32 caseSerial) {
    forms::RightRewritePlan plan;
    plan.caseTable = kind.caseTable;
    plan.caseSerial = caseSerial;
    plan.source =
        right.source == FoundRight::Archive ? forms::RightRewritePlan::Archive : forms::RightRewritePlan::Register;
    plan.rightSerial = right.serial;
    plan.rightLicence = right.licence;
    plan.caseType = caseRead ? caseRead->type : std::nullopt;
    plan.rightType = right.projectType;
    // Inside the unit, first the case and the right as read, then the name and number: another clerk
    // may have completed a case of the right, or taken the name or number, meanwhile.
    if (const forms::RewriteOutcome again = rightrewrite::recheckRows(run.connection, plan); !again.ok) {
      ui::answerOf(ask, rightrewrite::rewriteFailureMessage(again, kind.illegalText));
      return false;
    }
    if (const std::optional<ui::Message> fault = uniquenessFault(run.connection, texts, right.serial)) {
      ui::answerOf(ask, *fault);
      return false;
    }
    plan.columns = kind.columns;
    plan.upgraded = run.upgraded;
    plan.endFromColumn = schema::kValidFrom;
    plan.completedType = kind.completedType;
    plan.oldLicence = texts.formerLicence;
    plan.newLicence = texts.newLicence;
    const forms::RewriteOutcome rewritten = forms::rewriteRight(run.connection, plan);
    if (!rewritten.ok) {
      if (rewritten.illegalData && kind.fields) {
        const QString text = illegalDataText(kind.illegalText, rewritten.column, kind.columns, *kind.fields);
        ui::answerOf(ask, {text, QStringLiteral("警告"), ui::MsgIcon::Information});
      } else {
        ui::answerOf(ask, rightrewrite::rewriteFailureMessage(rewritten, kind.illegalText));
      }
      return false;
    }
    newSerial = rewritten.newSerial;
    return true;
  };
  hooks.figure = [&](qint32) -> std::optional<QList<mapengine::CaseRef>> {
    mapengine::UnitOfWork unit(*run.map->library);  // joins the completion's unit
    const QString newKey = QString::number(newSerial);
    QString failure;
    std::optional<QList<mapengine::CaseRef>> cases;
    if (right.source == FoundRight::Archive) {
      // A split right has no figure of its own among the registered rights (a live right may share
      // its archived number): the new right gets its figure, the others stay.
      failure = casecoords::redrawCases(*run.map, unit, {{kRegister, newKey}});
      if (failure.isEmpty()) cases = QList<mapengine::CaseRef>{{kRegister, newKey}};
    } else {
      cases = casecoords::replaceCaseFigure(*run.map, unit, kRegister, QString::number(right.serial), newKey, &failure);
    }
    if (!cases) ui::answerOf(ask, figureWriteFailure(failure));
    return cases;
  };
  hooks.settled = [&] { casecoords::finishFigureChange(*run.map); };
  hooks.reportUnitFailure = [&](qint32, const mapengine::WorkOutcome& outcome) { reportCaseUnitFailure(ask, outcome); };
  hooks.logLine = [&] {
    return QStringLiteral("【") + texts.mineName + QStringLiteral("】") + kind.name +
           QStringLiteral("申请登记办理完成!");
  };

  const QString name = kind.name;
  const forms::CompletionContext context = mapCompletionContext(
      run.connection, run.map,
      [name](qint32 caseSerial) { return name + QStringLiteral("申请序号%1办理完成").arg(caseSerial); }, run.logPath,
      ask);
  return forms::runCompletion(context, hooks, serial);
}

}  // namespace registration
