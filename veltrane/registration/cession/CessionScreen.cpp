/*
 * Joins the boxes of the transfer window to the stored application, to the right being
 * transferred, and to the letter, print, map and completion routines. The constructor has the
 * pages built into mControls, and CessionRecord then moves values between those boxes and database
 * rows. Checks and print texts work on a CessionTexts snapshot of the boxes, and a check's result
 * goes through showOutcome, whose false stops a completion. What the map and print services need
 * is put into the shell's current project and registration state before they are called. An edited
 * letter stays in mLetter with its case number until another row is shown.
 */
#include "veltrane/registration/cession/CessionScreen.h"

#include "common/core/cases/RecordStore.h"
#include "common/core/cases/RowLimits.h"
#include "common/core/coords/ProjectCood.h"
#include "common/core/db/Connection.h"
#include "common/core/db/SchemaNames.h"
#include "common/core/helpers/OperationLog.h"
#include "common/core/helpers/TextHelpers.h"
#include "common/core/runtime/VbNumbers.h"
#include "common/core/text/TextFile.h"
#include "common/core/ui/MessageService.h"
#include "common/gui/helpers/GlossaryCombo.h"
#include "forms/cases/CaseRecheck.h"
#include "forms/frame/AreaPage.h"
#include "forms/frame/BoxAccess.h"
#include "forms/frame/CoordGrid.h"
#include "forms/frame/RegServices.h"
#include "forms/frame/RegShell.h"
#include "forms/pickers/DistrictPicker.h"
#include "veltrane/documents/TransferLetter.h"
#include "veltrane/documents/gwEdit.h"
#include "veltrane/registration/caselogic/RightLookup.h"
#include "veltrane/registration/caselogic/SpatialChecks.h"
#include "veltrane/registration/casescreen/CheckPresenter.h"
#include "veltrane/registration/casescreen/CompletionServices.h"
#include "veltrane/registration/cession/CessionChecks.h"
#include "veltrane/registration/cession/CessionCompletion.h"
#include "veltrane/registration/cession/CessionFields.h"
#include "veltrane/registration/cession/CessionRecord.h"
#include "veltrane/registration/cession/CessionSubmit.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QSignalBlocker>

namespace registration {

namespace {

// The index is the tab number that goes with a check failure. Numbering starts at 1, so entry 0 is
// only an empty key; from there the order is that of the pages in configuration(), and the two
// lists must change together.
const QString kCessionTabKeys[5] = {
    {}, QStringLiteral("First"), QStringLiteral("Second"), QStringLiteral("Area_Range"), QStringLiteral("Approval")};

}  // namespace

// Static because the constructor passes the result to the base class, before any member of this
// screen exists.
forms::RegScreenConfig CessionScreen::configuration() {
  forms::RegScreenConfig c;
  c.table = CessionRecord::table();
  c.formFlag = forms::kCessionFlag;
  c.pendingType = CessionRecord::kPendingType;
  c.caption = QStringLiteral("采矿权转让登记");
  c.helpContext = 4155;
  c.windowSize = QSizeF(10800, 10300);
  c.cascadeStep = QPointF(50, 30);
  c.listColumns = {schema::kMineName, QStringLiteral("转让申请人"), QStringLiteral("受让人"),
                   QStringLiteral("受理时间"), QStringLiteral("签发时间")};
  c.checkBeforeAskedSave = false;  // the save question stores the application as it stands
  c.editsCountInSelection = true;  // the rows OPEN lists stay editable; SAVE lists them again
  c.pendingStatus = QStringLiteral("转让申请");
  c.selectionStatus = QStringLiteral("已登记项目编辑/浏览");
  c.emptyStatus = QStringLiteral("转让申请");
  // The number after each caption is not the list position: Area_Range stands third but carries 3,
  // and Approval stands last but carries 2. Moving an entry must therefore not renumber it.
  c.pages = {{QStringLiteral("First"), QStringLiteral("第一页"), 0, QSizeF(8200, 8000)},
             {QStringLiteral("Second"), QStringLiteral("第二页"), 1, QSizeF(8200, 7500)},
             {QStringLiteral("Area_Range"), QStringLiteral("矿区范围"), 3, QSizeF(7200, 5400)},
             {QStringLiteral("Approval"), QStringLiteral("审批表"), 2, QSizeF(7350, 7000)}};
  using regcommands::button;
  c.toolbar = {
      button(forms::RegCommand::ReadDisk),   button(forms::RegCommand::Open),       button(forms::RegCommand::Save),
      button(forms::RegCommand::Delete),     button(forms::RegCommand::Print),      button(forms::RegCommand::Map),
      forms::RegToolButtonSpec::separator(), forms::RegToolButtonSpec::separator(), button(forms::RegCommand::Find),
      forms::RegToolButtonSpec::separator(), button(forms::RegCommand::Exit),       button(forms::RegCommand::Help)};
  return c;
}

CessionScreen::CessionScreen(forms::RegShell& shell, std::function<documents::PrintDesk*()> printDesk, QWidget* parent)
    : RightCaseScreen(shell, configuration(), parent), mPrintDesk(std::move(printDesk)) {
  setObjectName(QStringLiteral("Cession"));
  // The boxes must exist before the next two steps: CessionRecord is given mControls to work on,
  // and connectEdits attaches handlers to the widgets in it.
  buildCessionPages(shell, {page(0), page(1), page(2), page(3)}, mControls);
  mRecord = std::make_unique<CessionRecord>(mControls);
  connectEdits();
}

// Defined here rather than in the header, because destroying mRecord needs the complete
// CessionRecord type and the header only declares it.
CessionScreen::~CessionScreen() = default;

// ---------------------------------------------------------------------------------------------------
// Edits

void CessionScreen::connectEdits() {
  CessionControls& c = mControls;
  for (QWidget* box : c.p1DATA) forms::onBoxTextChange(box, this, [this] { pendingEdit(); });
  for (QWidget* box : c.SPdata) forms::onBoxTextChange(box, this, [this] { pendingEdit(); });
  for (QWidget* box : c.bgDATA) forms::onBoxTextChange(box, this, [this] { pendingEdit(); });
  // The authority's opinion is also the approval sheet's.
  forms::onBoxTextChange(c.p1DATA[cessionbox::kAuthorityOpinion], this, [this] {
    // The copy runs one way. This handler does not carry an edit made directly in the approval
    // sheet's box back to the first page, and the next change on the first page overwrites it.
    forms::setBoxText(mControls.SPdata[cessionbox::kReviewOpinion],
                      forms::boxText(mControls.p1DATA[cessionbox::kAuthorityOpinion]));
  });
  // Qt emits activated only when the user picks an entry, so setting a list from code, as
  // loadScreen does, is not taken for an edit.
  for (QComboBox* combo : c.Combo1) connect(combo, &QComboBox::activated, this, &CessionScreen::pendingEdit);
  // The number i is captured by value, so each button keeps its own index after the loop has
  // ended.
  for (int i = 0; i < int(c.Command3.size()); ++i)
    connect(c.Command3[size_t(i)], &QPushButton::clicked, this, [this, i] { Command3_Click(i); });
  connectAreaPage(c.area(), {c.bgDATA[cessionbox::kRangeUpperDepth], c.bgDATA[cessionbox::kRangeLowerDepth],
                             c.bgDATA[cessionbox::kRangeArea], c.bgDATA[cessionbox::kRangeUseFee]});
  // The licence is handed over as a function and not as a text, so whoever calls it gets what the
  // box holds at that moment.
  connectCaseControls(
      c.TreeView1, c.Command1, [this](int i) { Command1_Click(i); }, c.Command_JKSJ,
      [this] { return forms::boxText(mControls.p1DATA[cessionbox::kFormerLicence]); });
}

// ---------------------------------------------------------------------------------------------------
// Opening, pages and modes

void CessionScreen::loadScreen(bool selection) {
  Q_UNUSED(selection);
  CessionControls& c = mControls;
  shell().regState().curOperation = QStringLiteral("转让");
  areapage::load(c.area());
  c.TreeView1->hide();
  c.TreeView1->init_tvw1();
  db::Connection& conn = shell().mainConn();
  // Each pair is a list's position in Combo1 and its dictionary category. The right's economic
  // type and the transferee's economy both use category 1, so they offer the same entries.
  const std::pair<int, int> lists[] = {{cessionbox::kEconomicType, 1},
                                       {cessionbox::kTransfereeEconomy, 1},
                                       {cessionbox::kGainMethod, 20},
                                       {cessionbox::kTransferMethod, 21},
                                       {cessionbox::kPriceMethod, 22}};
  for (const auto& [index, category] : lists) {
    QComboBox* combo = c.Combo1[size_t(index)];
    // Signals are held back while the list is filled and its selection cleared, so nothing
    // connected to the combo reacts to entries passing through. The blocker ends with each turn of
    // the loop.
    const QSignalBlocker blocker(combo);
    ui::Fill_Combo_Dic(conn, category, combo, true);
    // Index -1 leaves no entry chosen, so an untouched list is not mistaken for a choice of its
    // first entry.
    combo->setCurrentIndex(-1);
  }
  {
    const QSignalBlocker blocker(c.Combo1[cessionbox::kDisputed]);
    c.Combo1[cessionbox::kDisputed]->addItems({QStringLiteral("1. 有"), QStringLiteral("2. 无")});
    c.Combo1[cessionbox::kDisputed]->setCurrentIndex(-1);
  }
  c.Grid_Graph1->Flex_Enabled(false);  // the right's area is shown, never edited here
  const forms::RegServices& services = shell().services();
  // A button whose service was not supplied is disabled here. For the letter button only the
  // presence of the print desk function is tested; that function may still return null when
  // called, which printLetter handles.
  c.Command_JKSJ[0]->setEnabled(bool(services.priceScreen));
  c.Command_JKSJ[1]->setEnabled(bool(services.receiptScreen));
  c.Command1[1]->setEnabled(bool(mPrintDesk));
  c.Command1[2]->setEnabled(bool(services.printCase));
}

void CessionScreen::pageShown(const QString& key) {
  if (key == QLatin1String("Area_Range")) areapage::shown(mControls.area());
  if (key != QLatin1String("Approval")) return;
  // Filling the approval copies writes into boxes, and box changes are wired to pendingEdit. The
  // flag is remembered and put back so that merely looking at the page does not make the
  // application count as modified, while real earlier edits keep it set.
  const bool modified = isModified();
  mRecord->fillApprovalCopies();
  setModified(modified);
}

void CessionScreen::newApplicationChosen() {
  mControls.Grid_Graph1->COORCOM();
}

void CessionScreen::selectionModeChanged(bool selection) {
  mRecord->setQueryFlag(selection);
  // Only the table print (2) and the completion (3) disappear in selection mode; the two letter
  // buttons keep their visibility.
  mControls.Command1[2]->setVisible(!selection);
  mControls.Command1[3]->setVisible(!selection);
}

// ---------------------------------------------------------------------------------------------------
// The record

void CessionScreen::Show_Rec(const db::Record& row) {
  mLetter.reset();  // the next 打印批复 reads the case row again
  mRecord->Show_Rec(row);
  // The type comes from the record, so this has to follow Show_Rec; called earlier it would pass
  // on the type of the row shown before.
  setProjectType(mRecord->projectType());
  mControls.p1DATA[cessionbox::kApprovalTime]->setEnabled(false);
}

void CessionScreen::Clear_Text() {
  mRecord->Clear_Text();
  areapage::load(mControls.area());
  // An emptied form counts as a pending application again, whatever type the last row had.
  setProjectType(CessionRecord::kPendingType);
}

// Common way out of all the checks on this screen. The targets let a failure that names a tab and
// a box be resolved to this screen's widgets; callers read false as a failed check and stop,
// except Save_Data, which goes on.
bool CessionScreen::showOutcome(const CheckOutcome& outcome) {
  const CheckTargets targets{kCessionTabKeys, mControls.p1DATA, mControls.SPdata,
                             mControls.Combo1[cessionbox::kTransfereeEconomy], nullptr};
  return presentOutcome(*this, outcome, targets);
}

bool CessionScreen::Check01() {
  return showOutcome(cessionchecks::Check01(CessionTexts::of(mControls)));
}

bool CessionScreen::Check02() {
  return showOutcome(cessionchecks::Check02(CessionTexts::of(mControls)));
}

bool CessionScreen::Save_Data(qint32& serial) {
  // Without a list entry the save ends with false and no message from here.
  if (listIndex() < 0) return false;
  Check02();  // a warning only: such a fee is stored as the number it begins with
  // The blank row is read for its field names: Put_Rec receives the table's actual columns as the
  // basis for the draft. If the row cannot be read, nothing is stored.
  const auto blank = casestore::blankRow(shell().mainConn(), config().table);
  if (!blank) {
    reportDbError(blank.error());
    return false;
  }
  casestore::CaseDraft draft = mRecord->Put_Rec(blank->fields().names());
  // The serial is passed by reference, and showOnMap makes the value it holds after a successful
  // save the current case.
  return takeOutcome(storeDraft(serial, draft), serial, mControls.SPdata[cessionbox::kAcceptanceDate]);
}

bool CessionScreen::Readfile(const QString& path) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const forms::SubmitOutcome read = readTransferFile(shell().mainConn(), path, QDate::currentDate(), ui::askOver(this));
  // Override cursors form a stack in Qt, so each set needs exactly one restore. It comes before
  // caseFileRead, so that the result is handled under the normal cursor.
  QApplication::restoreOverrideCursor();
  return caseFileRead(read);
}

RightCaseScreen::CaseBoxes CessionScreen::caseBoxes() const {
  return {mControls.p1DATA[cessionbox::kFormerLicence], mControls.p1DATA[cessionbox::kMineNameBox], nullptr,
          QStringLiteral("采矿转让"), false};
}

// ---------------------------------------------------------------------------------------------------
// 调库 and the district tree

bool CessionScreen::Find_XKZ(const QString& number, bool fill) {
  const db::ReadResult<FoundRight> read = rightlookup::find(shell().mainConn(), number);
  const FoundRight& right = *read;
  mRecord->setArchiveNo(right.archiveNo);
  coords::CurrentProject project = shell().currentProject();
  // When no right is found the project's serial becomes -1, so the number of a right found earlier
  // does not stay behind for the map. This happens whether or not the boxes are to be filled.
  project.sqxh = db::CaseSerial(right.found() ? qint32(right.row.number(schema::kCaseSerial)) : -1);
  shell().setCurrentProject(project);
  if (!read) {
    reportDbError(read.error());
    return false;
  }
  if (!right.found()) return false;
  // Without fill the call only answers whether the right exists and updates the archive number and
  // current project. With fill, the district code is the first six characters of the licence box:
  // a licence beginning 1234567 gives 123456, which Get_XZQ_Name completes with the district's
  // name.
  if (fill)
    mRecord->Fill_From_XKZ(
        right.row, Get_XZQ_Name(qint32(vb::val(forms::boxText(mControls.p1DATA[cessionbox::kFormerLicence]).left(6)))));
  return true;
}

QString CessionScreen::Get_XZQ_Name(qint32 code) {
  const QString digits = QString::number(code);
  const auto name = shell().mainConn().scalar(
      QStringLiteral("select 名称 from %1 where 代码 = ?").arg(schema::kDistrictCodeTable), {digits});
  // A failed query is reported and then treated like an unknown district, so the caller still gets
  // the digits to work with.
  if (!name) reportDbError(name.error());
  if (!name || name->isNull()) return digits;
  return digits + QStringLiteral(" ") + name->toString();
}

void CessionScreen::Command3_Click(int index) {
  if (index == 1) {
    // The function passed in prepares the licence number for the look-up; for a transfer that
    // means trimming blanks and nothing else.
    fetchRight([](const QString& number) { return strings::TrimBlanks(number); });
    shell().setQueryTable(config().table);
    return;
  }
  // >>: the tree stands on the top edge of 地理位置, its left edge on the box's.
  const QRectF place = cessionFields().find(kCessionP1, cessionbox::kPlace)->rect;
  // The tree is 2000 high and starts 2000 above the box, so its lower edge meets the box's top:
  // for a box at y 5000 it covers 3000 to 5000. Changing the height means changing the offset by
  // the same amount.
  mControls.TreeView1->dropDownAt(QRectF(place.x(), place.y() - 2000, 3000, 2000));
}

// ---------------------------------------------------------------------------------------------------
// Toolbar commands

// 图查询 stores the application as it stands, without the checks; the map centres on the right the last
// licence look-up found.
void CessionScreen::showOnMap() {
  qint32 serial = qint32(currentSerial().value());
  // A failed save does not end the command. The map still opens, but the modified flag, the
  // current serial and the list stay as they were.
  if (Save_Data(serial)) {
    setCurrentSerial(db::CaseSerial(serial));
    setModified(false);
    Load_List(columnChooser()->currentText(), isPending());
  }
  coords::CurrentProject project = shell().currentProject();
  // Only the table is changed in the copied project. Its serial is still the one Find_XKZ set,
  // which belongs to a right and not to this application, hence the register table and not
  // config().table.
  project.table = schema::kRegisterTable;
  shell().setCurrentProject(project);
  if (const auto& show = shell().services().showMap) show(this);
}

void CessionScreen::printCase() {
  if (isModified()) {
    ui::information(this, QStringLiteral("请保存当前编辑内容后再打印!"), QStringLiteral("信息提示"));
    return;
  }
  printApprovalTable();
}

// The print dialog on its approval table, with the transfer's print texts.
void CessionScreen::printApprovalTable() {
  // Both callers, the toolbar's print and button 2 of the approval page, turn away unsaved edits
  // first. That matters because the print texts are taken from the boxes while the project names
  // the stored case.
  coords::CurrentProject project = shell().currentProject();
  project.printSqxh = currentSerial();
  project.table = config().table;
  shell().setCurrentProject(project);
  shell().regState().print = CessionRecord::printTexts(CessionTexts::of(mControls), shell().useFeeRate());
  if (const auto& print = shell().services().printCase) print(this, forms::PrintPage::ApprovalTable, project);
}

// ---------------------------------------------------------------------------------------------------
// The approval page's buttons

void CessionScreen::Command1_Click(int index) {
  shell().setQueryTable(config().table);
  // The guards run before any of the four actions, and the first that fails ends the click.
  if (!formerRightFound()) return;
  if (isModified()) {
    ui::information(this, QStringLiteral("请保存当前编辑内容后再操作!"), QStringLiteral("信息提示"));
    return;
  }
  // The letter and the table are the stored case's.
  if (index != 3 && !printsStoredCase(QStringLiteral("请保存当前编辑内容后再操作!"))) return;
  if (index == 0) editLetter();
  if (index == 1) printLetter();
  if (index == 2) printApprovalTable();
  if (index == 3) completeCase();
}

// 编辑批复: the case's stored letter, or a new one from the case row, in the document editor; what the
// editor hands back is this case's letter from now on.
void CessionScreen::editLetter() {
  const qint32 serial = qint32(currentSerial().value());
  const db::ReadResult<documents::DocumentDraft> read = documents::transferLetterDraft(
      shell().mainConn(), serial, forms::boxText(mControls.p1DATA[cessionbox::kFormerLicence]), QDate::currentDate());
  if (!read.ok()) {
    reportDbError(read.error());
    return;
  }
  documents::DocumentDraft draft = *read;
  documents::gwEdit::edit(draft, shell().mainConn(), this);
  // Only one letter is held, so editing the letter of a second case replaces that of the first.
  // The serial is kept with the texts because printLetter must know whose letter it is.
  mLetter = EditedLetter{serial, draft.texts};
}

// 打印批复: the letter the editor returned for this case, else the one composed from the case row.
void CessionScreen::printLetter() {
  documents::PrintDesk* desk = mPrintDesk ? mPrintDesk() : nullptr;
  if (!desk) return;
  const qint32 serial = qint32(currentSerial().value());
  std::optional<documents::DocumentTexts> prepared;
  // A letter edited for case 12 is not used while case 15 is current: prepared then stays empty,
  // which asks for a letter composed from the row.
  if (mLetter && mLetter->sqxh == serial) prepared = mLetter->texts;
  documents::printTransferLetter(*desk, shell().mainConn(), this, serial,
                                 strings::TrimBlanks(forms::boxText(mControls.p1DATA[cessionbox::kFormerLicence])),
                                 prepared);
}

// 办理完成: the sign-off and the transferee checked, the clerk's confirmation, then the application alone
// becomes completed (1060); the register changes later, through a change.
void CessionScreen::completeCase() {
  // The second check runs only when the first has passed, so the clerk deals with one failure at a
  // time.
  if (!showOutcome(cessionchecks::Check04(CessionTexts::of(mControls))) ||
      !showOutcome(cessionchecks::Check03(CessionTexts::of(mControls),
                                          mControls.Combo1[cessionbox::kTransfereeEconomy]->currentText())))
    return;
  if (!finishAccepted(caseScreenAsk(this, shell().services()))) return;
  const cessioncompletion::TransferCompletion done = cessioncompletion::completeTransfer(
      shell().mainConn(), qint32(currentSerial().value()), projectType(), openedRight());
  // Tested ahead of the general error because this result has its own message and is not reported
  // as a database error.
  if (done.takenMeanwhile) {
    ui::show(this, caserecheck::takenMeanwhileMessage());
    return;
  }
  if (!done.ok()) {
    reportDbError(done.error);
    return;
  }
  setModified(false);
  const QString line = QStringLiteral("【") + forms::boxText(mControls.SPdata[cessionbox::kMineName]) +
                       QStringLiteral("】转让申请登记办理完成!");
  // Logging comes after the completion has succeeded. If the log cannot be written the clerk is
  // only warned; the completion stands and the list is still reloaded.
  const TextFile::Result logged = files::OperationLog(files::OperationLog::defaultPath()).WriteLog(line);
  if (!logged.ok()) ui::warning(this, logged.message, QStringLiteral("提示"));
  Load_List(columnChooser()->currentText(), isPending());
  selectTab(QStringLiteral("First"));
}

}  // namespace registration
