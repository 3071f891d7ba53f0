/*
 * Runs the rewrite screen for the kind it is given: the kind supplies configuration, pages, checks
 * and file reader, and RewriteRecord moves the data between boxes and row. The constructor builds
 * the pages, then the record over them, then the signal connections; loadScreen fills the lists
 * later. Project type is held by both screen and record, and Show_Rec, Clear_Text and Save_Data
 * keep the two in step. Check01 looks up the former right through Find_XKZ, which also leaves its
 * archive number in the record for the next save.
 */
#include "veltrane/registration/casescreen/RewriteScreen.h"

#include "common/core/coords/ProjectCood.h"
#include "common/core/db/Connection.h"
#include "common/core/db/SchemaNames.h"
#include "common/core/helpers/TextHelpers.h"
#include "common/core/ui/MessageService.h"
#include "common/gui/helpers/GlossaryCombo.h"
#include "forms/frame/AreaPage.h"
#include "forms/frame/BoxAccess.h"
#include "forms/frame/CoordGrid.h"
#include "forms/frame/FieldTable.h"
#include "forms/frame/RegServices.h"
#include "forms/frame/RegShell.h"
#include "forms/pickers/DistrictPicker.h"
#include "forms/pickers/MineralEntry.h"
#include "veltrane/registration/caselogic/ApplicationFields.h"
#include "veltrane/registration/caselogic/RightLookup.h"
#include "veltrane/registration/casescreen/CheckPresenter.h"
#include "veltrane/registration/casescreen/RecordBoxes.h"
#include "veltrane/registration/casescreen/RewriteRecord.h"
#include "veltrane/registration/casescreen/RewriteScreenKind.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSignalBlocker>
#include <vector>

namespace registration {

// Works from the kind alone, because its result is an argument of the base constructor and no
// member of the screen exists yet.
forms::RegScreenConfig RewriteScreen::configuration(const RewriteScreenKind& kind) {
  forms::RegScreenConfig c;
  c.table = kind.fields().table();
  c.formFlag = kind.formFlag;
  c.pendingType = kind.pendingType;
  c.caption = c.table;
  c.helpContext = kind.helpContext;
  c.windowSize = kind.windowSize;
  c.listColumns = {schema::kMineName, schema::kApplicant, QStringLiteral("法定代表人"), schema::kAcceptDate,
                   QStringLiteral("签发时间")};
  c.editsCountInSelection = false;  // typing in query mode marks nothing (the mineral box aside: connectEdits)
  c.pendingStatus = kind.name + QStringLiteral("申请");
  c.selectionStatus = QStringLiteral("已变更项目编辑/浏览");
  c.emptyStatus = c.pendingStatus;
  c.pages = kind.pages;
  if (kind.checkCommand) {
    c.toolbar = regcommands::standardToolbar({regcommands::button(forms::RegCommand::Check)});
    // The check command is added to the commands disabled in selection mode along with its button;
    // the two belong together.
    c.selectionDisabledKeys = regcommands::selectionDisabled() << regcommands::key(forms::RegCommand::Check);
  }
  c.strictScrollOnResize = kind.strictScrollOnResize;
  return c;
}

// The order is fixed: the base class creates the empty pages, buildPages fills mControls, the
// record binds those boxes, and only then are approval page and edits connected. The kind is kept
// by reference and must outlive the screen.
RewriteScreen::RewriteScreen(forms::RegShell& shell, const RewriteScreenKind& kind, QWidget* parent)
    : RightCaseScreen(shell, configuration(kind), parent), mKind(kind) {
  setObjectName(kind.objectName);
  std::vector<QWidget*> pages;
  // Entry 0 is empty, so page i has its key at i + 1: with two pages the keys stand at 1 and 2.
  mTabKeys = {QString()};
  for (int i = 0; i < int(config().pages.size()); ++i) {
    pages.push_back(page(i));
    mTabKeys.push_back(config().pages[size_t(i)].key);
  }
  kind.buildPages(shell, pages, mControls);
  mRecord = std::make_unique<RewriteRecord>(kind, mControls, recordContext());
  attachApproval(mControls.SPdata);
  connectEdits();
}

RewriteScreen::~RewriteScreen() = default;

// Kinds are compared by address, so a copy of a kind would not find the open screen. Null when
// there is no area or no screen of that kind.
RewriteScreen* findRewriteScreen(const QMdiArea* area, const RewriteScreenKind& kind) {
  if (!area) return nullptr;
  for (QMdiSubWindow* sub : area->subWindowList())
    if (auto* screen = qobject_cast<RewriteScreen*>(sub->widget()); screen && &screen->kind() == &kind) return screen;
  return nullptr;
}

// ---------------------------------------------------------------------------------------------------
// Edits

void RewriteScreen::connectEdits() {
  RewriteControls& c = mControls;
  for (QWidget* box : c.p1DATA)
    if (box) forms::onBoxTextChange(box, this, [this] { pendingEdit(); });
  for (QCheckBox* tick : c.Check1)
    if (tick)
      connect(tick, &QCheckBox::clicked, this, [this] {
        mRecord->applyTickRules();
        pendingEdit();
      });
  for (QComboBox* list : {c.economic, c.method}) {
    if (!list) continue;
    // activated is likewise sent only for a choice by the user, whereas editTextChanged below also
    // fires when the program sets the text and so needs the isFilling test.
    connect(list, &QComboBox::activated, this, &RewriteScreen::pendingEdit);
    if (list->isEditable())
      connect(list, &QComboBox::editTextChanged, this, [this] {
        if (!isFilling()) pendingEdit();
      });
  }
  if (c.mineral) {
    // The main mineral counts in both modes.
    connect(c.mineral->box(), &QLineEdit::textChanged, this, [this] {
      if (!isFilling()) setModified(true);
    });
    // Only the page-1 label follows the mineral entry directly; the approval page's label is
    // brought up to date by fillReviewCopies.
    c.mineral->setUnitLabels(c.scaleUnit, nullptr);
  }
  // Command3, Command4 and TreeView1 are used without a test, so the pages of every kind have to
  // create them.
  connect(c.Command3, &QPushButton::clicked, this, &RewriteScreen::Command3_Click);
  connect(c.Command4, &QPushButton::clicked, c.TreeView1, &forms::DistrictPicker::dropDownUnderBox);
  if (c.Grid_Graph1) {
    std::array<QWidget*, 4> boxes{};
    // areaBoxes holds indices into p1DATA; the boxes are passed on in the order the kind lists
    // them.
    for (size_t i = 0; i < boxes.size(); ++i) boxes[i] = c.p1DATA[size_t(mKind.areaBoxes[i])];
    connectAreaPage(c.area(), boxes);
  }
  // The licence number is passed as a function, so it is read from the box when needed and not
  // fixed at connection time.
  connectCaseControls(
      c.TreeView1, c.Command1, [this](int i) { Command1_Click(i); }, c.Command_JKSJ,
      [this] { return forms::boxText(mControls.SPdata[approvalbox::kLicenceNo]); });
}

// ---------------------------------------------------------------------------------------------------
// Opening, pages and modes

void RewriteScreen::loadScreen(bool selection) {
  Q_UNUSED(selection);
  RewriteControls& c = mControls;
  // The shell's state is shared between screens, so the name of the operation is set again each
  // time this one loads.
  shell().regState().curOperation = mKind.name;
  if (c.Grid_Graph1) areapage::load(c.area());
  if (c.mineral) {
    c.mineral->placeTreeUnder(c.mineralCaption, 1900);
    c.mineral->init_tvw2(QStringLiteral(" "));
  }
  c.TreeView1->init_tvw1();
  fillLists();
  offerLaterCommands(c.Command1, c.Command_JKSJ);
}

// The lists from the glossary, none chosen.
void RewriteScreen::fillLists() {
  RewriteControls& c = mControls;
  db::Connection& conn = shell().mainConn();
  // Filling a list and resetting its index emit signals that connectEdits listens to; blocked,
  // they cannot mark the case as edited. A blocker on a null method list does nothing.
  const QSignalBlocker methodBlocker(c.method), economicBlocker(c.economic);
  if (c.method) ui::Fill_Combo_Dic(conn, 4, c.method, false);
  ui::Fill_Combo_Dic(conn, 1, c.economic, true);
  if (c.method) c.method->setCurrentIndex(-1);
  c.economic->setCurrentIndex(-1);
  if (c.economic->isEditable()) c.economic->setEditText(QString());
}

void RewriteScreen::pageShown(const QString& key) {
  if (mControls.Grid_Graph1 && key == QLatin1String("Area_Range")) areapage::shown(mControls.area());
  if (key != QLatin1String("Approval")) return;
  // The flag is saved and put back around the copying, so opening the approval page neither marks
  // an untouched case as edited nor loses the mark of an edited one.
  const bool modified = isModified();
  mRecord->fillReviewCopies();
  setModified(modified);
}

void RewriteScreen::newApplicationChosen() {
  if (mControls.Grid_Graph1) mControls.Grid_Graph1->COORCOM();
}

void RewriteScreen::selectionModeChanged(bool selection) {
  // The approval buttons and 调库 belong to work on a pending case and are hidden while finished
  // ones are browsed. All four buttons of Command1 must exist.
  for (QPushButton* button : mControls.Command1) button->setVisible(!selection);
  mControls.Command3->setVisible(!selection);
  if (!selection && mControls.Grid_Graph1) mControls.Grid_Graph1->COORCOM();
}

// ---------------------------------------------------------------------------------------------------
// The record

void RewriteScreen::Show_Rec(const db::Record& row) {
  mRecord->Show_Rec(row);
  // The record has just taken the type from the row; the screen's own copy has to follow, because
  // Save_Data writes the screen's value back.
  setProjectType(mRecord->projectType());
}

void RewriteScreen::Clear_Text() {
  mRecord->Clear_Text();
  setProjectType(mKind.pendingType);
}

// A snapshot for the checks, which thus work on plain texts and need no widgets; a missing box
// gives an empty text.
RewriteTexts RewriteScreen::texts() const {
  RewriteTexts t;
  for (size_t i = 0; i < t.p1.size(); ++i) t.p1[i] = recordboxes::text(mControls.p1DATA[i]);
  for (size_t i = 0; i < t.sp.size(); ++i) t.sp[i] = recordboxes::text(mControls.SPdata[i]);
  t.kcdm = recordboxes::text(mControls.KCDM);
  return t;
}

bool RewriteScreen::Check01() {
  // Looks the right up without filling the boxes. The lookup still replaces the record's archive
  // number, so running this check affects what the next save stores.
  const bool found = Find_XKZ(strings::TrimBlanks(forms::boxText(mControls.p1DATA[formerbox::kFormerLicence])), false);
  return showOutcome(mKind.Check01(texts(), found, QDateTime::currentDateTime()));
}

bool RewriteScreen::Check02() {
  return showOutcome(mKind.Check02(texts()));
}

bool RewriteScreen::qianfa_OK() {
  return showOutcome(appchecks::qianfa_OK(texts().sp));
}

bool RewriteScreen::showOutcome(const CheckOutcome& outcome) {
  // The mineral box is offered as a target only when the kind has a mineral entry, since KCDM is
  // otherwise a hidden holder that cannot show the user anything.
  const CheckTargets targets{mTabKeys, mControls.p1DATA, mControls.SPdata, mControls.mineral ? mControls.KCDM : nullptr,
                             mControls.Grid_Graph1.get()};
  return presentOutcome(*this, outcome, targets);
}

// The screen's type is handed to the record before the draft is built, or Put_Rec would store the
// one set earlier. serial goes in as the row to save and may come back changed for a new row.
bool RewriteScreen::Save_Data(qint32& serial) {
  mRecord->setProjectType(projectType());
  return storeCase(serial, mRecord->Put_Rec());
}

RightCaseScreen::CaseBoxes RewriteScreen::caseBoxes() const {
  return {mControls.p1DATA[formerbox::kFormerLicence], mControls.p1DATA[holderbox::kMineName], &mControls.SPdata,
          mKind.name};
}

bool RewriteScreen::Readfile(const QString& path) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The fee rate, today's date and a way to ask questions over this window are passed in, so the
  // kind's reader does not need the screen itself.
  const forms::SubmitOutcome read =
      mKind.readFile(shell().mainConn(), path, {shell().useFeeRate(), QDate::currentDate(), ui::askOver(this)});
  // The wait cursor is lifted before the outcome is handled, whether or not the file was read.
  QApplication::restoreOverrideCursor();
  return caseFileRead(read);
}

// ---------------------------------------------------------------------------------------------------
// 调库

bool RewriteScreen::Find_XKZ(const QString& number, bool fill) {
  // With fill false this only tells whether the right exists; with fill true it also asks about a
  // split and copies the right into the boxes. Both ways replace the record's archive number,
  // which Put_Rec stores.
  db::Connection& conn = shell().mainConn();
  const db::ReadResult<FoundRight> read =
      mKind.splitRights ? rightlookup::find(conn, number) : rightlookup::findRegistered(conn, number);
  if (!read) {
    reportDbError(read.error());
    // After a failed read the number of an earlier lookup must not stay, or it would be saved with
    // this application.
    mRecord->setArchiveNo(QString());
    return false;
  }
  const FoundRight& right = *read;
  // Set before the test for a hit, so a lookup that finds nothing also replaces the number of the
  // right before.
  mRecord->setArchiveNo(right.archiveNo);
  if (!right.found()) return false;
  if (!fill) return true;
  if (right.splitQuestion && !ui::askYesNo(this, rightlookup::splitQuestion(number), QStringLiteral("信息提示"),
                                           ui::MsgAnswer::Yes, ui::MsgIcon::Information)) {
    // A declined split leaves the boxes alone, and its archive number, already taken above, is
    // dropped again.
    mRecord->setArchiveNo(QString());
    return false;
  }
  // A right taken from the archive on 调库 is a split the clerk chose (answered or picked as such).
  if (right.source == FoundRight::Archive) chooseSplit(number, right);
  mRecord->Fill_From_XKZ(right.row);
  return true;
}

void RewriteScreen::Command3_Click() {
  // Blanks are trimmed before the cut so that they do not use up any of the viewerLicenceChars
  // characters.
  fetchRight(
      [chars = mKind.viewerLicenceChars](const QString& number) { return strings::TrimBlanks(number).left(chars); });
}

// ---------------------------------------------------------------------------------------------------
// Toolbar commands

void RewriteScreen::showOnMap() {
  if (mKind.map == RewriteScreenKind::MapCommand::CentreOnRight) {
    centreOnRight();
    return;
  }
  // The former licence goes into the shell's shared state before the command runs. Kinds that
  // reach this point must have a coordinate grid, as its text is passed on; a kind without one
  // uses CentreOnRight.
  shell().regState().oldXkzh = forms::boxText(mControls.p1DATA[formerbox::kFormerLicence]);
  mapOrCheckCommand(false, mControls.Grid_Graph1->ZB_String());
}

void RewriteScreen::checkArea() {
  // Without a grid there are no coordinates to check, and the command does nothing.
  if (!mControls.Grid_Graph1) return;
  shell().regState().oldXkzh = forms::boxText(mControls.p1DATA[formerbox::kFormerLicence]);
  mapOrCheckCommand(true, mControls.Grid_Graph1->ZB_String());
}

// 图查询 without an area page stores the application as it stands, without the checks, and centres the
// map on the right its former licence names.
void RewriteScreen::centreOnRight() {
  qint32 serial = qint32(currentSerial().value());
  // A failed save does not stop the map. Only the serial, the edit mark and the reloading of the
  // list depend on saved.
  const bool saved = Save_Data(serial);
  if (saved) {
    // Save_Data may have given a new application its serial; taking it over makes the next save go
    // to the same row.
    setCurrentSerial(db::CaseSerial(serial));
    setModified(false);
  }
  const db::ReadResult<FoundRight> read = rightlookup::findRegistered(
      shell().mainConn(), strings::TrimBlanks(forms::boxText(mControls.p1DATA[formerbox::kFormerLicence])));
  if (!read) reportDbError(read.error());
  const FoundRight& right = *read;
  coords::CurrentProject project = shell().currentProject();
  project.table = schema::kRegisterTable;
  // The current project points at the former right in the register table, not at this application;
  // -1 stands for a right that was not found.
  project.sqxh = db::CaseSerial(right.found() ? qint32(right.row.number(schema::kCaseSerial)) : -1);
  shell().setCurrentProject(project);
  if (saved) Load_List(columnChooser()->currentText(), isPending());
  if (const auto& show = shell().services().showMap) show(this);
}

// ---------------------------------------------------------------------------------------------------
// The approval page's buttons

bool RewriteScreen::unsavedRefused(const QString& text) {
  // True means refused: the message has been shown and the caller has to stop.
  if (!isModified()) return false;
  ui::information(this, text, QStringLiteral("信息提示"));
  return true;
}

// Nothing runs unless the former right is found. A kind with BeforeCommands then refuses unsaved
// edits here for every button but 配许可证号; other kinds leave that to the single commands.
void RewriteScreen::Command1_Click(int index) {
  if (!formerRightFound()) return;
  const bool guardFirst = mKind.unsavedGuard == RewriteScreenKind::UnsavedGuard::BeforeCommands;
  // Button 1 is exempt because the licence flow saves the application itself, with what the boxes
  // hold.
  if (guardFirst && index != 1 && unsavedRefused(QStringLiteral("请保存当前编辑内容后再操作!"))) return;
  fillPrintTexts();
  switch (index) {
    case 0:
    case 2:
      // Tested only when the guard above did not apply, so the user is not asked twice.
      if (!guardFirst && unsavedRefused(QStringLiteral("请保存当前编辑内容后再打印!"))) return;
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

void RewriteScreen::completeCase() {
  // A kind with BeforeCommands has already been tested in Command1_Click, so only AtCommand is
  // handled here.
  if (mKind.unsavedGuard == RewriteScreenKind::UnsavedGuard::AtCommand &&
      unsavedRefused(QStringLiteral("请保存当前编辑内容后再操作!")))
    return;
  if (forms::CoordGrid* grid = mControls.Grid_Graph1.get()) {
    // The grid is checked before the text checks; when it refuses its rows, the coordinates page
    // is brought forward and the case stays open.
    grid->Check_ZB(0);
    if (!grid->CheckZB()) {
      selectTab(QStringLiteral("Area_Range"));
      grid->COORCOM();
      return;
    }
  }
  // The second check is skipped when the first fails, so the user deals with one finding at a
  // time. Check01 also refreshes the archive number before the case is completed.
  if (!Check01() || !Check02()) return;
  completeRightCase(completionKind(mKind));
}

}  // namespace registration
