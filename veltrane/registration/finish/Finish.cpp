/*
 * Runs the screen on which the cancellation of a registered licence is entered, saved, printed,
 * withdrawn and completed. Saving, printing and completing go through Find_XKZ, which answers
 * whether the licence is registered and also sets the current project's serial and the record's
 * archive number. FinishRecord moves values between boxes and database row, and finishchecks
 * judges the texts. mOpened notes where the right stood when the case was shown, saved or fetched,
 * and completion passes that state on.
 */
#include "veltrane/registration/finish/Finish.h"

#include "common/core/cases/RecordStore.h"
#include "common/core/coords/ProjectCood.h"
#include "common/core/db/Connection.h"
#include "common/core/db/SchemaNames.h"
#include "common/core/helpers/OperationLog.h"
#include "common/core/helpers/TextHelpers.h"
#include "common/core/text/TextFile.h"
#include "common/core/ui/MessageService.h"
#include "forms/cases/CaseRecheck.h"
#include "forms/frame/BoxAccess.h"
#include "forms/frame/RegServices.h"
#include "forms/frame/RegShell.h"
#include "forms/pickers/DistrictPicker.h"
#include "veltrane/registration/caselogic/ApplicationFields.h"
#include "veltrane/registration/caselogic/Withdrawal.h"
#include "veltrane/registration/casescreen/ApprovalBlock.h"
#include "veltrane/registration/casescreen/CheckPresenter.h"
#include "veltrane/registration/casescreen/CompletionServices.h"
#include "veltrane/registration/casescreen/RightViewer.h"
#include "veltrane/registration/finish/CancelledLicence.h"
#include "veltrane/registration/finish/FinishChecks.h"
#include "veltrane/registration/finish/FinishCompletion.h"
#include "veltrane/registration/finish/FinishFields.h"
#include "veltrane/registration/finish/FinishRecord.h"
#include "veltrane/registration/finish/FinishSubmit.h"
#include "veltrane/registration/licence/ID_SELECT.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>

namespace registration {

namespace {

// Indexed by the tab number of a check failure. Number 0 has an empty key because the failure for
// an unregistered licence names no page.
const QString kFinishTabKeys[3] = {{}, QStringLiteral("First"), QStringLiteral("Approval")};
const QString& kRegisterTable = schema::kRegisterTable;

RecordContext contextOf(forms::RegShell& shell) {
  return {&shell.mainConn(), shell.dbVersion(), shell.dbUpgraded(), &shell.mineralCache()};
}

ui::Message notRegistered(const QString& prefix, const QString& licence) {
  return {prefix + licence + QStringLiteral("在登记库中不存在!"), QStringLiteral("信息提示"), ui::MsgIcon::Information};
}

}  // namespace

forms::RegScreenConfig Finish::configuration() {
  forms::RegScreenConfig c;
  c.table = FinishRecord::table();
  c.formFlag = forms::kFinishFlag;
  // An open application has type 90 here, in Clear_Text and in Readfile; completeCase turns it
  // into 1090.
  c.pendingType = 90;
  c.caption = QStringLiteral("采矿注销登记");  // set on loading, in place of the design caption 采矿权注销申请
  c.helpContext = 4160;
  c.windowSize = QSizeF(9900, 9100);
  c.listColumns = {schema::kMineName, schema::kApplicant, QStringLiteral("法定代表人"), schema::kAcceptDate,
                   QStringLiteral("签发时间")};
  c.editsCountInSelection = false;  // edits count in pending mode only
  c.pendingStatus = QStringLiteral("注销申请");
  c.selectionStatus = QStringLiteral("已注销项目编辑/浏览");
  c.emptyStatus = QStringLiteral("注销申请");
  c.pages = {{QStringLiteral("First"), QStringLiteral("第一页"), 0, QSizeF(7350, 6800)},
             {QStringLiteral("Approval"), QStringLiteral("审批表"), 1, QSizeF(7360, 6880)}};
  c.toolbar = regcommands::standardToolbar();
  return c;
}

Finish::Finish(forms::RegShell& shell, QWidget* parent) : forms::RegScreen(shell, configuration(), parent) {
  setObjectName(QStringLiteral("Finish"));
  // The boxes must exist first: the record and the approval block are built from mControls, and
  // connectEdits connects to the boxes in it.
  buildFinishPages(shell, {page(0), page(1)}, mControls);
  mRecord = std::make_unique<FinishRecord>(mControls, contextOf(shell));
  mApproval = std::make_unique<ApprovalBlock>(*this, mControls.SPdata, true);
  connectEdits();
}

// Defined here, where FinishRecord and ApprovalBlock are complete types; the header only declares
// them, and unique_ptr needs the full type to delete its object.
Finish::~Finish() = default;

Finish* findFinish(const QMdiArea* area) {
  if (!area) return nullptr;
  for (QMdiSubWindow* sub : area->subWindowList())
    if (auto* screen = qobject_cast<Finish*>(sub->widget())) return screen;
  return nullptr;
}

// ---------------------------------------------------------------------------------------------------
// Edits

void Finish::connectEdits() {
  FinishControls& c = mControls;
  for (QWidget* box : c.zxDATA) forms::onBoxTextChange(box, this, [this] { markModified(); });
  // The approval block decides whether a change in one of its boxes counts as an edit; when
  // SPdata_Change returns false, the case is not marked.
  for (int i = 0; i < int(c.SPdata.size()); ++i)
    forms::onBoxTextChange(c.SPdata[size_t(i)], this, [this, i] {
      if (mApproval->SPdata_Change(i)) markModified();
    });
  c.TreeView1->setDoubleClickRule([this] { return isPending(); });
  connect(c.Command3, &QPushButton::clicked, this, &Finish::Command3_Click);
  connect(c.Command4, &QPushButton::clicked, c.TreeView1, &forms::DistrictPicker::dropDownUnderBox);
  for (int i = 0; i < int(c.Command1.size()); ++i)
    connect(c.Command1[size_t(i)], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
  for (int i = 0; i < int(c.Command_JKSJ.size()); ++i)
    connect(c.Command_JKSJ[size_t(i)], &QPushButton::clicked, this, [this, i] {
      // Without a licence the fee screens open on nothing: no message.
      if (const QString licence = forms::boxText(mControls.SPdata[approvalbox::kLicenceNo]); !licence.isEmpty())
        feeScreenCommand(i, licence);
    });
}

// ---------------------------------------------------------------------------------------------------
// Opening, pages and modes

void Finish::loadScreen(bool selection) {
  Q_UNUSED(selection);
  mControls.TreeView1->init_tvw1();
  // The commands of later work are offered once their windows exist.
  mControls.Command_JKSJ[0]->setEnabled(bool(shell().services().priceScreen));
  mControls.Command_JKSJ[1]->setEnabled(bool(shell().services().receiptScreen));
  mControls.Command1[0]->setEnabled(bool(shell().services().printCase));
}

void Finish::pageShown(const QString& key) {
  if (key != QLatin1String("Approval")) return;
  // Filling the copies can change boxes whose handlers mark the case as modified. The flag is kept
  // and put back, so that just opening the page does not count as an edit.
  const bool modified = isModified();
  mRecord->fillReviewCopies();
  setModified(modified);
}

void Finish::selectionModeChanged(bool selection) {
  // Printing and completing belong to open applications, so both buttons are hidden while the
  // screen shows finished ones.
  mControls.Command1[0]->setVisible(!selection);
  mControls.Command1[3]->setVisible(!selection);
}

void Finish::unloadScreen() {
  // The viewer opened by 调库 closes with the cancellation screen.
  closeRightViewer(shell());
}

QString Finish::statusName() const {
  return forms::boxText(mControls.zxDATA[finishbox::kMineName]);
}

// ---------------------------------------------------------------------------------------------------
// The record

void Finish::Show_Rec(const db::Record& row) {
  // The record has to read the row first, since the type passed to the frame comes from it.
  mRecord->Show_Rec(row);
  setProjectType(mRecord->projectType());
}

// Where the shown case's right stands, noted for its completion (OpenedRights).
void Finish::caseShown() {
  mOpened.noteRegistered(shell().mainConn(), licenceToCancel());
}

QString Finish::licenceToCancel() const {
  return strings::TrimBlanks(forms::boxText(mControls.zxDATA[finishbox::kFormerLicence]));
}

void Finish::Clear_Text() {
  mRecord->Clear_Text();
  setProjectType(90);
}

bool Finish::Check01() {
  // The lookup runs without filling, so the boxes keep what was typed, but it still renews the
  // current project's serial and the record's archive number.
  const bool found = Find_XKZ(strings::TrimBlanks(forms::boxText(mControls.zxDATA[finishbox::kFormerLicence])), false);
  return showOutcome(finishchecks::Check01(FinishTexts::of(mControls), found));
}

bool Finish::Check02() {
  return showOutcome(finishchecks::Check02(FinishTexts::of(mControls)));
}

bool Finish::showOutcome(const CheckOutcome& outcome) {
  const CheckTargets targets{kFinishTabKeys, mControls.zxDATA, mControls.SPdata, nullptr, nullptr};
  return presentOutcome(*this, outcome, targets);
}

bool Finish::Save_Data(qint32& serial) {
  if (listIndex() < 0) return false;
  // An application whose licence is not in the register is not stored. The same call puts the
  // right's archive number into the record before Put_Rec builds the draft.
  if (!Find_XKZ(licenceToCancel(), false)) {
    ui::show(this, cancelledlicence::missingMessage());
    return false;
  }
  // Noted again on saving, because the box may by now name another licence than when the case was
  // shown.
  mOpened.noteRegistered(shell().mainConn(), licenceToCancel());
  mRecord->setProjectType(projectType());
  const auto put = mRecord->Put_Rec();
  if (!put) {
    reportDbError(put.error());
    return false;
  }
  casestore::CaseDraft draft = *put;
  return takeOutcome(storeDraft(serial, draft), serial, mControls.SPdata[approvalbox::kAcceptanceDate]);
}

bool Finish::Readfile(const QString& path) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const forms::SubmitOutcome read = readFinishFile(shell().mainConn(), path, QDate::currentDate(), ui::askOver(this));
  QApplication::restoreOverrideCursor();
  if (read.status != forms::SubmitStatus::Added) return false;
  // The imported case starts as an open application, and its serial becomes the current one before
  // the list is loaded again.
  setProjectType(90);
  setCurrentSerial(db::CaseSerial(read.serial));
  Load_List(columnChooser()->currentText(), isPending());
  return true;
}

// ---------------------------------------------------------------------------------------------------
// 调库

bool Finish::Find_XKZ(const QString& licence, bool fill) {
  const db::ReadResult<RegisteredLicence> read = cancelledlicence::find(shell().mainConn(), licence);
  const RegisteredLicence& right = *read;
  coords::CurrentProject project = shell().currentProject();
  project.sqxh = db::CaseSerial(right.serial);
  shell().setCurrentProject(project);
  mRecord->setArchiveNo(right.archiveNo);
  if (!read) {
    reportDbError(read.error());
    return false;
  }
  if (right.found && fill) mRecord->Fill_From_XKZ(right.row);
  return right.found;
}

void Finish::Command3_Click() {
  QWidget* box = mControls.zxDATA[finishbox::kFormerLicence];
  if (forms::boxText(box).isEmpty()) {
    const QString picked = pickLicence(shell(), this);
    // Leaving the picker without a choice ends the command with nothing changed. A licence already
    // in the box skips the picker.
    if (picked.isEmpty()) return;
    forms::setBoxText(box, picked);
  }
  const QString licence = forms::boxText(box);
  if (!Find_XKZ(licence, true)) {
    ui::show(this, notRegistered(QStringLiteral("许可证号"), licence));
    return;
  }
  // Noted only after the lookup has succeeded; licenceRegistered and completeCase later ask
  // mOpened for this state.
  mOpened.noteRegistered(shell().mainConn(), licence);
  openRegisterViewer(shell(), strings::TrimBlanks(forms::boxText(box)), this);
}

// ---------------------------------------------------------------------------------------------------
// Toolbar commands

void Finish::deleteCase() {
  const std::optional<int> chosen = askWithdrawal();
  if (!chosen) return;
  const WithdrawOutcome outcome =
      withdrawCase(shell().mainConn(), FinishRecord::table(), qint32(currentSerial().value()));
  if (!outcome.error.ok) {
    reportDbError(outcome.error);
    return;
  }
  if (outcome.removed) {
    setModified(false);
    // The name is read before Load_List below can bring another case into the boxes. For a mine
    // named 甲矿 the line reads 【甲矿】注销申请被撤单!
    const QString line = QStringLiteral("【") + forms::boxText(mControls.zxDATA[finishbox::kMineName]) +
                         QStringLiteral("】注销申请被撤单!");
    const TextFile::Result logged = files::OperationLog(files::OperationLog::defaultPath()).WriteLog(line);
    // The withdrawal is already done here, so a log that cannot be written brings only a warning.
    if (!logged.ok()) ui::warning(this, logged.message, QStringLiteral("提示"));
  }
  Load_List(columnChooser()->currentText(), isPending());
  reselectAfterRemoval(*chosen);
}

// The map opens on the registered right the application cancels; the application is saved first,
// without its checks.
void Finish::showOnMap() {
  qint32 serial = qint32(currentSerial().value());
  // Save_Data gets a local copy of the serial, and the screen's own serial follows only after a
  // successful save. With no entry selected, or after a failed save, the map command still goes
  // on.
  if (listIndex() >= 0 && Save_Data(serial)) {
    setCurrentSerial(db::CaseSerial(serial));
    setModified(false);
  }
  coords::CurrentProject project = shell().currentProject();
  project.table = kRegisterTable;
  shell().setCurrentProject(project);
  if (const auto& showMap = shell().services().showMap) showMap(this);
}

// The licence to cancel must be registered.
bool Finish::licenceRegistered() {
  const QString licence = forms::boxText(mControls.zxDATA[finishbox::kFormerLicence]);
  shell().regState().oldXkzh = licence;
  if (Find_XKZ(licence, false)) return true;
  // The licence was not found. If mOpened had seen the right in the register earlier, the clerk
  // hears that it was taken meanwhile; otherwise, that the number is not registered. The empty
  // second argument stands for a right that is no longer there.
  if (rightlookup::movedSinceOpened(mOpened.opened(licence), {}))
    ui::show(this, caserecheck::takenMeanwhileMessage());
  else
    ui::show(this, notRegistered(QStringLiteral("原许可证号"), licence));
  return false;
}

void Finish::printCase() {
  if (!licenceRegistered()) return;
  // The print service is given the current project and no box texts, so unsaved edits could be
  // missing from the printed page.
  if (isModified()) {
    ui::information(this, QStringLiteral("请保存当前编辑内容后再打印!"), QStringLiteral("信息提示"));
    return;
  }
  fillPrintTexts();
  shell().services().printCase(this, forms::PrintPage::ApprovalPage, shell().currentProject());
}

void Finish::fillPrintTexts() {
  coords::CurrentProject project = shell().currentProject();
  // printSqxh names the application, whereas Find_XKZ puts the serial of the registered right into
  // sqxh; the two must not be mixed up.
  project.printSqxh = currentSerial();
  project.table = FinishRecord::table();
  shell().setCurrentProject(project);
  const auto sp = [this](int i) { return forms::boxText(mControls.SPdata[size_t(i)]); };
  // The texts are joined as they stand, without padding: 2023, 5 and 7 give 2023-5-7, and three
  // empty boxes give two bare hyphens.
  shell().regState().print.issueDate =
      sp(approvalbox::kIssueYear) + u'-' + sp(approvalbox::kIssueMonth) + u'-' + sp(approvalbox::kIssueDay);
}

// ---------------------------------------------------------------------------------------------------
// The approval page's buttons

void Finish::Command1_Click(int index) {
  // The lookup comes before the index is tested, so the current project already carries the
  // right's serial when a document is printed or the case completed.
  if (!licenceRegistered()) return;
  if (index == 1 || index == 2) return;
  // This holds for completion as well as printing: completeCancellation gets the serial and the
  // mine name, not the other boxes, so edits have to be saved beforehand.
  if (isModified()) {
    ui::information(this, QStringLiteral("请保存当前编辑内容后再打印!"), QStringLiteral("信息提示"));
    return;
  }
  if (index == 0) {
    fillPrintTexts();
    printApprovalDocument(0);
  }
  if (index == 3) completeCase();
}

void Finish::completeCase() {
  if (!Check01() || !Check02()) return;
  FinishCompletionRun run{shell().mainConn(),
                          shell().mapContext(),
                          shell().dbUpgraded(),
                          files::OperationLog::defaultPath(),
                          caseScreenAsk(this, shell().services()),
                          mOpened.opened(licenceToCancel())};
  const forms::CompletionOutcome done = completeCancellation(run, qint32(currentSerial().value()),
                                                             forms::boxText(mControls.zxDATA[finishbox::kMineName]));
  // With another status the case stays open on this screen, with its type, its edit state and the
  // noted right unchanged.
  if (done.status != forms::CompletionStatus::Completed) return;
  mOpened.forget(licenceToCancel());  // this screen itself ended the right
  // Screen and record each hold the type, so both must move from 90 to 1090, the open type plus
  // 1000. cancelledlicence::find likewise looks for types above 1000 in the register.
  setProjectType(1090);
  mRecord->setProjectType(1090);
  setModified(false);
  Load_List(columnChooser()->currentText(), isPending());
  selectTab(kFinishTabKeys[kFinishFirst]);
}

}  // namespace registration
