/*
 * Runs the extension screen: it connects the page controls to the record, the checks, the right
 * lookup and the case commands shared with the base class. An application is shown or begun
 * through the record, edited in the boxes and saved as a draft built from them. The former licence
 * number links it to the registered right, which is looked up for fetching, checking and the map.
 * Project type is held by both screen and record, so it is passed on at showing, clearing and
 * saving.
 */
#include "veltrane/registration/extent/ExtentScreen.h"

#include "common/core/coords/ProjectCood.h"
#include "common/core/db/Connection.h"
#include "common/core/db/SchemaNames.h"
#include "common/core/helpers/TextHelpers.h"
#include "common/core/ui/MessageService.h"
#include "common/gui/helpers/GlossaryCombo.h"
#include "forms/frame/BoxAccess.h"
#include "forms/frame/RegServices.h"
#include "forms/frame/RegShell.h"
#include "forms/pickers/DistrictPicker.h"
#include "veltrane/registration/caselogic/ApplicationFields.h"
#include "veltrane/registration/caselogic/RightLookup.h"
#include "veltrane/registration/casescreen/CheckPresenter.h"
#include "veltrane/registration/extent/ExtensionChecks.h"
#include "veltrane/registration/extent/ExtensionCompletion.h"
#include "veltrane/registration/extent/ExtensionRecord.h"
#include "veltrane/registration/extent/ExtensionSubmit.h"
#include "veltrane/registration/extent/ExtentFields.h"

#include <QApplication>
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSignalBlocker>

namespace registration {

namespace {

// Tabs are numbered from 1, so entry 0 stays empty and tab 2 gives "Approval". The keys must match
// those of the configured pages.
const QString kExtentTabKeys[3] = {{}, QStringLiteral("First"), QStringLiteral("Approval")};

}  // namespace

// Called while the base class is still waiting to be constructed, so it must not use any state of
// the screen.
forms::RegScreenConfig ExtentScreen::configuration() {
  forms::RegScreenConfig c;
  c.table = ExtensionRecord::table();
  c.formFlag = forms::kExtentFlag;
  c.pendingType = ExtensionRecord::kPendingType;
  c.caption = QStringLiteral("采矿延续登记");
  c.helpContext = 4150;
  c.windowSize = QSizeF(10000, 8000);
  c.listColumns = {schema::kMineName, schema::kApplicant, QStringLiteral("法定代表人"), schema::kAcceptDate,
                   QStringLiteral("签发时间")};
  c.editsCountInSelection = false;  // typing in query mode marks nothing
  c.pendingStatus = QStringLiteral("延续申请");
  c.selectionStatus = QStringLiteral("已变更项目编辑/浏览");
  c.emptyStatus = QStringLiteral("延续申请");
  c.pages = {{QStringLiteral("First"), QStringLiteral("第一页"), 0, QSizeF(7400, 5600)},
             {QStringLiteral("Approval"), QStringLiteral("审批表"), 1, QSizeF(7400, 6880)}};
  c.strictScrollOnResize = true;
  return c;
}

ExtentScreen::ExtentScreen(forms::RegShell& shell, QWidget* parent) : RightCaseScreen(shell, configuration(), parent) {
  setObjectName(QStringLiteral("extent"));
  buildExtentPages(shell, {page(0), page(1)}, mControls);
  // The record copies the box pointers out of mControls, so the pages have to be built first; a
  // control replaced later would not reach it.
  mRecord = std::make_unique<ExtensionRecord>(mControls, recordContext());
  attachApproval(mControls.SPdata);
  connectEdits();
}

ExtentScreen::~ExtentScreen() = default;

// ---------------------------------------------------------------------------------------------------
// Edits

void ExtentScreen::connectEdits() {
  ExtentControls& c = mControls;
  for (QWidget* box : c.yxDATA) forms::onBoxTextChange(box, this, [this] { pendingEdit(); });
  connect(c.Combo1, &QComboBox::activated, this, &ExtentScreen::pendingEdit);
  // This signal also fires when code changes the text, so a change during filling must not count
  // as an edit by the user.
  connect(c.Combo1, &QComboBox::editTextChanged, this, [this] {
    if (!isFilling()) pendingEdit();
  });
  connect(c.Command3, &QPushButton::clicked, this, &ExtentScreen::Command3_Click);
  connect(c.Command4, &QPushButton::clicked, c.TreeView1, &forms::DistrictPicker::dropDownUnderBox);
  // The licence number is read by a function at the time it is needed, not once at connection, so
  // a later change is seen.
  connectCaseControls(
      c.TreeView1, c.Command1, [this](int i) { Command1_Click(i); }, c.Command_JKSJ,
      [this] { return forms::boxText(mControls.SPdata[approvalbox::kLicenceNo]); });
}

// ---------------------------------------------------------------------------------------------------
// Opening, pages and modes

void ExtentScreen::loadScreen(bool selection) {
  Q_UNUSED(selection);
  ExtentControls& c = mControls;
  shell().regState().curOperation = QStringLiteral("延续");
  c.TreeView1->init_tvw1();
  // Filling and emptying the list would otherwise send change signals and could mark an untouched
  // application as edited.
  const QSignalBlocker blocker(c.Combo1);
  ui::Fill_Combo_Dic(shell().mainConn(), 1, c.Combo1, true);
  // Leaves no entry chosen, so a new application does not start with the first economic type of
  // the list.
  c.Combo1->setCurrentIndex(-1);
  c.Combo1->setEditText(QString());
  offerLaterCommands(c.Command1, c.Command_JKSJ);
}

// Refreshes the copies each time the approval page opens, as page one may have changed. Setting
// the boxes can raise the modified flag, so its earlier value is put back afterwards.
void ExtentScreen::pageShown(const QString& key) {
  if (key != QLatin1String("Approval")) return;
  const bool modified = isModified();
  mRecord->fillReviewCopies();
  setModified(modified);
}

// Fetching a right and the four approval commands belong to pending applications, so their buttons
// disappear in selection mode.
void ExtentScreen::selectionModeChanged(bool selection) {
  for (QPushButton* button : mControls.Command1) button->setVisible(!selection);
  mControls.Command3->setVisible(!selection);
}

// ---------------------------------------------------------------------------------------------------
// The record

void ExtentScreen::Show_Rec(const db::Record& row) {
  // The record must read the row first, because the project type passed to the screen comes from
  // it.
  mRecord->Show_Rec(row);
  setProjectType(mRecord->projectType());
}

void ExtentScreen::Clear_Text() {
  mRecord->Clear_Text();
  setProjectType(ExtensionRecord::kPendingType);
}

// Looks the right up again without filling the boxes, so the user's entries stay. The lookup still
// refreshes the record's archive number, which the next save writes. A failed read counts as not
// found.
bool ExtentScreen::Check01() {
  const bool found = Find_XKZ(strings::TrimBlanks(forms::boxText(mControls.yxDATA[extentbox::kFormerLicence])), false);
  return showOutcome(extensionchecks::Check01(ExtentTexts::of(mControls), found));
}

bool ExtentScreen::Check02() {
  return showOutcome(extensionchecks::Check02(ExtentTexts::of(mControls)));
}

bool ExtentScreen::qianfa_OK() {
  return showOutcome(extensionchecks::qianfa_OK(ExtentTexts::of(mControls)));
}

// Gives the presenter the tab keys and box arrays by which it can locate what an outcome refers
// to; the two null places are targets this screen does not supply.
bool ExtentScreen::showOutcome(const CheckOutcome& outcome) {
  const CheckTargets targets{kExtentTabKeys, mControls.yxDATA, mControls.SPdata, nullptr, nullptr};
  return presentOutcome(*this, outcome, targets);
}

// The screen's project type is handed over before the draft is built, since Put_Rec writes the
// record's copy. The serial is passed by reference, so the caller can take over the number after
// storing.
bool ExtentScreen::Save_Data(qint32& serial) {
  mRecord->setProjectType(projectType());
  return storeCase(serial, mRecord->Put_Rec());
}

RightCaseScreen::CaseBoxes ExtentScreen::caseBoxes() const {
  return {mControls.yxDATA[extentbox::kFormerLicence], mControls.yxDATA[extentbox::kMineName], &mControls.SPdata,
          QStringLiteral("延续")};
}

bool ExtentScreen::Readfile(const QString& path) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const forms::SubmitOutcome read =
      readExtensionFile(shell().mainConn(), path, QDate::currentDate(), ui::askOver(this));
  // The normal cursor returns before the outcome is handled.
  QApplication::restoreOverrideCursor();
  return caseFileRead(read);
}

// ---------------------------------------------------------------------------------------------------
// 调库

bool ExtentScreen::Find_XKZ(const QString& number, bool fill) {
  const db::ReadResult<FoundRight> read = rightlookup::findRegistered(shell().mainConn(), number);
  const FoundRight& right = *read;
  mRecord->setArchiveNo(right.archiveNo);
  if (!read) {
    reportDbError(read.error());
    return false;
  }
  if (!right.found()) return false;
  // Boxes are overwritten on request alone: fetching fills them, while a check just wants to know
  // whether the right exists.
  if (fill) mRecord->Fill_From_XKZ(right.row);
  return true;
}

// Trims the number the same way as Check01 and showOnMap, so the three look up the same right.
void ExtentScreen::Command3_Click() {
  fetchRight([](const QString& number) { return strings::TrimBlanks(number); });
}

// ---------------------------------------------------------------------------------------------------
// Toolbar commands

// 图查询 stores the application as it stands, without the checks, and centres the map on the right
// its former licence names.
void ExtentScreen::showOnMap() {
  // Starts from the current serial and adopts the stored one after a successful save. If saving
  // fails, serial and modified flag stay as they were, and the map command still goes on.
  qint32 serial = qint32(currentSerial().value());
  const bool saved = Save_Data(serial);
  if (saved) {
    setCurrentSerial(db::CaseSerial(serial));
    setModified(false);
  }
  const db::ReadResult<FoundRight> read = rightlookup::findRegistered(
      shell().mainConn(), strings::TrimBlanks(forms::boxText(mControls.yxDATA[extentbox::kFormerLicence])));
  if (!read) reportDbError(read.error());
  const FoundRight& right = *read;
  coords::CurrentProject project = shell().currentProject();
  project.table = schema::kRegisterTable;
  // The map is given the serial of the registered right, not that of the application; -1 stands
  // for no right found.
  project.sqxh = db::CaseSerial(right.found() ? qint32(right.row.number(schema::kCaseSerial)) : -1);
  // The project must be set before the map is opened, because the map is told nothing else but the
  // calling window.
  shell().setCurrentProject(project);
  // After a save the list is loaded again with the present column and mode, so that it reflects
  // the stored row.
  if (saved) Load_List(columnChooser()->currentText(), isPending());
  // The service is optional; when it is not set, the command ends here.
  if (const auto& show = shell().services().showMap) show(this);
}

// ---------------------------------------------------------------------------------------------------
// The approval page's buttons

void ExtentScreen::Command1_Click(int index) {
  // All four buttons depend on the former right, so nothing happens without it. The print texts
  // are then filled before the command is chosen.
  if (!formerRightFound()) return;
  fillPrintTexts();
  switch (index) {
    case 0:
    case 2:
      // Both printing commands, 0 and 2, refuse unsaved edits, so a printed document cannot differ
      // from the stored application.
      if (isModified()) {
        ui::information(this, QStringLiteral("请保存当前编辑内容后再打印!"), QStringLiteral("信息提示"));
        return;
      }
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

// Completes a case from its stored state, so unsaved edits stop it first.
void ExtentScreen::completeCase() {
  if (isModified()) {
    ui::information(this, QStringLiteral("请保存当前编辑内容后再操作!"), QStringLiteral("信息提示"));
    return;
  }
  // Check02 runs only after Check01 has passed, so the user deals with one refusal at a time. The
  // shared completion then gets the extension's own rules through extensionKind.
  if (!Check01() || !Check02()) return;
  completeRightCase(extensionKind());
}

}  // namespace registration
