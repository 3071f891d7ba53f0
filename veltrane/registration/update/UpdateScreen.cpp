#include "veltrane/registration/update/UpdateScreen.h"

#include "common/core/coords/ProjectCood.h"
#include "common/core/db/Connection.h"
#include "common/core/helpers/OperationLog.h"
#include "common/core/helpers/TextHelpers.h"
#include "common/core/runtime/VbDates.h"
#include "common/core/ui/MessageService.h"
#include "common/gui/helpers/GlossaryCombo.h"
#include "common/gui/ui/Twips.h"
#include "forms/frame/AreaPage.h"
#include "forms/frame/BoxAccess.h"
#include "forms/frame/CoordGrid.h"
#include "forms/frame/RegServices.h"
#include "forms/frame/RegShell.h"
#include "forms/pickers/DistrictPicker.h"
#include "forms/pickers/MineralEntry.h"
#include "veltrane/registration/licence/xkz_no.h"
#include "veltrane/registration/newreg/ApplicationStore.h"
#include "veltrane/registration/newreg/ApprovalBlock.h"
#include "veltrane/registration/newreg/CheckPresenter.h"
#include "veltrane/registration/newreg/ReviewPage.h"
#include "veltrane/registration/newreg/Withdrawal.h"
#include "veltrane/registration/register/OpenRegister.h"
#include "veltrane/registration/update/ChangeChecks.h"
#include "veltrane/registration/update/ChangeCompletion.h"
#include "veltrane/registration/update/ChangeRecord.h"
#include "veltrane/registration/update/ChangeSubmit.h"
#include "veltrane/registration/update/RightLookup.h"
#include "veltrane/registration/update/UpdateFields.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace {

const QString kTabKeys[4] = {{}, QStringLiteral("First"), QStringLiteral("Area_Range"), QStringLiteral("Approval")};

RecordContext contextOf(RegShell& shell) {
  return {&shell.mainConn(), shell.dbVersion(), shell.dbUpgraded(), &shell.mineralCache()};
}

}  // namespace

RegScreenConfig UpdateScreen::configuration() {
  RegScreenConfig c;
  c.table = QStringLiteral("采矿变更登记");
  c.formFlag = kUpdateFlag;
  c.pendingType = 20;
  c.caption = QStringLiteral("采矿变更登记");
  c.helpContext = 4140;
  c.windowSize = QSizeF(10600, 8800);
  c.listColumns = {QStringLiteral("矿山名称"), QStringLiteral("申请人"), QStringLiteral("法定代表人"),
                   QStringLiteral("受理日期"), QStringLiteral("签发时间")};
  c.editsCountInSelection = false;  // in browse mode only the mineral box counts (see connectEdits)
  c.pendingStatus = QStringLiteral("变更申请");
  c.selectionStatus = QStringLiteral("已变更项目编辑/浏览");
  c.emptyStatus = QStringLiteral("变更申请");
  c.pages = {{QStringLiteral("First"), QStringLiteral("第一页"), 0, QSizeF(7800, 6300)},
             {QStringLiteral("Area_Range"), QStringLiteral("矿区范围"), 1, QSizeF(7200, 5400)},
             {QStringLiteral("Approval"), QStringLiteral("审批表"), 2, QSizeF(7300, 6880)}};
  c.toolbar = regcommands::standardToolbar({regcommands::button(RegCommand::Check)});
  c.selectionDisabledKeys = regcommands::selectionDisabled() << regcommands::key(RegCommand::Check);
  return c;
}

UpdateScreen::UpdateScreen(RegShell& shell, QWidget* parent) : RegScreen(shell, configuration(), parent) {
  setObjectName(QStringLiteral("update"));
  buildUpdatePages(shell, {page(0), page(1), page(2)}, mControls);
  mRecord = std::make_unique<ChangeRecord>(mControls, contextOf(shell));
  mApproval = std::make_unique<ApprovalBlock>(*this, mControls.SPdata);
  connectEdits();
}

UpdateScreen::~UpdateScreen() = default;

UpdateScreen* findUpdateScreen(const QMdiArea* area) {
  if (!area) return nullptr;
  for (QMdiSubWindow* sub : area->subWindowList())
    if (auto* screen = qobject_cast<UpdateScreen*>(sub->widget())) return screen;
  return nullptr;
}

// ---------------------------------------------------------------------------------------------------
// Edits

void UpdateScreen::pendingEdit() {
  if (isPending()) markModified();
}

void UpdateScreen::connectEdits() {
  UpdateControls& c = mControls;
  for (QWidget* box : c.bgDATA) onBoxTextChange(box, this, [this] { pendingEdit(); });
  for (int i = 0; i < int(c.SPdata.size()); ++i)
    onBoxTextChange(c.SPdata[size_t(i)], this, [this, i] {
      if (isTracking() && mApproval->SPdata_Change(i)) pendingEdit();
    });
  for (QCheckBox* tick : c.Check1)
    connect(tick, &QCheckBox::clicked, this, [this] {
      mRecord->applyTickRules();
      pendingEdit();
    });
  connect(c.Combo1, &QComboBox::activated, this, &UpdateScreen::pendingEdit);
  connect(c.Combo1, &QComboBox::editTextChanged, this, [this] {
    if (!isFilling()) pendingEdit();
  });
  connect(c.Combo3, &QComboBox::activated, this, &UpdateScreen::pendingEdit);
  // The main mineral counts in both modes.
  connect(c.mineral->box(), &QLineEdit::textChanged, this, [this] {
    if (!isFilling()) setModified(true);
  });
  c.mineral->setUnitLabels(c.scaleUnit, nullptr);
  c.TreeView1->setDoubleClickRule([this] { return isPending(); });
  connect(c.TreeView1, &DistrictPicker::chosen, this, &UpdateScreen::pendingEdit);
  connect(c.Command3, &QPushButton::clicked, this, &UpdateScreen::Command3_Click);
  connect(c.Command4, &QPushButton::clicked, c.TreeView1, &DistrictPicker::dropDownUnderBox);

  areapage::connect(
      this, c.area(), [this] { pendingEdit(); },
      [this] {
        reviewpage::calculateArea(
            *mControls.Grid_Graph1, shell().useFeeRate(), this,
            {mControls.bgDATA[14], mControls.bgDATA[15], mControls.bgDATA[17], mControls.bgDATA[16]});
      });
  for (int i = 0; i < int(c.Command1.size()); ++i)
    connect(c.Command1[size_t(i)], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
  for (int i = 0; i < int(c.Command_JKSJ.size()); ++i)
    connect(c.Command_JKSJ[size_t(i)], &QPushButton::clicked, this,
            [this, i] { feeScreenCommand(i, boxText(mControls.SPdata[7])); });
}

// ---------------------------------------------------------------------------------------------------
// Opening, pages and modes

void UpdateScreen::loadScreen(bool selection) {
  Q_UNUSED(selection);
  UpdateControls& c = mControls;
  shell().regState().curOperation = QStringLiteral("变更");
  areapage::load(c.area());
  c.mineral->placeTreeUnder(c.mineralCaption, 1900);
  c.mineral->init_tvw2(QStringLiteral(" "));
  c.TreeView1->init_tvw1();
  db::Connection& conn = shell().mainConn();
  const QSignalBlocker b1(c.Combo1), b3(c.Combo3);
  Fill_Combo_Dic(conn, 4, c.Combo1, false);
  Fill_Combo_Dic(conn, 1, c.Combo3, true);
  c.Combo1->setCurrentIndex(-1);
  c.Combo3->setCurrentIndex(-1);
  // The commands of later work are offered once their windows exist.
  c.Command_JKSJ[0]->setEnabled(bool(shell().services().priceScreen));
  c.Command_JKSJ[1]->setEnabled(bool(shell().services().receiptScreen));
  c.Command1[0]->setEnabled(bool(shell().services().printCase));
  c.Command1[2]->setEnabled(bool(shell().services().printCase));
}

void UpdateScreen::pageShown(const QString& key) {
  if (key == QLatin1String("Area_Range")) areapage::shown(mControls.area());
  if (key != QLatin1String("Approval")) return;
  const bool modified = isModified();
  mRecord->fillReviewCopies();
  setModified(modified);
}

void UpdateScreen::newApplicationChosen() {
  mControls.Grid_Graph1->COORCOM();
}

void UpdateScreen::selectionModeChanged(bool selection) {
  for (QPushButton* button : mControls.Command1) button->setVisible(!selection);
  mControls.Command3->setVisible(!selection);
  if (!selection) mControls.Grid_Graph1->COORCOM();
}

void UpdateScreen::unloadScreen() {
  shell().regState().curOperation.clear();
  // The viewer opened by 调库 closes with the change screen.
  closeRightViewer(shell());
}

QString UpdateScreen::statusName() const {
  return boxText(mControls.bgDATA[4]);
}

// ---------------------------------------------------------------------------------------------------
// The record

void UpdateScreen::Show_Rec(const db::Record& row) {
  mRecord->Show_Rec(row);
  setProjectType(mRecord->projectType());
}

void UpdateScreen::Clear_Text() {
  mRecord->Clear_Text();
  setProjectType(20);
}

bool UpdateScreen::Check01() {
  const bool found = Find_XKZ(TrimBlanks(boxText(mControls.bgDATA[5])), false);
  return showOutcome(changechecks::Check01(ChangeTexts::of(mControls), found));
}

bool UpdateScreen::Check02() {
  return showOutcome(changechecks::Check02(ChangeTexts::of(mControls)));
}

bool UpdateScreen::qianfa_OK() {
  return showOutcome(changechecks::qianfa_OK(ChangeTexts::of(mControls)));
}

bool UpdateScreen::showOutcome(const CheckOutcome& outcome) {
  const CheckTargets targets{kTabKeys, mControls.bgDATA, mControls.SPdata, mControls.KCDM, mControls.Grid_Graph1.get()};
  return presentOutcome(*this, outcome, targets);
}

bool UpdateScreen::Save_Data(qint32& serial) {
  if (listIndex() < 0) return false;
  if (!Find_XKZ(TrimBlanks(boxText(mControls.bgDATA[5])), false)) {
    ui::show(this, changechecks::rightMissingMessage());
    return false;
  }
  mRecord->setProjectType(projectType());
  return saveShownCase(this, shell().mainConn(), ChangeRecord::table(), serial, mControls.SPdata[6],
                       [this](db::Record& row) { return mRecord->Put_Rec(row); });
}

bool UpdateScreen::Readfile(const QString& path) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const SubmitOutcome read =
      readChangeFile(shell().mainConn(), path, {shell().useFeeRate(), QDate::currentDate(), this});
  QApplication::restoreOverrideCursor();
  if (read.status != SubmitStatus::Added) return false;
  setProjectType(20);
  setCurrentSerial(CaseSerial(read.serial));
  Load_List(columnChooser()->currentText(), isPending());
  ui::show(this, feeReminder(boxText(mControls.bgDATA[5])));
  return true;
}

// ---------------------------------------------------------------------------------------------------
// 调库

bool UpdateScreen::Find_XKZ(const QString& number, bool fill) {
  db::DbResult result;
  const FoundRight right = rightlookup::find(shell().mainConn(), number, &result);
  if (!result) {
    reportDbError(result);
    mRecord->setArchiveNo(QString());
    return false;
  }
  mRecord->setArchiveNo(right.archiveNo);
  if (!right.found()) return false;
  if (!fill) return true;
  if (right.splitQuestion && !ui::askYesNo(this, rightlookup::splitQuestion(number), QStringLiteral("信息提示"),
                                           ui::MsgAnswer::Yes, ui::MsgIcon::Information)) {
    mRecord->setArchiveNo(QString());
    return false;
  }
  mRecord->Fill_From_XKZ(right.row);
  return true;
}

void UpdateScreen::Command3_Click() {
  QWidget* box = mControls.bgDATA[5];
  if (boxText(box).isEmpty()) {
    const QString picked = pickLicence(shell(), this);
    if (picked.isEmpty()) return;
    setBoxText(box, picked);
  }
  const QString number = boxText(box);
  if (!Find_XKZ(number, true)) {
    ui::show(this, {QStringLiteral("许可证号") + number + QStringLiteral("在登记库中不存在!"),
                    QStringLiteral("信息提示"), ui::MsgIcon::Information});
    return;
  }
  openRightViewer(shell(), TrimBlanks(boxText(box)).left(13));
  ui::show(this, feeReminder(boxText(box)));
}

// ---------------------------------------------------------------------------------------------------
// Toolbar commands

void UpdateScreen::deleteCase() {
  const std::optional<int> chosen = askWithdrawal();
  if (!chosen) return;
  const QString prices = askWithdrawPrices(TrimBlanks(boxText(mControls.SPdata[7])));
  const WithdrawOutcome outcome =
      withdrawCase(shell().mainConn(), ChangeRecord::table(), qint32(currentSerial().value()), prices);
  if (!outcome.error.ok) {
    reportDbError(outcome.error);
    return;
  }
  if (outcome.removed) {
    setModified(false);
    const QString line = QStringLiteral("【") + boxText(mControls.bgDATA[4]) + QStringLiteral("】变更申请被撤单!");
    const TextFile::Result logged = OperationLog(OperationLog::defaultPath()).WriteLog(line);
    if (!logged.ok()) ui::warning(this, logged.message, QStringLiteral("提示"));
  }
  Load_List(columnChooser()->currentText(), isPending());
  reselectAfterRemoval(*chosen);
}

void UpdateScreen::showOnMap() {
  shell().regState().oldXkzh = boxText(mControls.bgDATA[5]);
  mapOrCheckCommand(false, mControls.Grid_Graph1->ZB_String());
}

void UpdateScreen::checkArea() {
  shell().regState().oldXkzh = boxText(mControls.bgDATA[5]);
  mapOrCheckCommand(true, mControls.Grid_Graph1->ZB_String());
}

// gOldXkzh takes the former licence, which must name a registered or archived right.
bool UpdateScreen::formerRightFound() {
  const QString former = boxText(mControls.bgDATA[5]);
  shell().regState().oldXkzh = former;
  if (Find_XKZ(former, false)) return true;
  ui::show(this, {QStringLiteral("原许可证号") + former + QStringLiteral("在登记库中不存在!"),
                  QStringLiteral("信息提示"), ui::MsgIcon::Information});
  return false;
}

void UpdateScreen::printCase() {
  if (!formerRightFound()) return;
  if (isModified()) {
    ui::information(this, QStringLiteral("请保存当前编辑内容后再打印!"), QStringLiteral("信息提示"));
    return;
  }
  fillPrintTexts();
  shell().services().printCase(this, PrintPage::ApprovalPage, shell().currentProject());
}

// ---------------------------------------------------------------------------------------------------
// The approval page's buttons

void UpdateScreen::fillPrintTexts() {
  RegState& state = shell().regState();
  CurrentProject project = shell().currentProject();
  project.printSqxh = currentSerial();
  project.table = ChangeRecord::table();
  shell().setCurrentProject(project);
  state.newXkzh = boxText(mControls.SPdata[7]);
  state.print = reviewpage::printTexts(ChangeTexts::of(mControls).sp, shell().useFeeRate());
}

void UpdateScreen::Command1_Click(int index) {
  if (!formerRightFound()) return;
  if (index != 1 && isModified()) {
    ui::information(this, QStringLiteral("请保存当前编辑内容后再操作!"), QStringLiteral("信息提示"));
    return;
  }
  fillPrintTexts();
  switch (index) {
    case 0:
    case 2:
      printApprovalDocument(index);
      break;
    case 1:
      allocateLicence();
      break;
    case 3:
      completeCase();
      break;
    default:
      break;
  }
}

// The number chosen is stored with the application (and whatever else the boxes hold); a save that
// fails puts the former number back and leaves the edits unsaved.
void UpdateScreen::allocateLicence() {
  if (!qianfa_OK()) return;
  RegState& state = shell().regState();
  shell().setQueryTable(ChangeRecord::table());
  xkz_no dialog(shell().mainConn(), {shell().unitCode(), state.print.issueDate, ChangeRecord::table(), state.newXkzh},
                this);
  dialog.exec();
  state.newXkzh = dialog.number();
  if (state.newXkzh.isEmpty()) return;
  const QString before = boxText(mControls.SPdata[7]);
  setBoxText(mControls.SPdata[7], state.newXkzh);
  qint32 serial = qint32(currentSerial().value());
  if (!Save_Data(serial)) {
    setBoxText(mControls.SPdata[7], before);
    return;
  }
  setCurrentSerial(CaseSerial(serial));
  setModified(false);
  Load_List(columnChooser()->currentText(), isPending());
}

void UpdateScreen::completeCase() {
  CoordGrid& grid = *mControls.Grid_Graph1;
  grid.Check_ZB(0);
  if (!grid.CheckZB()) {
    selectTab(kTabKeys[kUpdateArea]);
    grid.COORCOM();
    return;
  }
  if (!Check01() || !Check02()) return;
  ServiceSpatialChecks checks(shell().services());
  const auto& confirm = shell().services().confirmFinish;
  ChangeCompletionRun run{
      shell().mainConn(), shell().mapContext(), checks, shell().dbUpgraded(), OperationLog::defaultPath(), this, [&] {
        return !confirm || confirm(this);
      }};
  const ChangeCompletionTexts texts{boxText(mControls.bgDATA[4]), TrimBlanks(boxText(mControls.bgDATA[5])),
                                    boxText(mControls.SPdata[7])};
  const CompletionOutcome done = completeChange(run, qint32(currentSerial().value()), texts);
  if (done.status != CompletionStatus::Completed) return;
  setProjectType(1020);
  mRecord->setProjectType(1020);
  setModified(false);
  Load_List(columnChooser()->currentText(), isPending());
  selectTab(kTabKeys[kUpdateFirst]);
}
