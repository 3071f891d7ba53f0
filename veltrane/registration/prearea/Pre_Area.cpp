/*
 * Drives the delineation screen from opening to completion. The base RegScreen supplies the list,
 * toolbar and modes and calls the overrides here; the boxes live in mControls, and mRecord turns
 * them into a draft and back. Edits reach the modified mark through connected signals, and values
 * are checked on leaving a box and again before completion. Saving and completing both pass the
 * screen's project type to the record before Put_Rec(), because the draft takes the type from
 * there. Printing needs a saved case, since the documents are read from the stored row.
 */
#include "veltrane/registration/prearea/Pre_Area.h"

#include "common/core/cases/RecordStore.h"
#include "common/core/coords/ProjectCood.h"
#include "common/core/db/Connection.h"
#include "common/core/db/SchemaNames.h"
#include "common/core/helpers/FieldHelpers.h"
#include "common/core/helpers/OperationLog.h"
#include "common/core/runtime/VbDates.h"
#include "common/core/text/TextFile.h"
#include "common/core/ui/MessageService.h"
#include "forms/frame/AppList.h"
#include "forms/frame/AreaPage.h"
#include "forms/frame/BoxAccess.h"
#include "forms/frame/CoordGrid.h"
#include "forms/frame/LeaveCheck.h"
#include "forms/frame/RegServices.h"
#include "forms/frame/RegShell.h"
#include "forms/pickers/DistrictPicker.h"
#include "forms/pickers/MineralEntry.h"
#include "veltrane/registration/caselogic/Completion.h"
#include "veltrane/registration/caselogic/ReviewPage.h"
#include "veltrane/registration/caselogic/Withdrawal.h"
#include "veltrane/registration/casescreen/CheckPresenter.h"
#include "veltrane/registration/casescreen/CompletionServices.h"
#include "veltrane/registration/casescreen/RecordBoxes.h"
#include "veltrane/registration/licence/ID_SELECT.h"
#include "veltrane/registration/prearea/PreAreaChecks.h"
#include "veltrane/registration/prearea/PreAreaCompletion.h"
#include "veltrane/registration/prearea/PreAreaFields.h"
#include "veltrane/registration/prearea/PreAreaLetter.h"
#include "veltrane/registration/prearea/PreAreaRecord.h"
#include "veltrane/registration/prearea/PreAreaSubmit.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSignalBlocker>

namespace registration {

namespace {

// Indexed by the kPreArea page constants, with slot 0 empty. The texts must equal the page keys in
// configuration() and those compared in pageShown(), or selecting a page by key would miss it.
const QString kPreAreaTabKeys[4] = {
    {}, QStringLiteral("First"), QStringLiteral("Area_Range"), QStringLiteral("Approval")};
constexpr qint16 kCompletedType = 1010;

// The record keeps pointers to the shell's connection and mineral cache, so the shell must outlive
// the screen.
RecordContext contextOf(forms::RegShell& shell) {
  return {&shell.mainConn(), shell.dbVersion(), shell.dbUpgraded(), &shell.mineralCache()};
}

}  // namespace

// Evaluated as an argument for the base-class constructor, before this class's own members exist,
// so it must not use any of them.
forms::RegScreenConfig Pre_Area::configuration() {
  forms::RegScreenConfig c;
  c.table = PreAreaRecord::table();
  c.formFlag = forms::kPreAreaFlag;
  c.pendingType = 10;
  c.caption = QStringLiteral("划定矿区范围");
  c.helpContext = 4120;
  c.windowSize = QSizeF(9800, 8700);
  c.listColumns = {
      QStringLiteral("矿区名称"), QStringLiteral("地址"),     schema::kApplicant, QStringLiteral("法定代表人"),
      schema::kAcceptDate,        QStringLiteral("签发时间"), schema::kValidTo};
  c.editsCountInSelection = true;  // edits count in pending and in browse mode
  c.pendingStatus = QStringLiteral("划定矿区范围");
  c.selectionStatus = QStringLiteral("浏览");
  c.emptyStatus = QStringLiteral("划定矿区");
  c.pages = {{QStringLiteral("First"), QStringLiteral("第一页"), 0, QSizeF(7200, 6300)},
             {QStringLiteral("Area_Range"), QStringLiteral("矿区范围"), 1, QSizeF(7200, 5600)},
             {QStringLiteral("Approval"), QStringLiteral("审批表"), 2, QSizeF(7200, 5600)}};
  c.pageOptions.defaultSize = QSizeF(7200, 5600);
  c.afterPageSwitch = forms::AfterPageSwitch::WholeLayout;
  c.toolbar = regcommands::standardToolbar({regcommands::button(forms::RegCommand::Check)});
  c.selectionDisabledKeys = {regcommands::key(forms::RegCommand::ReadDisk)};
  return c;
}

Pre_Area::Pre_Area(forms::RegShell& shell, QWidget* parent) : forms::RegScreen(shell, configuration(), parent) {
  setObjectName(QStringLiteral("Pre_Area"));
  // The order is fixed: the pages create the widgets, the record then copies the widget pointers
  // out of mControls, and the connections use both. A widget replaced after this point would leave
  // the record with the old pointer.
  buildPreAreaPages(shell, {page(0), page(1), page(2)}, mControls);
  mRecord = std::make_unique<PreAreaRecord>(mControls, contextOf(shell));
  connectEdits();
  connectLeaveChecks();
}

Pre_Area::~Pre_Area() = default;

// Returns the first delineation screen among the open windows, or null when there is none or no
// area is given.
Pre_Area* findPreArea(const QMdiArea* area) {
  if (!area) return nullptr;
  for (QMdiSubWindow* sub : area->subWindowList())
    if (auto* screen = qobject_cast<Pre_Area*>(sub->widget())) return screen;
  return nullptr;
}

// ---------------------------------------------------------------------------------------------------
// Edits

void Pre_Area::connectEdits() {
  PreAreaControls& c = mControls;
  // The hidden archive number box is in this loop too, so fetching a number through 调库 also
  // reports a change.
  for (int i = 0; i < int(c.p1DATA.size()); ++i) {
    // Box 7 gets no plain handler in this loop. The period box is connected on its own below, and
    // periodChanged() ends by marking the change itself.
    if (i == 7) continue;
    forms::onBoxTextChange(c.p1DATA[size_t(i)], this, [this] { markModified(); });
  }
  forms::onBoxTextChange(c.p1DATA[preareabox::kPeriod], this, [this] { periodChanged(); });
  for (QWidget* box : c.SPdata) forms::onBoxTextChange(box, this, [this] { markModified(); });
  // activated is emitted even when the entry already chosen is picked again. Picking 探矿权转采矿权 a
  // second time therefore puts the stored licence number back over anything typed.
  connect(c.KnCOM, &QComboBox::activated, this, [this] {
    mRecord->acquisitionChosen();
    markModified();
  });
  connect(c.mineral->box(), &QLineEdit::textChanged, this, [this] { markModified(); });
  c.mineral->setUnitLabels(c.scaleUnit, c.reserveUnit);
  connect(c.mineral, &forms::MineralEntry::chosen, this, [this] { markModified(); });
  c.TreeView1->setDoubleClickRule([] { return true; });
  connect(c.TreeView1, &forms::DistrictPicker::chosen, this, [this] { markModified(); });
  connect(c.Command3, &QPushButton::clicked, this, &Pre_Area::Command3_Click);
  connect(c.Command4, &QPushButton::clicked, c.TreeView1, &forms::DistrictPicker::dropDownUnderBox);
  for (const int i : {0, 2})
    connect(c.Command1[size_t(i)], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
  // The first callback marks the screen as modified; the second computes the area from the grid
  // and the depth boxes. The final nullptr matches the -1 in buildPreAreaPages(), a box this
  // screen does not have.
  areapage::connect(
      this, c.area(), [this] { setModified(true); },
      [this] {
        recordboxes::calculateArea(
            *mControls.Grid_Graph1, QString(), ui::askOver(this),
            {mControls.p1DATA[preareabox::kUpperDepth], mControls.p1DATA[preareabox::kLowerDepth],
             mControls.p1DATA[preareabox::kArea], nullptr});
      });
  // The filter lets eventFilter() see keys before the three issue-date boxes do.
  for (const int i : {preareabox::kIssueYear, preareabox::kIssueMonth, preareabox::kIssueDay})
    c.SPdata[size_t(i)]->installEventFilter(this);
}

// The reservation end follows the period from the reservation start.
void Pre_Area::periodChanged() {
  // With an empty start, or when no end can be worked out, the end box keeps its text; the change
  // of the period is marked all the same.
  const auto& p = mControls.p1DATA;
  // A row being shown keeps its own end.
  if (!isFilling() && !forms::boxText(p[preareabox::kValidFrom]).isEmpty())
    if (const std::optional<QString> end =
            appchecks::endForPeriod(forms::boxText(p[preareabox::kValidFrom]), forms::boxText(p[preareabox::kPeriod]),
                                    forms::boxText(p[preareabox::kValidTo])))
      forms::setBoxText(p[preareabox::kValidTo], *end);
  markModified();
}

void Pre_Area::connectLeaveChecks() {
  // Each callback returns true when the box may be left and false when a fault was found. The
  // messages are shown inside the callback, before it returns.
  forms::LeaveCheck* checks = leaveChecks();
  checks->watch(mControls.p1DATA[preareabox::kPeriod], [this](QWidget* box) {
    const QList<ui::Message> faults = preareachecks::validatePeriod(forms::boxText(box));
    for (const ui::Message& fault : faults) ui::show(this, fault);
    return faults.isEmpty();
  });
  checks->watch(mControls.SPdata[preareabox::kAcceptanceDate], [this](QWidget* box) {
    const std::optional<ui::Message> fault = appchecks::validateAcceptDate(forms::boxText(box));
    if (fault) ui::show(this, *fault);
    return !fault;
  });
  // The three boxes form one date, so leaving any of them checks all three together.
  for (const int i : {preareabox::kIssueYear, preareabox::kIssueMonth, preareabox::kIssueDay})
    checks->watch(mControls.SPdata[size_t(i)], [this](QWidget*) { return leaveIssueDate(); });
}

// A valid issue date starts the reservation; the end follows from the period.
bool Pre_Area::leaveIssueDate() {
  const auto& p = mControls.p1DATA;
  const auto sp = [this](int i) { return forms::boxText(mControls.SPdata[size_t(i)]); };
  const appchecks::IssueDateEffect effect =
      appchecks::validateIssueDate(sp(preareabox::kIssueYear), sp(preareabox::kIssueMonth), sp(preareabox::kIssueDay),
                                   forms::boxText(p[preareabox::kValidFrom]), forms::boxText(p[preareabox::kValidTo]),
                                   forms::boxText(p[preareabox::kPeriod]));
  // The messages come first, so they are seen before the reservation boxes change.
  for (const ui::Message& message : effect.messages) ui::show(this, message);
  // A text that is no date leaves the reservation as it stands.
  if (effect.validityStart && !effect.validityStart->isEmpty())
    forms::setBoxText(p[preareabox::kValidFrom], *effect.validityStart);
  // The end has to be written here as well: periodChanged() listens to the period box only, so a
  // new start alone would not move it.
  if (effect.validityEnd && !effect.validityEnd->isEmpty())
    forms::setBoxText(p[preareabox::kValidTo], *effect.validityEnd);
  // The focus may go to another part of the date than the one being left, for example from the day
  // back to the month.
  if (effect.focus) mControls.SPdata[size_t(effect.focus->index)]->setFocus();
  return !effect.stays;
}

bool Pre_Area::eventFilter(QObject* watched, QEvent* event) {
  // A key in an issue-date box before the acceptance date and the reservation period are given.
  if (event->type() != QEvent::KeyPress) return forms::RegScreen::eventFilter(watched, event);
  const auto* key = static_cast<QKeyEvent*>(event);
  // Modifier keys and Tab pass without the test, so the clerk can move through the boxes without
  // being stopped by a message.
  if (key->key() == Qt::Key_Shift || key->key() == Qt::Key_Control || key->key() == Qt::Key_Alt ||
      key->key() == Qt::Key_Tab)
    return false;
  const std::optional<appchecks::KeyGuard> guard =
      appchecks::issueDateKeyGuard(forms::boxText(mControls.SPdata[preareabox::kAcceptanceDate]),
                                   forms::boxText(mControls.p1DATA[preareabox::kPeriod]));
  // With both values given there is no guard, and false lets the key go on to the box.
  if (!guard) return false;
  ui::show(this, guard->message);
  // Empties the box the key was meant for; together with returning true below, which swallows the
  // key, nothing of the date remains in it.
  forms::setBoxText(qobject_cast<QWidget*>(watched), QString());
  // Index 6 sends the clerk to the acceptance date on the same page. Otherwise the period is what
  // is lacking, and its page has to be selected before the box can take the focus.
  if (guard->focus.index == 6) {
    mControls.SPdata[preareabox::kAcceptanceDate]->setFocus();
  } else {
    selectTab(kPreAreaTabKeys[kPreAreaFirst]);
    mControls.p1DATA[preareabox::kPeriod]->setFocus();
  }
  return true;
}

// ---------------------------------------------------------------------------------------------------
// Opening, pages and modes

void Pre_Area::loadScreen(bool selection) {
  Q_UNUSED(selection);
  PreAreaControls& c = mControls;
  areapage::load(c.area());
  c.mineral->placeTreeUnder(c.mineralCaption, 1900);
  c.mineral->init_tvw2(QStringLiteral(" "));
  c.TreeView1->init_tvw1();
  // Adding entries to an empty list makes the first one current. The blocker keeps that from being
  // signalled, and the index -1 then leaves the method unchosen, which Put_Rec() stores as an
  // empty text with code 0.
  const QSignalBlocker block(c.KnCOM);
  c.KnCOM->addItems(PreAreaRecord::acquisitionEntries());
  c.KnCOM->setCurrentIndex(-1);
  // Printing is done by a service the program may not have supplied; commandAvailable() makes the
  // same test for the toolbar.
  c.Command1[0]->setEnabled(bool(shell().services().printZone));
}

void Pre_Area::pageShown(const QString& key) {
  if (key == QLatin1String("Area_Range")) areapage::shown(mControls.area());
  // The applicant or zone name may have been edited since the copies were last filled, so they are
  // renewed each time the page is shown.
  if (key == QLatin1String("Approval")) mRecord->fillReviewCopies();
}

void Pre_Area::newApplicationChosen() {
  mControls.Grid_Graph1->COORCOM();
}

void Pre_Area::selectionModeChanged(bool selection) {
  // 办理完成 is offered for pending cases only and is hidden while browsing.
  mControls.Command1[2]->setVisible(!selection);
  if (!selection) {
    selectTab(kPreAreaTabKeys[kPreAreaFirst]);
    mControls.Grid_Graph1->COORCOM();
  }
}

QString Pre_Area::statusName() const {
  return forms::boxText(mControls.p1DATA[preareabox::kZoneName]);
}

// ---------------------------------------------------------------------------------------------------
// The record

void Pre_Area::Show_Rec(const db::Record& row) {
  mRecord->Show_Rec(row);
  // The project type is held twice, in the record and in the screen. Both are set whenever a row
  // is shown or the boxes are cleared, so that commands and drafts agree.
  setProjectType(mRecord->projectType());
}

void Pre_Area::Clear_Text() {
  mRecord->Clear_Text();
  setProjectType(10);
}

bool Pre_Area::Check01() {
  // The current serial goes along so that the case's own row does not count as a duplicate of its
  // name.
  const auto taken = preareachecks::KQMC_Exist(
      shell().mainConn(), forms::boxText(mControls.p1DATA[preareabox::kZoneName]), qint32(currentSerial().value()));
  // When the name cannot be looked up the check fails; it does not take the name as free.
  if (!taken.ok()) {
    reportDbError(taken.error());
    return false;
  }
  return showOutcome(preareachecks::Check01(PreAreaTexts::of(mControls), *taken));
}

bool Pre_Area::Check02() {
  return showOutcome(preareachecks::Check02(PreAreaTexts::of(mControls)));
}

bool Pre_Area::showOutcome(const CheckOutcome& outcome) {
  const CheckTargets targets{kPreAreaTabKeys, mControls.p1DATA, mControls.SPdata, mControls.KCDM,
                             mControls.Grid_Graph1.get()};
  return presentOutcome(*this, outcome, targets);
}

bool Pre_Area::Save_Data(qint32& serial) {
  // Without a chosen row in the list there is nothing to save.
  if (listIndex() < 0) return false;
  mRecord->setProjectType(projectType());
  // A new delineation is accepted on the day of its first save, whatever the box held.
  if (serial < 1)
    forms::setBoxText(mControls.SPdata[preareabox::kAcceptanceDate],
                      QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd")));
  casestore::CaseDraft draft = mRecord->Put_Rec();
  return takeOutcome(storeDraft(serial, draft), serial, mControls.SPdata[preareabox::kAcceptanceDate]);
}

bool Pre_Area::Readfile(const QString& path) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const forms::SubmitOutcome read = readPreAreaFile(shell().mainConn(), path, QDate::currentDate(), ui::askOver(this));
  // Restored before the status is looked at, so a refused file does not leave the wait cursor on.
  QApplication::restoreOverrideCursor();
  if (read.status != forms::SubmitStatus::Added) return false;
  // The new case becomes the current one before the list is loaded again.
  setCurrentSerial(db::CaseSerial(read.serial));
  Load_List(columnChooser()->currentText(), isPending());
  return true;
}

// ---------------------------------------------------------------------------------------------------
// 调库

db::ReadResult<std::optional<QString>> Pre_Area::archiveNumberOf(db::Connection& connection, const QString& licence) {
  // The register is searched by the whole licence number, the archive by its first 13 characters;
  // a shorter number is used unchanged, as left() does not pad.
  const std::pair<QString, QString> lookups[] = {{schema::kRegisterTable, licence},
                                                 {schema::kArchiveTable, licence.left(13)}};
  for (const auto& [table, number] : lookups) {
    const auto rows = connection.query(
        QStringLiteral("select 项目档案号 from ") + table + QStringLiteral(" where 许可证号 = ?"), {number});
    // A failed query ends the search at once, so an error in the register is not hidden by a hit
    // in the archive.
    if (!rows) return rows.error();
    // Leaves at the first row found. A row with an empty archive number still counts as found;
    // only when neither table has a row is the result without a value.
    for (const db::Record& row : rows) return std::optional<QString>(db::FieldText(row, schema::kArchiveNo));
  }
  return std::optional<QString>();
}

// The box is written at each lookup, so a licence found in neither table empties it and the number
// of an earlier licence does not stay behind.
bool Pre_Area::Get_DAH(const QString& licence) {
  const db::ReadResult<std::optional<QString>> number = archiveNumberOf(shell().mainConn(), licence);
  forms::setBoxText(mControls.p1DATA[preareabox::kArchiveNo], number->value_or(QString()));
  if (!number.ok()) reportDbError(number.error());
  return number->has_value();
}

void Pre_Area::Command3_Click() {
  QWidget* box = mControls.p1DATA[preareabox::kLicenceNo];
  // The picker opens only for an empty box; a licence already there is looked up as it stands.
  // Leaving the picker without a choice changes nothing.
  if (forms::boxText(box).isEmpty()) {
    const QString picked = pickLicence(shell(), this);
    if (picked.isEmpty()) return;
    forms::setBoxText(box, picked);
  }
  const QString licence = forms::boxText(box);
  if (!Get_DAH(licence))
    ui::information(this, QStringLiteral("许可证号") + licence + QStringLiteral("在登记库中不存在!"),
                    QStringLiteral("信息提示"));
}

// ---------------------------------------------------------------------------------------------------
// Toolbar commands

void Pre_Area::deleteCase() {
  const std::optional<int> chosen = askWithdrawal();
  if (!chosen) return;
  // Pending delineations have type 10 and completed ones 1010, so a limit of 1000 separates them.
  const bool completed = projectType() > 1000;
  // Only a completed case brings this second question; for a pending one the test stops at the
  // first operand.
  if (completed && !ui::askYesNo(this,
                                 u'[' + list()->item(*chosen)->text() +
                                     QStringLiteral("]为已划定矿区，\r\n    撤单操作是非法的！还要继续吗？"),
                                 QStringLiteral("提示"), ui::MsgAnswer::Yes, ui::MsgIcon::Warning))
    return;
  const QString table = PreAreaRecord::table();
  const qint32 serial = qint32(currentSerial().value());
  // A completed delineation leaves with its figure, in one unit of work.
  const WithdrawOutcome outcome =
      completed ? withdrawWithFigures(shell().mainConn(), table, {table}, serial, {}, shell().mapContext())
                : withdrawCase(shell().mainConn(), table, serial);
  // Either failure returns before the list is loaded again, so the case stays on the screen and no
  // deletion is logged.
  if (!outcome.error.ok) {
    reportDbError(outcome.error);
    return;
  }
  if (!outcome.mapFailure.isEmpty()) {
    ui::critical(this, outcome.mapFailure);
    return;
  }
  if (outcome.removed) {
    // The edits belong to a row that is gone, so the mark is dropped before the list is loaded
    // again.
    setModified(false);
    const QString tail =
        isPending() ? QStringLiteral("划定矿区申请被撤单!") : QStringLiteral("划定矿区库项目被非法删除!");
    // The name is taken from the box while it still shows the removed case, before the reload
    // below.
    const QString line =
        QStringLiteral("【") + forms::boxText(mControls.p1DATA[preareabox::kZoneName]) + QStringLiteral("】") + tail;
    const TextFile::Result logged = files::OperationLog(files::OperationLog::defaultPath()).WriteLog(line);
    // The case is already removed at this point, so a log that cannot be written brings a warning
    // and does not stop the rest.
    if (!logged.ok()) ui::warning(this, logged.message, QStringLiteral("提示"));
  }
  // Runs even when no row was removed, so that the list shows what the table now holds.
  Load_List(columnChooser()->currentText(), isPending());
  reselectAfterRemoval(*chosen);
}

void Pre_Area::showOnMap() {
  mapOrCheckCommand(false, mControls.Grid_Graph1->ZB_String());
}

void Pre_Area::checkArea() {
  mapOrCheckCommand(true, mControls.Grid_Graph1->ZB_String());
}

void Pre_Area::printCase() {
  // The letter's values come from the boxes while the other documents read the stored row. Unsaved
  // edits would let the two disagree, so they are refused.
  if (isModified()) {
    ui::information(this, QStringLiteral("请保存当前编辑内容后再打印!"), QStringLiteral("信息提示"));
    return;
  }
  openPrintChoice(false);
}

void Pre_Area::openPrintChoice(bool approvalSheet) {
  const auto sp = [this](int i) { return forms::boxText(mControls.SPdata[size_t(i)]); };
  // A copy of the current project is changed and set back in the shell before the print service is
  // called; the service receives the same copy.
  coords::CurrentProject project = shell().currentProject();
  project.table = PreAreaRecord::table();
  project.printSqxh = currentSerial();
  shell().setCurrentProject(project);
  // The parts are joined as typed, without padding: 2024, 3 and 5 give "2024-3-5".
  const QString issueDate =
      sp(preareabox::kIssueYear) + u'-' + sp(preareabox::kIssueMonth) + u'-' + sp(preareabox::kIssueDay);
  shell().regState().print.issueDate = issueDate;
  const ZoneLetterData letter = set_data(PreAreaTexts::of(mControls), mControls.Grid_Graph1->ZB_String());
  // The ten letter values travel as a plain list, so their order in ZoneLetterData is part of the
  // agreement with the service.
  if (const auto& printZone = shell().services().printZone)
    printZone(this, project, issueDate, approvalSheet, QStringList(letter.begin(), letter.end()));
}

bool Pre_Area::commandAvailable(const QString& key) const {
  if (regcommands::fromKey(key) == forms::RegCommand::Print) return bool(shell().services().printZone);
  return forms::RegScreen::commandAvailable(key);
}

// ---------------------------------------------------------------------------------------------------
// The approval page's buttons

void Pre_Area::Command1_Click(int index) {
  if (isModified()) {
    ui::information(this, QStringLiteral("请保存当前编辑内容后再操作!"), QStringLiteral("信息提示"));
    return;
  }
  // Besides having no open edits, printing requires a stored case, and it opens the dialog with
  // the responsibility sheet already chosen.
  if (index == 0 && printsStoredCase(QStringLiteral("请保存当前编辑内容后再操作!"))) openPrintChoice(true);
  if (index == 2) completeCase();
}

void Pre_Area::completeCase() {
  forms::CoordGrid& grid = *mControls.Grid_Graph1;
  grid.Check_ZB(0);
  // The coordinates are tested first, and a failure opens the area page so that the clerk sees the
  // grid to correct.
  if (!grid.CheckZB()) {
    selectTab(kPreAreaTabKeys[kPreAreaRange]);
    grid.COORCOM();
    return;
  }
  // The second check runs only when the first has passed, so the clerk gets the faults of one
  // check at a time.
  if (!Check01() || !Check02()) return;
  ServiceSpatialChecks checks(shell().services());
  CompletionRun run{shell().mainConn(), shell().mapContext(), checks, files::OperationLog::defaultPath(),
                    caseScreenAsk(this, shell().services())};
  if (listIndex() < 0) return;
  mRecord->setProjectType(projectType());
  // The draft is passed on to the completion and read again afterwards: its acceptance date and
  // project type are carried back into the screen below.
  casestore::CaseDraft draft = mRecord->Put_Rec();
  const forms::CompletionOutcome done = completeDelineation(run, draft, qint32(currentSerial().value()),
                                                            forms::boxText(mControls.p1DATA[preareabox::kZoneName]));
  // The box is written only when its text differs, as setting it would otherwise report a change
  // for nothing.
  if (draft.hasAcceptance() && forms::boxText(mControls.SPdata[preareabox::kAcceptanceDate]) != draft.acceptanceText())
    forms::setBoxText(mControls.SPdata[preareabox::kAcceptanceDate], draft.acceptanceText());
  // Serial, date and type are taken over before the status is tested, so the screen also follows
  // the draft when the completion stopped part way.
  if (done.serial >= 1) setCurrentSerial(db::CaseSerial(done.serial));
  const qint16 type = draft.projectType().value_or(projectType());
  setProjectType(type);
  mRecord->setProjectType(type);
  if (done.status != forms::CompletionStatus::Completed) return;
  // Drops any modified mark raised by writing the acceptance date above, before the list is loaded
  // again.
  setModified(false);
  Load_List(columnChooser()->currentText(), isPending());
  selectTab(kPreAreaTabKeys[kPreAreaFirst]);
}

}  // namespace registration
