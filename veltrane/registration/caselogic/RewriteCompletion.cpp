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
#include "veltrane/registration/licence/LicenceUse.h"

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
  const db::ReadResult<QString> used = taken.ok() ? usedLicenceText(conn, texts.newLicence) : taken.error();
  if (!used.ok()) return ui::Message{db::errorText(used.error()), QStringLiteral("错误提示"), ui::MsgIcon::Critical};
  if (!used->isEmpty()) return ui::Message{*used, QStringLiteral("错误提示"), ui::MsgIcon::Critical};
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

db::ReadResult<QString> usedLicenceText(db::Connection& connection, const QString& licence) {
  const db::ReadResult<licenceno::LicenceUse> use = licenceno::licenceUse(connection, licence, 0, true);
  if (!use.ok()) return use.error();
  return *use != licenceno::LicenceUse::Free ? licenceno::licenceUsedMessage(*use).text : QString();
}

namespace {

// One completion of a rewrite case: the case and its right as read before the unit, and the hooks of
// the completion runner over them.
class RightRewrite {
 public:
  RightRewrite(ChangeCompletionRun& run, const RewriteCaseKind& kind, const ChangeCompletionTexts& texts)
      : mRun(run), mKind(kind), mTexts(texts), mAsk(run.ask) {}

  forms::CompletionOutcome complete(qint32 serial) {
    forms::CompletionHooks hooks;
    hooks.refuse = [this](qint32 caseSerial) { return refuse(caseSerial); };
    hooks.ask = [this](qint32 caseSerial) { return ask(caseSerial); };
    hooks.recheck = [this](qint32 caseSerial) { return recheck(caseSerial); };
    hooks.store = [this](qint32 caseSerial) { return store(caseSerial); };
    hooks.figure = [this](qint32) { return figure(); };
    hooks.settled = [this] { casecoords::finishFigureChange(*mRun.map); };
    hooks.reportUnitFailure = [this](qint32, const mapengine::WorkOutcome& outcome) {
      reportCaseUnitFailure(mAsk, outcome);
    };
    hooks.logLine = [this] {
      return QStringLiteral("【") + mTexts.mineName + QStringLiteral("】") + mKind.name +
             QStringLiteral("申请登记办理完成!");
    };
    const QString name = mKind.name;
    const forms::CompletionContext context = mapCompletionContext(
        mRun.connection, mRun.map,
        [name](qint32 caseSerial) { return name + QStringLiteral("申请序号%1办理完成").arg(caseSerial); }, mRun.logPath,
        mAsk);
    return forms::runCompletion(context, hooks, serial);
  }

 private:
  // The case and its right as read here; the unit reads them again before it writes.
  forms::CompletionStatus refuse(qint32 caseSerial) {
    const db::DbResult read = readCaseAndRight(caseSerial, mRight, mCaseRead);
    if (!read) {
      ui::answerOf(mAsk, {db::errorText(read), QStringLiteral("错误"), ui::MsgIcon::Critical});
      return forms::CompletionStatus::Failed;
    }
    if (overtaken(mRight, mCaseRead)) {
      ui::answerOf(mAsk, caserecheck::takenMeanwhileMessage());
      return forms::CompletionStatus::Refused;
    }
    if (mRight.serial > 0) return forms::CompletionStatus::Completed;
    ui::answerOf(mAsk, rightcase::rightMissingMessage());
    return forms::CompletionStatus::Refused;
  }

  // The case's right and the case's 项目类型 as they stand now.
  db::DbResult readCaseAndRight(qint32 caseSerial, rightlookup::RightRow& right,
                                std::optional<caserecheck::ProjectTypeRead>& caseRead) const {
    const db::ReadResult<rightlookup::RightRow> found =
        rightlookup::rightOfCase(mRun.connection, mKind.caseTable, caseSerial, mKind.archiveToo);
    if (!found.ok()) return found.error();
    right = *found;
    const db::ReadResult<caserecheck::ProjectTypeRead> type =
        caserecheck::readProjectType(mRun.connection, mKind.caseTable, caseSerial, false);
    if (!type.ok()) return type.error();
    caseRead = *type;
    return db::DbResult::success();
  }

  // A right opened registered is completed only as it was opened: another clerk may have ended or
  // renumbered it since, and its archived row is then no split of the right. A case completed
  // already is not completed again.
  bool overtaken(const rightlookup::RightRow& right,
                 const std::optional<caserecheck::ProjectTypeRead>& caseRead) const {
    return rightlookup::movedSinceOpened(mRun.opened, right) || (caseRead && caserecheck::isCompleted(*caseRead));
  }

  bool ask(qint32 caseSerial) {
    if (mKind.spatialChecks && !spatialAccepted(mRun.checks, mAsk, mKind.caseTable, caseSerial, true, &mSeen))
      return false;
    if (const std::optional<ui::Message> fault = uniquenessFault(mRun.connection, mTexts, mRight.serial)) {
      // The name or number may be taken by another clerk's completion of this very case (or of
      // another case of the right) since it was read: that is what the clerk is told then.
      rightlookup::RightRow right;
      std::optional<caserecheck::ProjectTypeRead> caseRead;
      const bool meanwhile = readCaseAndRight(caseSerial, right, caseRead) && overtaken(right, caseRead);
      ui::answerOf(mAsk, meanwhile ? caserecheck::takenMeanwhileMessage() : *fault);
      return false;
    }
    return finishAccepted(mAsk);
  }

  // The district and overlap verdicts the clerk was asked about, checked again inside the unit.
  forms::Recheck recheck(qint32 caseSerial) {
    if (!mKind.spatialChecks) return forms::Recheck::Same;
    CompletionRun run{mRun.connection, mRun.map, mRun.checks, mRun.logPath, mAsk};
    return recheckAsked(run, mKind.caseTable, caseSerial, {&mSeen});
  }

  // The mine name and the new licence number are free; else the clerk is told which is not.
  bool namesStillFree() {
    const std::optional<ui::Message> fault = uniquenessFault(mRun.connection, mTexts, mRight.serial);
    if (fault) ui::answerOf(mAsk, *fault);
    return !fault;
  }

  forms::RightRewritePlan plan(qint32 caseSerial) const {
    forms::RightRewritePlan plan;
    plan.caseTable = mKind.caseTable;
    plan.caseSerial = caseSerial;
    plan.source =
        mRight.source == FoundRight::Archive ? forms::RightRewritePlan::Archive : forms::RightRewritePlan::Register;
    plan.rightSerial = mRight.serial;
    plan.rightLicence = mRight.licence;
    plan.caseType = mCaseRead ? mCaseRead->type : std::nullopt;
    plan.rightType = mRight.projectType;
    plan.columns = mKind.columns;
    plan.upgraded = mRun.upgraded;
    plan.endFromColumn = schema::kValidFrom;
    plan.completedType = mKind.completedType;
    plan.oldLicence = mTexts.formerLicence;
    plan.newLicence = mTexts.newLicence;
    return plan;
  }

  bool store(qint32 caseSerial) {
    const forms::RightRewritePlan rewrite = plan(caseSerial);
    // Inside the unit, first the case and the right as read, then the name and number: another clerk
    // may have completed a case of the right, or taken the name or number, meanwhile.
    if (const forms::RewriteOutcome again = rightrewrite::recheckRows(mRun.connection, rewrite); !again.ok) {
      ui::answerOf(mAsk, rightrewrite::rewriteFailureMessage(again, mKind.illegalText));
      return false;
    }
    if (!namesStillFree()) return false;
    const forms::RewriteOutcome rewritten = forms::rewriteRight(mRun.connection, rewrite);
    if (!rewritten.ok) {
      tellRewriteFailure(rewritten);
      return false;
    }
    mNewSerial = rewritten.newSerial;
    return true;
  }

  void tellRewriteFailure(const forms::RewriteOutcome& rewritten) const {
    if (rewritten.illegalData && mKind.fields) {
      const QString text = illegalDataText(mKind.illegalText, rewritten.column, mKind.columns, *mKind.fields);
      ui::answerOf(mAsk, {text, QStringLiteral("警告"), ui::MsgIcon::Information});
    } else {
      ui::answerOf(mAsk, rightrewrite::rewriteFailureMessage(rewritten, mKind.illegalText));
    }
  }

  std::optional<QList<mapengine::CaseRef>> figure() {
    mapengine::UnitOfWork unit(*mRun.map->library);  // joins the completion's unit
    const QString newKey = QString::number(mNewSerial);
    QString failure;
    std::optional<QList<mapengine::CaseRef>> cases;
    if (mRight.source == FoundRight::Archive) {
      // A split right has no figure of its own among the registered rights (a live right may share
      // its archived number): the new right gets its figure, the others stay.
      failure = casecoords::redrawCases(*mRun.map, unit, {{kRegister, newKey}});
      if (failure.isEmpty()) cases = QList<mapengine::CaseRef>{{kRegister, newKey}};
    } else {
      cases =
          casecoords::replaceCaseFigure(*mRun.map, unit, kRegister, QString::number(mRight.serial), newKey, &failure);
    }
    if (!cases) ui::answerOf(mAsk, figureWriteFailure(failure));
    return cases;
  }

  ChangeCompletionRun& mRun;
  const RewriteCaseKind& mKind;
  const ChangeCompletionTexts& mTexts;
  const ui::Ask& mAsk;
  rightlookup::RightRow mRight;
  std::optional<caserecheck::ProjectTypeRead> mCaseRead;
  SpatialSight mSeen;
  qint32 mNewSerial = 0;
};

}  // namespace

forms::CompletionOutcome completeRightRewrite(ChangeCompletionRun& run, const RewriteCaseKind& kind, qint32 serial,
                                              const ChangeCompletionTexts& texts) {
  return RightRewrite(run, kind, texts).complete(serial);
}

}  // namespace registration
