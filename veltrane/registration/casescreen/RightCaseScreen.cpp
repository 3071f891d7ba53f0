/*
 * Runs the commands of a case that acts on a registered right, reading the boxes afresh through
 * caseBoxes and finding the right through the derived screen's Find_XKZ. mOpened links the
 * commands: showing, fetching or storing a case notes where its right stands, and printing and
 * completion use that note to deal with a right that has moved since. Commands that change the
 * stored case rebuild the list afterwards, so whatever they still need from the boxes is read
 * before that.
 */
#include "veltrane/registration/casescreen/RightCaseScreen.h"

#include "common/core/cases/RecordStore.h"
#include "common/core/coords/ProjectCood.h"
#include "common/core/helpers/OperationLog.h"
#include "common/core/helpers/TextHelpers.h"
#include "common/core/text/TextFile.h"
#include "common/core/ui/MessageService.h"
#include "common/gui/ui/WindowHelpers.h"
#include "forms/cases/CaseRecheck.h"
#include "forms/frame/AreaPage.h"
#include "forms/frame/BoxAccess.h"
#include "forms/frame/CoordGrid.h"
#include "forms/frame/RegServices.h"
#include "forms/frame/RegShell.h"
#include "forms/pickers/DistrictPicker.h"
#include "veltrane/registration/caselogic/ApplicationFields.h"
#include "veltrane/registration/caselogic/ReviewPage.h"
#include "veltrane/registration/caselogic/RewriteCompletion.h"
#include "veltrane/registration/caselogic/RightCaseMessages.h"
#include "veltrane/registration/caselogic/Withdrawal.h"
#include "veltrane/registration/casescreen/ApprovalBlock.h"
#include "veltrane/registration/casescreen/CompletionServices.h"
#include "veltrane/registration/casescreen/LicenceFlow.h"
#include "veltrane/registration/casescreen/RecordBoxes.h"
#include "veltrane/registration/casescreen/RightViewer.h"
#include "veltrane/registration/licence/ID_SELECT.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

namespace registration {

RightCaseScreen::~RightCaseScreen() = default;

void RightCaseScreen::attachApproval(const std::array<QWidget*, 23>& SPdata) {
  mApproval = std::make_unique<ApprovalBlock>(*this, SPdata);
  // Each handler keeps its own index by value. The tracking test comes first, so while the frame
  // is not tracking edits the block is not even asked about a change.
  for (int i = 0; i < int(SPdata.size()); ++i)
    forms::onBoxTextChange(SPdata[size_t(i)], this, [this, i] {
      if (isTracking() && mApproval->SPdata_Change(i)) pendingEdit();
    });
}

// The context points at the shell's own connection and mineral cache, so it must not outlive the
// shell.
RecordContext RightCaseScreen::recordContext() const {
  return {&shell().mainConn(), shell().dbVersion(), shell().dbUpgraded(), &shell().mineralCache()};
}

QString RightCaseScreen::statusName() const {
  return forms::boxText(caseBoxes().mineName);
}

void RightCaseScreen::unloadScreen() {
  shell().regState().curOperation.clear();
  closeRightViewer(shell());
}

// Trimmed because it serves as the key for noting and finding the opened right: a box holding "
// C12 " and one holding "C12" must lead to the same right.
QString RightCaseScreen::formerLicence() const {
  return strings::TrimBlanks(forms::boxText(caseBoxes().formerLicence));
}

void RightCaseScreen::caseShown() {
  mOpened.noteRegistered(shell().mainConn(), formerLicence());
}

rightlookup::RightRow RightCaseScreen::openedRight() const {
  return mOpened.opened(formerLicence());
}

// Replaces the right noted for this number by the archived row, so that openedRight hands the
// completion the right the clerk agreed to.
void RightCaseScreen::chooseSplit(const QString& number, const FoundRight& archived) {
  mOpened.choose(number, rightlookup::rowOf(archived));
}

void RightCaseScreen::pendingEdit() {
  markModified();  // the frame's configuration says whether edits count in a query list
}

void RightCaseScreen::connectAreaPage(const forms::AreaPageControls& area, const std::array<QWidget*, 4>& boxes) {
  // A reference to the page's pointer, not to the grid: the handler uses whichever grid the
  // pointer holds at the click. The pointer must therefore outlive the connection and be filled
  // before 计 算 is pressed.
  std::unique_ptr<forms::CoordGrid>& grid = area.Grid_Graph1;
  areapage::connect(
      this, area, [this] { pendingEdit(); },
      [this, &grid, boxes] { recordboxes::calculateArea(*grid, shell().useFeeRate(), ui::askOver(this), boxes); });
}

void RightCaseScreen::connectCaseControls(forms::DistrictPicker* tree, const std::array<QPushButton*, 4>& command1,
                                          const std::function<void(int)>& click,
                                          const std::array<QPushButton*, 2>& fees,
                                          const std::function<QString()>& feeLicence) {
  tree->setDoubleClickRule([this] { return isPending(); });
  connect(tree, &forms::DistrictPicker::chosen, this, &RightCaseScreen::pendingEdit);
  for (int i = 0; i < int(command1.size()); ++i)
    connect(command1[size_t(i)], &QPushButton::clicked, this, [click, i] { click(i); });
  // feeLicence is copied into the handler and called at the click, so a licence box edited after
  // the wiring still counts.
  for (int i = 0; i < int(fees.size()); ++i)
    connect(fees[size_t(i)], &QPushButton::clicked, this, [this, i, feeLicence] { feeScreenCommand(i, feeLicence()); });
}

void RightCaseScreen::offerLaterCommands(const std::array<QPushButton*, 4>& command1,
                                         const std::array<QPushButton*, 2>& fees) {
  // A button is enabled only if the shell has the matching service. Buttons 1 and 3 of command1
  // are left as they are.
  const forms::RegServices& services = shell().services();
  fees[0]->setEnabled(bool(services.priceScreen));
  fees[1]->setEnabled(bool(services.receiptScreen));
  command1[0]->setEnabled(bool(services.printCase));
  command1[2]->setEnabled(bool(services.printCase));
}

bool RightCaseScreen::storeCase(qint32& serial, casestore::CaseDraft draft) {
  // Without a selected list row there is nothing to store; this refusal shows no message.
  if (listIndex() < 0) return false;
  const CaseBoxes boxes = caseBoxes();
  // The right is looked up without filling, so the clerk's entries stay as typed, and a missing
  // right stops the save before anything is written.
  if (!Find_XKZ(formerLicence(), false)) {
    ui::show(this, rightcase::rightMissingMessage());
    return false;
  }
  // The former licence may have been edited since the case was shown, so the right it names now is
  // noted as well.
  mOpened.noteRegistered(shell().mainConn(), formerLicence());
  return takeOutcome(storeDraft(serial, draft), serial, (*boxes.SPdata)[approvalbox::kAcceptanceDate]);
}

bool RightCaseScreen::caseFileRead(const forms::SubmitOutcome& read) {
  if (read.status != forms::SubmitStatus::Added) return false;
  // Type and serial are set before the list is rebuilt. The reminder comes last because it reads
  // the former licence from the box, which shows the new case only after the reload.
  setProjectType(config().pendingType);
  setCurrentSerial(db::CaseSerial(read.serial));
  Load_List(columnChooser()->currentText(), isPending());
  ui::show(this, rightcase::feeReminder(forms::boxText(caseBoxes().formerLicence)));
  return true;
}

void RightCaseScreen::fetchRight(const std::function<QString(const QString&)>& viewerLicence) {
  QWidget* box = caseBoxes().formerLicence;
  if (forms::boxText(box).isEmpty()) {
    QString picked;
    ID_SELECT picker(
        shell().mainConn(), picked, shell().regState().curOperation,
        [this](QWidget* parent, int context) { shell().showHelp(parent, context); }, this);
    // The picker writes its choice into picked; an empty string, not the dialog's return value,
    // means that nothing was chosen, and the command ends silently.
    picker.exec();
    if (picked.isEmpty()) return;
    forms::setBoxText(box, picked);
  }
  const QString number = forms::boxText(box);
  if (!Find_XKZ(number, true)) {
    ui::show(this, {QStringLiteral("许可证号") + number + QStringLiteral("在登记库中不存在!"),
                    QStringLiteral("信息提示"), ui::MsgIcon::Information});
    return;
  }
  // The box is read again from here on instead of using number, which was taken before the lookup
  // filled the form.
  mOpened.noteRegistered(shell().mainConn(), forms::boxText(box));
  // The viewer may be destroyed while the reminder is up; the QPointer then reads null instead of
  // dangling.
  const QPointer<QWidget> viewer = openRegisterViewer(shell(), viewerLicence(forms::boxText(box)), this);
  ui::show(this, rightcase::feeReminder(forms::boxText(box)));
  // The reminder took the focus while the viewer opened; it comes back to the viewer, not to the
  // screen that held it before.
  ui::bringToFront(shell().mdiArea(), viewer);
}

void RightCaseScreen::withdrawShown() {
  const std::optional<int> chosen = askWithdrawal();
  if (!chosen) return;
  const CaseBoxes boxes = caseBoxes();
  // Prices are asked about before the row is removed, by the trimmed new licence number; a screen
  // without pricesWithCase passes an empty string.
  const QString prices =
      boxes.pricesWithCase
          ? askWithdrawPrices(strings::TrimBlanks(forms::boxText((*boxes.SPdata)[approvalbox::kLicenceNo])))
          : QString();
  const WithdrawOutcome outcome =
      withdrawCase(shell().mainConn(), config().table, qint32(currentSerial().value()), prices);
  // A database error leaves the list, the selection and the edits as they were.
  if (!outcome.error.ok) {
    reportDbError(outcome.error);
    return;
  }
  // Without an error the case may still not have been removed; then no log line is written, but
  // the list is rebuilt all the same.
  if (outcome.removed) {
    setModified(false);
    // Built before the reload, while the boxes still show the withdrawn case: mine name "A" and
    // case name "变更" give "【A】变更申请被撤单!". A log that cannot be written only warns, as the
    // withdrawal already stands.
    const QString line = QStringLiteral("【") + forms::boxText(boxes.mineName) + QStringLiteral("】") + boxes.caseName +
                         QStringLiteral("申请被撤单!");
    const TextFile::Result logged = files::OperationLog(files::OperationLog::defaultPath()).WriteLog(line);
    if (!logged.ok()) ui::warning(this, logged.message, QStringLiteral("提示"));
  }
  Load_List(columnChooser()->currentText(), isPending());
  reselectAfterRemoval(*chosen);
}

bool RightCaseScreen::formerRightFound() {
  const QString former = forms::boxText(caseBoxes().formerLicence);
  // Set before the lookup, so the shared state holds the number even when the right is not found.
  shell().regState().oldXkzh = former;
  if (Find_XKZ(former, false)) return true;
  // The lookup has just failed, so the right as opened is compared with an empty row: a difference
  // means it was there when the case was opened and has gone since, otherwise the number is
  // reported as not registered.
  if (rightlookup::movedSinceOpened(openedRight(), {}))
    ui::show(this, caserecheck::takenMeanwhileMessage());
  else
    ui::show(this, {QStringLiteral("原许可证号") + former + QStringLiteral("在登记库中不存在!"),
                    QStringLiteral("信息提示"), ui::MsgIcon::Information});
  return false;
}

void RightCaseScreen::printShown() {
  if (!formerRightFound()) return;
  if (isModified()) {
    ui::information(this, QStringLiteral("请保存当前编辑内容后再打印!"), QStringLiteral("信息提示"));
    return;
  }
  // Must precede the dialog: it puts this case into the shell's current project, which the next
  // call passes on.
  fillPrintTexts();
  shell().services().printCase(this, forms::PrintPage::ApprovalPage, shell().currentProject());
}

void RightCaseScreen::fillPrintTexts() {
  forms::RegState& state = shell().regState();
  // A copy is changed and put back, so the project's other members keep their values.
  coords::CurrentProject project = shell().currentProject();
  project.printSqxh = currentSerial();
  project.table = config().table;
  shell().setCurrentProject(project);
  const std::array<QWidget*, 23>& sp = *caseBoxes().SPdata;
  // One snapshot of the boxes feeds both the new licence number and the print texts, so the two
  // agree.
  std::array<QString, 23> texts;
  for (size_t i = 0; i < sp.size(); ++i) texts[i] = forms::boxText(sp[i]);
  state.newXkzh = texts[approvalbox::kLicenceNo];
  state.print = reviewpage::printTexts(texts, shell().useFeeRate());
}

void RightCaseScreen::allocateLicence() {
  if (!qianfa_OK()) return;
  // The licence step saves through the screen's own Save_Data, so the checks and lookups of an
  // ordinary save apply here too.
  licenceflow::allocate(*this, {config().table, (*caseBoxes().SPdata)[approvalbox::kLicenceNo],
                                [this](qint32& serial) { return Save_Data(serial); }});
}

bool RightCaseScreen::completeRightCase(const RewriteCaseKind& kind) {
  const CaseBoxes boxes = caseBoxes();
  // Read once before the run: the former licence is needed again after completion, to forget the
  // right noted under it.
  const ChangeCompletionTexts texts{forms::boxText(boxes.mineName), formerLicence(),
                                    forms::boxText((*boxes.SPdata)[approvalbox::kLicenceNo])};
  ServiceSpatialChecks checks(shell().services());
  ChangeCompletionRun run{shell().mainConn(),
                          shell().mapContext(),
                          checks,
                          shell().dbUpgraded(),
                          files::OperationLog::defaultPath(),
                          caseScreenAsk(this, shell().services()),
                          openedRight()};
  const forms::CompletionOutcome done = completeRightRewrite(run, kind, qint32(currentSerial().value()), texts);
  // Any other status leaves the type, the edits, the list and the noted right untouched.
  if (done.status != forms::CompletionStatus::Completed) return false;
  mOpened.forget(texts.formerLicence);  // this screen itself moved the right
  setProjectType(kind.completedType);
  setModified(false);
  Load_List(columnChooser()->currentText(), isPending());
  // Guarded because front() on an empty page list is undefined.
  if (!config().pages.empty()) selectTab(config().pages.front().key);
  return true;
}

}  // namespace registration
