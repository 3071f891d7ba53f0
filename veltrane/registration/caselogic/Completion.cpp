#include "veltrane/registration/caselogic/Completion.h"

#include "common/core/cases/RecordStore.h"
#include "common/core/db/Connection.h"
#include "common/core/db/DbErrorText.h"
#include "common/core/db/SchemaNames.h"
#include "forms/coords/MapContext.h"
#include "veltrane/coords/CaseFigures.h"
#include "veltrane/coords/MapLayers.h"
#include "veltrane/coords/ProjectMap.h"
#include "veltrane/registration/caselogic/ProjectType.h"

namespace registration {

namespace {

const QString& kCompletionRegister = schema::kRegisterTable;
const QString kPendingLayer = QStringLiteral("采矿申请受理");

}  // namespace

forms::CompletionContext mapCompletionContext(db::Connection& connection, forms::MapContext* map,
                                              std::function<QString(qint32)> workLabel, const QString& logPath,
                                              ui::Ask ask) {
  const bool mapOpen = map && map->library && map->mapDb;
  return forms::CompletionContext{connection,
                                  mapOpen ? map->library : nullptr,
                                  mapOpen ? casecoords::caseRedraw(*map) : mapengine::UnitOfWork::Redraw(),
                                  std::move(workLabel),
                                  logPath,
                                  std::move(ask)};
}

void reportCaseUnitFailure(const ui::Ask& ask, const mapengine::WorkOutcome& outcome) {
  QString text =
      outcome.registerError.ok ? figureWriteFailure(outcome.failure).text : db::errorText(outcome.registerError);
  if (outcome.status == mapengine::WorkStatus::RecoveryPending) text += u'\n' + casecoords::recoveryPendingNote();
  ui::answerOf(ask, {text, QStringLiteral("错误"), ui::MsgIcon::Critical});
}

ui::Message figureWriteFailure(const QString& failure) {
  return {QStringLiteral("图形写入图库失败：%1").arg(failure), QStringLiteral("错误"), ui::MsgIcon::Critical};
}

bool answersYes(const ui::Ask& ask, const ui::Message& question) {
  return ui::answerOf(ask, question) == ui::MsgAnswer::Yes;
}

QString completedBeforeQuestion() {
  return QStringLiteral("该项目已办理完成，是否重新办理？");
}

forms::CompletionOutcome completeNewRegistration(CompletionRun& run, casestore::CaseDraft& draft, qint32 serial,
                                                 const QString& licenceNo, const QString& mineName) {
  // A draft without 项目类型 is a new application's.
  const qint16 oldType = draft.projectType().value_or(qint16(10));
  qint16 newType = oldType;
  const ui::Ask& ask = run.ask;
  forms::CompletionHooks hooks;

  // Only a licence number of type 1 (new) or 4 (exchange) makes a case that can be completed.
  hooks.refuse = [&](qint32) {
    if (projecttype::isRegistered(newType)) return forms::CompletionStatus::Completed;
    const std::optional<qint16> completed = projecttype::completedNewType(licenceNo);
    if (!completed) {
      ui::answerOf(ask, {QStringLiteral("许可证号[") + licenceNo +
                             QStringLiteral("]的类型码不是1(新立)或4(换证)，项目不能办理完成！"),
                         QStringLiteral("提示"), ui::MsgIcon::Warning});
      return forms::CompletionStatus::Refused;
    }
    newType = *completed;
    return forms::CompletionStatus::Completed;
  };
  // A case never saved is stored first, as a pending application.
  hooks.prepare = [&](qint32& caseSerial) {
    if (caseSerial >= 1) return true;
    const casestore::SaveOutcome saved =
        casestore::RecordStore(run.connection, kCompletionRegister).save(caseSerial, draft);
    if (!saved.ok()) {
      ui::answerOf(ask, saved.message());
      return false;
    }
    caseSerial = saved.serial;
    return true;
  };
  hooks.ask = [&](qint32 caseSerial) {
    tellDistrict(run.checks, ask, kCompletionRegister, caseSerial);
    if (!overlapAccepted(run.checks, ask, kCompletionRegister, caseSerial)) return false;
    if (projecttype::isRegistered(oldType) &&
        !answersYes(ask, {completedBeforeQuestion(), QStringLiteral("警告"), ui::MsgIcon::Warning,
                          ui::MsgButtons::YesNo, ui::MsgAnswer::No}))
      return false;
    return finishAccepted(ask);
  };
  hooks.store = [&](qint32 caseSerial) {
    draft.setProjectType(newType);
    const casestore::SaveOutcome saved =
        casestore::RecordStore(run.connection, kCompletionRegister).save(caseSerial, draft);
    if (!saved.ok()) ui::answerOf(ask, saved.message());
    return saved.ok();
  };
  hooks.figure = [&](qint32 caseSerial) -> std::optional<QList<mapengine::CaseRef>> {
    const casecoords::ProjectMapResult figure =
        casecoords::Write_ProjectMap(*run.map, kCompletionRegister, caseSerial, ask);
    if (figure.status == casecoords::ProjectMapStatus::Refused || figure.status == casecoords::ProjectMapStatus::Failed)
      return std::nullopt;  // Write_ProjectMap has said why
    const QString key = QString::number(caseSerial);
    return QList<mapengine::CaseRef>{{kCompletionRegister, key}, {kPendingLayer, key}};
  };
  hooks.undo = [&] { draft.setProjectType(oldType); };
  hooks.settled = [&] { casecoords::finishFigureChange(*run.map); };
  hooks.reportUnitFailure = [&](qint32, const mapengine::WorkOutcome& outcome) { reportCaseUnitFailure(ask, outcome); };
  hooks.logLine = [&] { return QStringLiteral("【") + mineName + QStringLiteral("】新立登记办理完成!"); };

  const forms::CompletionContext context = mapCompletionContext(
      run.connection, run.map, [](qint32 caseSerial) { return QStringLiteral("申请序号%1办理完成").arg(caseSerial); },
      run.logPath, ask);
  return forms::runCompletion(context, hooks, serial);
}

}  // namespace registration
