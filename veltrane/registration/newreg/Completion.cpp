/*
 * Takes a case from the clerk's request to a committed registration in two stages.
 * completeNewRegistration first settles the new project type, makes sure the case has a serial,
 * and puts the questions, and any of these steps can end the run. storeCompletion then saves the
 * boxes and moves the figure inside one unit of work, so that both are kept or neither. The record
 * object serves as working state: it carries the new type into the save and gets the old one back
 * on failure. Messages are shown where a step fails, and the caller gets a status and the serial.
 */
#include "veltrane/registration/newreg/Completion.h"

#include "common/core/db/Connection.h"
#include "common/core/helpers/FieldHelpers.h"
#include "common/core/helpers/OperationLog.h"
#include "common/core/ui/MessageService.h"
#include "mapengine/MapLibrary.h"
#include "mapengine/UnitOfWork.h"
#include "veltrane/coords/CaseFigures.h"
#include "veltrane/coords/MapContext.h"
#include "veltrane/coords/MapLayers.h"
#include "veltrane/coords/ProjectFigures.h"
#include "veltrane/coords/ProjectMap.h"
#include "veltrane/registration/newreg/ApplicationStore.h"
#include "veltrane/registration/newreg/ProjectType.h"

namespace {

const QString kRegister = QStringLiteral("采矿申请登记");
const QString kPendingLayer = QStringLiteral("采矿申请受理");

void showMessage(QWidget* parent, const ui::Message& message) {
  ui::MessageService::instance().show(parent, message);
}

// What the clerk is told when the unit of work did not commit (the step that failed inside it has
// shown its own message already): the register's refusal, or the library's.
void reportUnitFailure(CompletionRun& run, qint32 serial, const mapengine::WorkOutcome& outcome) {
  // A register error takes precedence over the library's text. It is wrapped in a SaveOutcome so
  // that the clerk reads the same wording as after a failed save, and the recovery note goes on a
  // new line below it.
  if (!outcome.registerError.ok) {
    ui::Message message = SaveOutcome{SaveStatus::Failed, serial, {}, outcome.registerError}.message();
    if (outcome.status == mapengine::WorkStatus::RecoveryPending) message.text += u'\n' + recoveryPendingNote();
    showMessage(run.parent, message);
    return;
  }
  ui::critical(run.parent, QStringLiteral("图形写入图库失败：%1").arg(outcome.failure));
}

// Stores the completed case and moves its figure: one unit of work over the register, the library
// and its attribute database.
CompletionStatus storeCompletion(CompletionRun& run, ApplicationRecord& record, qint32 serial, qint16 newType) {
  // Kept because a rollback restores the stored data but not the record object in memory; each
  // failure after setProjectType must put this value back.
  const qint16 oldType = record.projectType();
  const QString key = QString::number(serial);
  mapengine::UnitOfWork unit(*run.map->library, &run.connection, caseRedraw(*run.map),
                             QStringLiteral("申请序号%1办理完成").arg(serial));
  // commit() is called here for the outcome it returns, from which the message is made; the record
  // has not been touched yet.
  if (!unit.started()) {
    reportUnitFailure(run, serial, unit.commit());
    return CompletionStatus::Failed;
  }
  // Has to come before Save_Data, which takes the type from the record together with the boxes.
  record.setProjectType(newType);
  const SaveOutcome saved = Save_Data(run.connection, serial, record);
  if (!saved.ok()) {
    record.setProjectType(oldType);
    showMessage(run.parent, saved.message());
    return CompletionStatus::Failed;
  }
  // Runs after the save and before the commit, so a figure that is refused also undoes the row
  // just written.
  const ProjectMapResult figure = Write_ProjectMap(*run.map, kRegister, serial);
  if (figure.status == ProjectMapStatus::Refused || figure.status == ProjectMapStatus::Failed) {
    record.setProjectType(oldType);  // Write_ProjectMap has said why; the unit rolls back
    return CompletionStatus::Failed;
  }
  unit.noteCases({{kRegister, key}, {kPendingLayer, key}});
  if (const mapengine::WorkOutcome outcome = unit.commit(); !outcome.ok()) {
    record.setProjectType(oldType);
    reportUnitFailure(run, serial, outcome);
    return CompletionStatus::Failed;
  }
  finishFigureChange(*run.map);
  return CompletionStatus::Completed;
}

}  // namespace

QString completedBeforeQuestion() {
  return QStringLiteral("该项目已办理完成，是否重新办理？");
}

CompletionOutcome completeNewRegistration(CompletionRun& run, ApplicationRecord& record, qint32 serial,
                                          const QString& licenceNo, const QString& mineName) {
  // Only a licence number of type 1 (new) or 4 (exchange) makes a case that can be completed.
  qint16 newType = record.projectType();
  // A case that already has a registered type keeps it, and its licence number is not examined;
  // otherwise the number decides the type.
  if (!projecttype::isRegistered(newType)) {
    const std::optional<qint16> completed = projecttype::completedNewType(licenceNo);
    if (!completed) {
      ui::warning(
          run.parent,
          QStringLiteral("许可证号[") + licenceNo + QStringLiteral("]的类型码不是1(新立)或4(换证)，项目不能办理完成！"),
          QStringLiteral("提示"));
      return {CompletionStatus::Refused, serial};
    }
    newType = *completed;
  }
  // Tested before the first save, so that a missing library does not leave a new row behind.
  if (!run.map || !run.map->library || !run.map->mapDb) {
    ui::critical(run.parent, QStringLiteral("图库未打开，项目不能办理完成！"));
    return {CompletionStatus::Failed, serial};
  }
  // The record still has its old type here, since newType is only a local value. From this point
  // the outcome carries the serial given by the save, so the caller learns it even when the clerk
  // stops later.
  if (serial < 1) {  // a case never saved is stored first, as a pending application
    const SaveOutcome saved = Save_Data(run.connection, serial, record);
    if (!saved.ok()) {
      showMessage(run.parent, saved.message());
      return {CompletionStatus::Failed, serial};
    }
    serial = saved.serial;
  }

  // Both checks are given the serial, so they come after the first save. The district check cannot
  // end the run, while an overlap leaves the decision to the clerk.
  run.checks.checkDistrict(run.parent, kRegister, serial);
  if (!run.checks.checkOverlap(run.parent, kRegister, serial) &&
      !ui::askYesNo(run.parent, QStringLiteral("申请区域与其他区域有重叠,是否继续?"), QString(), ui::MsgAnswer::Yes,
                    ui::MsgIcon::Information))
    return {CompletionStatus::Stopped, serial};
  // Asks about the record's type, not newType: newType is registered by now in every case, and
  // testing it would put the question for first completions too.
  if (projecttype::isRegistered(record.projectType()) &&
      !ui::askYesNo(run.parent, completedBeforeQuestion(), QStringLiteral("警告"), ui::MsgAnswer::No,
                    ui::MsgIcon::Warning))
    return {CompletionStatus::Stopped, serial};
  // An empty confirmFinish counts as consent.
  if (run.confirmFinish && !run.confirmFinish()) return {CompletionStatus::Stopped, serial};

  const CompletionStatus stored = storeCompletion(run, record, serial, newType);
  if (stored != CompletionStatus::Completed) return {stored, serial};
  // The case is already committed, so a log that cannot be written only brings a warning and the
  // result stays Completed.
  const TextFile::Result logged =
      OperationLog(run.logPath).WriteLog(QStringLiteral("【") + mineName + QStringLiteral("】新立登记办理完成!"));
  if (!logged.ok()) ui::warning(run.parent, logged.message, QStringLiteral("提示"));
  return {CompletionStatus::Completed, serial};
}
