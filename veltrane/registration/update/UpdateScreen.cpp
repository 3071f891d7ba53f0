/*
 * Runs the screen on which a registered mining right is changed, as a thin layer over
 * RightCaseScreen. The constructor builds the controls, then the ChangeRecord that works on them,
 * then the signal connections, and each step needs the one before. Rows and looked-up rights reach
 * the form through mRecord, and Save_Data takes them back out through it. The checks work on texts
 * taken from the controls, and their outcomes go through showOutcome. The project type is held by
 * both the screen and the record, so loading copies it one way and saving the other.
 */
#include "veltrane/registration/update/UpdateScreen.h"

#include "common/core/cases/RecordStore.h"
#include "common/core/coords/ProjectCood.h"
#include "common/core/db/Connection.h"
#include "common/core/db/SchemaNames.h"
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
#include "veltrane/registration/caselogic/ApplicationFields.h"
#include "veltrane/registration/caselogic/RightLookup.h"
#include "veltrane/registration/caselogic/Withdrawal.h"
#include "veltrane/registration/casescreen/CheckPresenter.h"
#include "veltrane/registration/licence/xkz_no.h"
#include "veltrane/registration/update/ChangeChecks.h"
#include "veltrane/registration/update/ChangeCompletion.h"
#include "veltrane/registration/update/ChangeRecord.h"
#include "veltrane/registration/update/ChangeSubmit.h"
#include "veltrane/registration/update/UpdateFields.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace registration {

namespace {

// Slot 0 holds no key, so index 1 is the first page, 2 the area page and 3 the approval page. The
// keys must stay equal to those given to c.pages and compared in pageShown.
const QString kUpdateTabKeys[4] = {
    {}, QStringLiteral("First"), QStringLiteral("Area_Range"), QStringLiteral("Approval")};

}  // namespace

// Static because the constructor passes its result to the base class, before any member of this
// screen exists.
forms::RegScreenConfig UpdateScreen::configuration() {
  forms::RegScreenConfig c;
  c.table = schema::kChangeTable;
  c.formFlag = forms::kUpdateFlag;
  // The same value Clear_Text sets as the project type of an empty form.
  c.pendingType = 20;
  c.caption = QStringLiteral("采矿变更登记");
  c.helpContext = 4140;
  c.windowSize = QSizeF(10600, 8800);
  c.listColumns = {schema::kMineName, schema::kApplicant, QStringLiteral("法定代表人"), schema::kAcceptDate,
                   QStringLiteral("签发时间")};
  c.editsCountInSelection = false;  // in browse mode only the mineral box counts (see connectEdits)
  c.pendingStatus = QStringLiteral("变更申请");
  c.selectionStatus = QStringLiteral("已变更项目编辑/浏览");
  c.emptyStatus = QStringLiteral("变更申请");
  // The position in this list is the number page() takes in the constructor, so reordering the
  // pages also means reordering that call.
  c.pages = {{QStringLiteral("First"), QStringLiteral("第一页"), 0, QSizeF(7800, 6300)},
             {QStringLiteral("Area_Range"), QStringLiteral("矿区范围"), 1, QSizeF(7200, 5400)},
             {QStringLiteral("Approval"), QStringLiteral("审批表"), 2, QSizeF(7300, 6880)}};
  c.toolbar = regcommands::standardToolbar({regcommands::button(forms::RegCommand::Check)});
  // Check is added to the toolbar above, so it is also added to the keys that are disabled in
  // selection mode.
  c.selectionDisabledKeys = regcommands::selectionDisabled() << regcommands::key(forms::RegCommand::Check);
  return c;
}

UpdateScreen::UpdateScreen(forms::RegShell& shell, QWidget* parent) : RightCaseScreen(shell, configuration(), parent) {
  setObjectName(QStringLiteral("update"));
  // Fills mControls. The record, the approval set-up and connectEdits below all use these widgets,
  // so this has to come first.
  buildUpdatePages(shell, {page(0), page(1), page(2)}, mControls);
  mRecord = std::make_unique<ChangeRecord>(mControls, recordContext());
  attachApproval(mControls.SPdata);
  connectEdits();
}

// Defined here rather than in the header, because unique_ptr needs the full ChangeRecord type to
// delete it and the header only declares the name.
UpdateScreen::~UpdateScreen() = default;

// ---------------------------------------------------------------------------------------------------
// Edits

void UpdateScreen::connectEdits() {
  UpdateControls& c = mControls;
  for (QWidget* box : c.bgDATA) forms::onBoxTextChange(box, this, [this] { pendingEdit(); });
  for (QCheckBox* tick : c.Check1)
    connect(tick, &QCheckBox::clicked, this, [this] {
      // The tick rules run before the edit is reported, so the form is already consistent by then.
      // The clicked signal comes from the user's click and not from setChecked, so setting a tick
      // in code does not run this.
      mRecord->applyTickRules();
      pendingEdit();
    });
  connect(c.Combo1, &QComboBox::activated, this, &UpdateScreen::pendingEdit);
  // Unlike activated, editTextChanged also fires when code sets the text. Without the isFilling()
  // test, loading a record would count as an edit.
  connect(c.Combo1, &QComboBox::editTextChanged, this, [this] {
    if (!isFilling()) pendingEdit();
  });
  connect(c.Combo3, &QComboBox::activated, this, &UpdateScreen::pendingEdit);
  // The main mineral counts in both modes.
  connect(c.mineral->box(), &QLineEdit::textChanged, this, [this] {
    // Calls setModified directly instead of pendingEdit, since configuration() turns off the
    // counting of ordinary edits in selection mode. The isFilling() test keeps a loaded record
    // from looking changed.
    if (!isFilling()) setModified(true);
  });
  c.mineral->setUnitLabels(c.scaleUnit, nullptr);
  connect(c.Command3, &QPushButton::clicked, this, &UpdateScreen::Command3_Click);
  connect(c.Command4, &QPushButton::clicked, c.TreeView1, &forms::DistrictPicker::dropDownUnderBox);

  connectAreaPage(c.area(), {c.bgDATA[updatebox::kUpperDepth], c.bgDATA[updatebox::kLowerDepth],
                             c.bgDATA[updatebox::kArea], c.bgDATA[updatebox::kUseFee]});
  // The licence number is passed as a function, so it is read from the box when it is needed and
  // not when the controls are connected.
  connectCaseControls(
      c.TreeView1, c.Command1, [this](int i) { Command1_Click(i); }, c.Command_JKSJ,
      [this] { return forms::boxText(mControls.SPdata[approvalbox::kLicenceNo]); });
}

// ---------------------------------------------------------------------------------------------------
// Opening, pages and modes

void UpdateScreen::loadScreen(bool selection) {
  Q_UNUSED(selection);
  UpdateControls& c = mControls;
  // Written to the shell's shared registration state. It is the same word caseBoxes() returns.
  shell().regState().curOperation = QStringLiteral("变更");
  areapage::load(c.area());
  c.mineral->placeTreeUnder(c.mineralCaption, 1900);
  c.mineral->init_tvw2(QStringLiteral(" "));
  c.TreeView1->init_tvw1();
  db::Connection& conn = shell().mainConn();
  // The blockers last until the end of the function, so neither filling the lists nor resetting
  // the index below reaches the edit handlers.
  const QSignalBlocker b1(c.Combo1), b3(c.Combo3);
  ui::Fill_Combo_Dic(conn, 4, c.Combo1, false);
  ui::Fill_Combo_Dic(conn, 1, c.Combo3, true);
  // Qt selects the first entry when an empty combo box is filled; -1 leaves both without a choice.
  c.Combo1->setCurrentIndex(-1);
  c.Combo3->setCurrentIndex(-1);
  offerLaterCommands(c.Command1, c.Command_JKSJ);
}

void UpdateScreen::pageShown(const QString& key) {
  if (key == QLatin1String("Area_Range")) areapage::shown(mControls.area());
  if (key != QLatin1String("Approval")) return;
  // Filling the review copies can change boxes whose signals mark the form as modified. The flag
  // is saved and put back, so just looking at the approval page does not count as an edit.
  const bool modified = isModified();
  mRecord->fillReviewCopies();
  setModified(modified);
}

void UpdateScreen::newApplicationChosen() {
  mControls.Grid_Graph1->COORCOM();
}

void UpdateScreen::selectionModeChanged(bool selection) {
  // Runs for both directions of the switch, so the buttons hidden while browsing come back on
  // return to editing.
  for (QPushButton* button : mControls.Command1) button->setVisible(!selection);
  mControls.Command3->setVisible(!selection);
  if (!selection) mControls.Grid_Graph1->COORCOM();
}

// ---------------------------------------------------------------------------------------------------
// The record

void UpdateScreen::Show_Rec(const db::Record& row) {
  // The record has to read the row first, because the project type handed to the screen comes from
  // it.
  mRecord->Show_Rec(row);
  setProjectType(mRecord->projectType());
}

void UpdateScreen::Clear_Text() {
  mRecord->Clear_Text();
  setProjectType(20);
}

bool UpdateScreen::Check01() {
  // With fill false the lookup leaves the boxes alone, but it still renews the archive number held
  // by the record.
  const bool found = Find_XKZ(strings::TrimBlanks(forms::boxText(mControls.bgDATA[updatebox::kFormerLicence])), false);
  return showOutcome(changechecks::Check01(ChangeTexts::of(mControls), found));
}

bool UpdateScreen::Check02() {
  return showOutcome(changechecks::Check02(ChangeTexts::of(mControls)));
}

bool UpdateScreen::qianfa_OK() {
  return showOutcome(changechecks::qianfa_OK(ChangeTexts::of(mControls)));
}

// Shared by the three checks: it joins an outcome with this screen's tabs and boxes, so that the
// message can lead to the place concerned. Returns what the check method passes on to its caller.
bool UpdateScreen::showOutcome(const CheckOutcome& outcome) {
  const CheckTargets targets{kUpdateTabKeys, mControls.bgDATA, mControls.SPdata, mControls.KCDM,
                             mControls.Grid_Graph1.get()};
  return presentOutcome(*this, outcome, targets);
}

bool UpdateScreen::Save_Data(qint32& serial) {
  // The reverse of Show_Rec: the screen's project type goes into the record before Put_Rec builds
  // the data to store.
  mRecord->setProjectType(projectType());
  return storeCase(serial, mRecord->Put_Rec());
}

RightCaseScreen::CaseBoxes UpdateScreen::caseBoxes() const {
  return {mControls.bgDATA[updatebox::kFormerLicence], mControls.bgDATA[updatebox::kMineName], &mControls.SPdata,
          QStringLiteral("变更")};
}

bool UpdateScreen::Readfile(const QString& path) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const forms::SubmitOutcome read =
      readChangeFile(shell().mainConn(), path, {shell().useFeeRate(), QDate::currentDate(), ui::askOver(this)});
  // Override cursors stack in Qt, so each set needs one restore. It is done before the result is
  // handled, so the wait cursor is gone by then.
  QApplication::restoreOverrideCursor();
  return caseFileRead(read);
}

// ---------------------------------------------------------------------------------------------------
// 调库

bool UpdateScreen::Find_XKZ(const QString& number, bool fill) {
  const db::ReadResult<FoundRight> read = rightlookup::find(shell().mainConn(), number);
  if (!read) {
    reportDbError(read.error());
    // Emptied after a failed read, so that the archive number of an earlier lookup does not stay
    // with this licence.
    mRecord->setArchiveNo(QString());
    return false;
  }
  const FoundRight& right = *read;
  // Set before the found test, so a lookup without a result also replaces the earlier number.
  mRecord->setArchiveNo(right.archiveNo);
  if (!right.found()) return false;
  if (!fill) return true;
  // Reached only when the form is to be filled. Answering No takes back the archive number set
  // above and reports the right as not found, with the boxes untouched.
  if (right.splitQuestion && !ui::askYesNo(this, rightlookup::splitQuestion(number), QStringLiteral("信息提示"),
                                           ui::MsgAnswer::Yes, ui::MsgIcon::Information)) {
    mRecord->setArchiveNo(QString());
    return false;
  }
  // A right taken from the archive on 调库 is a split the clerk chose (answered or picked as such).
  if (right.source == FoundRight::Archive) chooseSplit(number, right);
  mRecord->Fill_From_XKZ(right.row);
  return true;
}

void UpdateScreen::Command3_Click() {
  // Blanks are trimmed before the cut, so leading ones do not use up any of the 13 places. A
  // 16-character number keeps its first 13 and a 10-character one stays whole.
  fetchRight([](const QString& number) { return strings::TrimBlanks(number).left(13); });
}

// ---------------------------------------------------------------------------------------------------
// Toolbar commands

void UpdateScreen::showOnMap() {
  // The former licence is put into the shared state before the command starts, so that it is there
  // for the command. checkArea does the same and differs in the flag it passes.
  shell().regState().oldXkzh = forms::boxText(mControls.bgDATA[updatebox::kFormerLicence]);
  mapOrCheckCommand(false, mControls.Grid_Graph1->ZB_String());
}

void UpdateScreen::checkArea() {
  shell().regState().oldXkzh = forms::boxText(mControls.bgDATA[updatebox::kFormerLicence]);
  mapOrCheckCommand(true, mControls.Grid_Graph1->ZB_String());
}

// ---------------------------------------------------------------------------------------------------
// The approval page's buttons

void UpdateScreen::Command1_Click(int index) {
  // Applies to all four buttons: without the former right nothing is printed, numbered or
  // completed.
  if (!formerRightFound()) return;
  // Allocating a licence number (index 1) is allowed with unsaved edits; printing and completing
  // ask for a save first.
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

void UpdateScreen::completeCase() {
  forms::CoordGrid& grid = *mControls.Grid_Graph1;
  // Check_ZB runs before CheckZB, and the result of CheckZB decides. On failure the area page is
  // brought up, so the clerk sees the grid concerned.
  grid.Check_ZB(0);
  if (!grid.CheckZB()) {
    selectTab(kUpdateTabKeys[kUpdateArea]);
    grid.COORCOM();
    return;
  }
  // The || stops at the first failing check, so the clerk gets one message at a time and Check02
  // runs only after Check01 has passed.
  if (!Check01() || !Check02()) return;
  completeRightCase(changeKind());
}

}  // namespace registration
