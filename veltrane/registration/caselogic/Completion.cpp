/*
 * Configures forms::runCompletion for a new registration and holds the helpers its hooks share. A
 * NewRegistration object lives for one completion: refuse() settles mNewType, ask() notes in
 * mSeen, mStoredType and mFigureExisted what the clerk's answers rest on, recheckAsked compares
 * those notes with fresh reads, and store() and figure() write the row and the map. The hooks give
 * the runner a status or value, while the reason for a failure reaches the clerk through ask. The
 * map steps dereference run.map, so completeNewRegistration needs a map context, although
 * mapCompletionContext accepts null.
 */
#include "veltrane/registration/caselogic/Completion.h"

#include "common/core/cases/RecordStore.h"
#include "common/core/db/Connection.h"
#include "common/core/db/DbErrorText.h"
#include "common/core/db/SchemaNames.h"
#include "forms/cases/CaseRecheck.h"
#include "forms/coords/MapContext.h"
#include "mapengine/UnitOfWork.h"
#include "veltrane/coords/CaseFigures.h"
#include "veltrane/coords/MapLayers.h"
#include "veltrane/coords/ProjectMap.h"
#include "veltrane/registration/caselogic/ProjectType.h"

namespace registration {

namespace {

const QString& kCompletionRegister = schema::kRegisterTable;
// figure() names this layer beside the register because completing a case takes its figure out of
// here.
const QString kPendingLayer = QStringLiteral("采矿申请受理");

}  // namespace

forms::CompletionContext mapCompletionContext(db::Connection& connection, forms::MapContext* map,
                                              std::function<QString(qint32)> workLabel, const QString& logPath,
                                              ui::Ask ask) {
  // Library and attribute database count only together: if either is absent, the context gets a
  // null library and an empty redraw. The test also keeps a null map from being dereferenced
  // below.
  const bool mapOpen = map && map->library && map->mapDb;
  return forms::CompletionContext{connection,
                                  mapOpen ? map->library : nullptr,
                                  mapOpen ? casecoords::caseRedraw(*map) : mapengine::UnitOfWork::Redraw(),
                                  std::move(workLabel),
                                  logPath,
                                  std::move(ask)};
}

void reportCaseUnitFailure(const ui::Ask& ask, const mapengine::WorkOutcome& outcome) {
  // A register error takes precedence; the library's failure text is used only when the register
  // reported none.
  QString text =
      outcome.registerError.ok ? figureWriteFailure(outcome.failure).text : db::errorText(outcome.registerError);
  // The note joins the same text on a new line, so the clerk sees one message for both facts.
  if (outcome.status == mapengine::WorkStatus::RecoveryPending) text += u'\n' + casecoords::recoveryPendingNote();
  ui::answerOf(ask, {text, QStringLiteral("错误"), ui::MsgIcon::Critical});
}

ui::Message figureWriteFailure(const QString& failure) {
  return {QStringLiteral("图形写入图库失败：%1").arg(failure), QStringLiteral("错误"), ui::MsgIcon::Critical};
}

// Every answer other than Yes counts as a refusal.
bool answersYes(const ui::Ask& ask, const ui::Message& question) {
  return ui::answerOf(ask, question) == ui::MsgAnswer::Yes;
}

QString completedBeforeQuestion() {
  return QStringLiteral("该项目已办理完成，是否重新办理？");
}

// ask() reads without the lock, since it runs before the unit and questions to the clerk follow;
// recheckAsked reads with it, so that the row stays as compared until the unit stores it.
std::optional<caserecheck::ProjectTypeRead> readCaseType(db::Connection& connection, const QString& table,
                                                         qint32 serial, bool lock, const ui::Ask& ask) {
  const db::ReadResult<caserecheck::ProjectTypeRead> read =
      caserecheck::readProjectType(connection, table, serial, lock);
  if (read.ok()) return *read;
  ui::answerOf(ask, {db::errorText(read.error()), QStringLiteral("错误"), ui::MsgIcon::Critical});
  return std::nullopt;
}

// The 项目类型 comes first because its change ends the completion, while a changed figure or verdict
// only has the questions asked again. In the other order, a clerk could be questioned anew about a
// case that is already handled. A null pointer in asked skips its check.
forms::Recheck recheckAsked(CompletionRun& run, const QString& table, qint32 serial, const AskedState& asked) {
  if (asked.caseType) {
    const std::optional<caserecheck::ProjectTypeRead> now = readCaseType(run.connection, table, serial, true, run.ask);
    if (!now) return forms::Recheck::Failed;
    // For example, a row noted with 10 that now reads 1010 was completed in between, so this run
    // stops.
    if (*now != *asked.caseType) {
      ui::answerOf(run.ask, caserecheck::takenMeanwhileMessage());
      return forms::Recheck::Failed;
    }
  }
  if (asked.figureExisted) {
    mapengine::UnitOfWork unit(*run.map->library);  // joins the completion's unit
    const std::optional<bool> has = casecoords::caseHasFigure(unit, table, serial);
    // An empty result means the lookup itself failed, which differs from false, a case without a
    // figure.
    if (!has) {
      ui::answerOf(run.ask, figureWriteFailure(unit.failure()));
      return forms::Recheck::Failed;
    }
    // A figure that appeared and one that vanished both count, because the overwrite question
    // depended on its presence.
    if (*has != *asked.figureExisted) return forms::Recheck::Changed;
  }
  if (asked.spatial && !spatialStillHolds(run.checks, table, serial, *asked.spatial)) return forms::Recheck::Changed;
  return forms::Recheck::Same;
}

namespace {

// One completion of a new registration: the draft, the 项目类型 it had and takes, what the questions
// rested on, and the hooks of the completion runner over them.
class NewRegistration {
 public:
  NewRegistration(CompletionRun& run, casestore::CaseDraft& draft, const QString& licenceNo, const QString& mineName)
      // A draft without 项目类型 is a new application's.
      : mRun(run),
        mDraft(draft),
        mLicenceNo(licenceNo),
        mMineName(mineName),
        mOldType(draft.projectType().value_or(qint16(10))),
        mNewType(mOldType) {}

  // The hooks capture this and the caller's references, so they must not be kept beyond this call.
  forms::CompletionOutcome complete(qint32 serial) {
    forms::CompletionHooks hooks;
    hooks.refuse = [this](qint32) { return refuse(); };
    hooks.prepare = [this](qint32& caseSerial) { return prepare(caseSerial); };
    hooks.ask = [this](qint32 caseSerial) { return ask(caseSerial); };
    hooks.recheck = [this](qint32 caseSerial) {
      // All three notes are passed, so each check in recheckAsked runs.
      return recheckAsked(mRun, kCompletionRegister, caseSerial, {&mSeen, &mStoredType, &mFigureExisted});
    };
    hooks.store = [this](qint32 caseSerial) { return store(caseSerial); };
    hooks.figure = [this](qint32 caseSerial) { return figure(caseSerial); };
    // store() sets the new type in the draft before saving; without this reset, a failed
    // completion would leave the screen's draft looking registered.
    hooks.undo = [this] { mDraft.setProjectType(mOldType); };
    hooks.settled = [this] { casecoords::finishFigureChange(*mRun.map); };
    hooks.reportUnitFailure = [this](qint32, const mapengine::WorkOutcome& outcome) {
      reportCaseUnitFailure(mRun.ask, outcome);
    };
    hooks.logLine = [this] { return QStringLiteral("【") + mMineName + QStringLiteral("】新立登记办理完成!"); };

    const forms::CompletionContext context = mapCompletionContext(
        mRun.connection, mRun.map,
        [](qint32 caseSerial) { return QStringLiteral("申请序号%1办理完成").arg(caseSerial); }, mRun.logPath, mRun.ask);
    return forms::runCompletion(context, hooks, serial);
  }

 private:
  // Only a licence number of type 1 (new) or 4 (exchange) makes a case that can be completed.
  forms::CompletionStatus refuse() {
    // Completed here only lets the run go on. A draft already at 1010 or 1040 keeps that type and
    // its licence number is not examined; one at 10 takes its type from the number.
    if (projecttype::isRegistered(mNewType)) return forms::CompletionStatus::Completed;
    const std::optional<qint16> completed = projecttype::completedNewType(mLicenceNo);
    if (!completed) {
      ui::answerOf(mRun.ask, {QStringLiteral("许可证号[") + mLicenceNo +
                                  QStringLiteral("]的类型码不是1(新立)或4(换证)，项目不能办理完成！"),
                              QStringLiteral("提示"), ui::MsgIcon::Warning});
      return forms::CompletionStatus::Refused;
    }
    mNewType = *completed;
    return forms::CompletionStatus::Completed;
  }

  // A case never saved is stored first, as a pending application.
  bool prepare(qint32& caseSerial) {
    // A serial below 1 marks a case that has no row yet.
    if (caseSerial >= 1) return true;
    const casestore::SaveOutcome saved =
        casestore::RecordStore(mRun.connection, kCompletionRegister).save(caseSerial, mDraft);
    if (!saved.ok()) {
      ui::answerOf(mRun.ask, saved.message());
      return false;
    }
    // The new serial goes back to the runner through the reference, as the spatial, type and
    // figure checks look the case up by it.
    caseSerial = saved.serial;
    return true;
  }

  // What the questions rest on, noted before the unit and read again inside it: the district and
  // overlap verdicts, the case row's 项目类型 (a case another clerk completed meanwhile is refused) and
  // whether the case has a registered figure already.
  bool ask(qint32 caseSerial) {
    const ui::Ask& ask = mRun.ask;
    // The notes are taken along with the questions, so a repeated ask() overwrites them with the
    // state the new answers rest on.
    if (!spatialAccepted(mRun.checks, ask, kCompletionRegister, caseSerial, true, &mSeen)) return false;
    const std::optional<caserecheck::ProjectTypeRead> stored =
        readCaseType(mRun.connection, kCompletionRegister, caseSerial, false, ask);
    if (!stored) return false;
    mStoredType = *stored;
    // The question goes by the type the draft came with, not by mStoredType, which is kept for the
    // recheck alone. No is the default button.
    if (projecttype::isRegistered(mOldType) &&
        !answersYes(ask, {completedBeforeQuestion(), QStringLiteral("警告"), ui::MsgIcon::Warning,
                          ui::MsgButtons::YesNo, ui::MsgAnswer::No}))
      return false;
    if (casecoords::askFigureOverwrite(*mRun.map, kCompletionRegister, caseSerial, ask, &mFigureExisted) !=
        casecoords::FigureAsk::GoOn)
      return false;
    // The finish question stands last, so the clerk confirms only after every other doubt is
    // settled.
    return finishAccepted(ask);
  }

  bool store(qint32 caseSerial) {
    // The type must enter the draft before save(), which writes the row from it.
    mDraft.setProjectType(mNewType);
    const casestore::SaveOutcome saved =
        casestore::RecordStore(mRun.connection, kCompletionRegister).save(caseSerial, mDraft);
    if (!saved.ok()) ui::answerOf(mRun.ask, saved.message());
    return saved.ok();
  }

  std::optional<QList<mapengine::CaseRef>> figure(qint32 caseSerial) {
    const casecoords::ProjectMapResult figure =
        casecoords::writeProjectFigure(*mRun.map, kCompletionRegister, caseSerial, mRun.ask);
    if (!figure.isStored()) return std::nullopt;  // writeProjectFigure has said why
    const QString key = QString::number(caseSerial);
    // Both references carry the same key, "57" for serial 57, one for each layer the move touches.
    return QList<mapengine::CaseRef>{{kCompletionRegister, key}, {kPendingLayer, key}};
  }

  CompletionRun& mRun;
  casestore::CaseDraft& mDraft;
  const QString& mLicenceNo;
  const QString& mMineName;
  // Must stay declared before mNewType: members are initialised in declaration order, and mNewType
  // starts as a copy of this one.
  const qint16 mOldType;
  qint16 mNewType;
  SpatialSight mSeen;
  caserecheck::ProjectTypeRead mStoredType;
  bool mFigureExisted = false;
};

}  // namespace

forms::CompletionOutcome completeNewRegistration(CompletionRun& run, casestore::CaseDraft& draft, qint32 serial,
                                                 const QString& licenceNo, const QString& mineName) {
  return NewRegistration(run, draft, licenceNo, mineName).complete(serial);
}

}  // namespace registration
