/*
 * Puts the new-registration case behind the screen's boxes: a database row goes through mRecord
 * into the boxes, and the boxes come back as a CaseDraft for saving, licensing or completion. The
 * screen and mRecord each hold a project type, so it is copied across whenever a row is shown or a
 * draft is taken. Checks read texts taken from the boxes and give a CheckOutcome, which
 * showOutcome turns into the message and the tab and box to select. The commands work on the
 * screen's current serial and set it again when a file or a completion yields a case.
 */
#include "veltrane/registration/register/RegisterRecord.h"
#include "common/core/db/SchemaNames.h"
#include "veltrane/registration/caselogic/ApplicationFields.h"
#include "veltrane/registration/casescreen/CheckPresenter.h"
#include "veltrane/registration/casescreen/RecordBoxes.h"

#include "common/core/cases/RecordStore.h"
#include "common/core/coords/ProjectCood.h"
#include "common/core/coords/grid/GridCheck.h"
#include "common/core/db/Connection.h"
#include "common/core/helpers/OperationLog.h"
#include "common/core/helpers/TextHelpers.h"
#include "common/core/runtime/VbDates.h"
#include "common/core/ui/MessageService.h"
#include "forms/frame/BoxAccess.h"
#include "forms/frame/CoordGrid.h"
#include "forms/frame/LeaveCheck.h"
#include "forms/frame/RegScreen.h"
#include "forms/frame/RegShell.h"
#include "forms/pickers/MineralEntry.h"
#include "veltrane/registration/caselogic/Completion.h"
#include "veltrane/registration/caselogic/ReviewPage.h"
#include "veltrane/registration/caselogic/SubmitReader.h"
#include "veltrane/registration/casescreen/CompletionServices.h"
#include "veltrane/registration/casescreen/LicenceFlow.h"
#include "veltrane/registration/register/RegisterPages.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace registration {

namespace {

const QString& kRegisterRecordTable = schema::kRegisterTable;
// Tab numbers index this array from 1: entry 1 is First and entry 3 is Area_Range. completeCase
// picks its tabs by these numbers, so reordering the entries changes which page it opens.
const QString kRegisterTabKeys[5] = {
    {}, QStringLiteral("First"), QStringLiteral("Second"), QStringLiteral("Area_Range"), QStringLiteral("Approval")};

}  // namespace

// Members are initialised in declaration order, and context() already reads mScreen while mRecord
// is being built. mScreen must therefore stay declared before mRecord.
RegisterRecord::RegisterRecord(forms::RegScreen& screen, RegisterControls& controls, std::function<void(int)> print)
    : mScreen(screen),
      mControls(controls),
      mPrint(std::move(print)),
      mRecord(controls, context()),
      mApproval(screen, controls.SPdata) {}

// Hands out pointers to the shell's connection and mineral cache, not copies, so the shell has to
// outlive whatever keeps the context.
RecordContext RegisterRecord::context() const {
  forms::RegShell& shell = mScreen.shell();
  return {&shell.mainConn(), shell.dbVersion(), shell.dbUpgraded(), &shell.mineralCache()};
}

// ---------------------------------------------------------------------------------------------------
// The record

casestore::CaseDraft RegisterRecord::Put_Rec() {
  // The screen's type is the current one; without this copy the draft would carry the type mRecord
  // last held.
  mRecord.setProjectType(mScreen.projectType());
  return mRecord.Put_Rec();
}

// The reverse of Put_Rec: the row must be in mRecord before its project type can be read back for
// the screen.
void RegisterRecord::Show_Rec(const db::Record& row) {
  mRecord.Show_Rec(row);
  mScreen.setProjectType(mRecord.projectType());
}

void RegisterRecord::Clear_Text() {
  mRecord.Clear_Text();
  // Units of a case shown before must not stay on a new one.
  mControls.scaleUnit->setText(kDesignScaleUnit);
  mControls.reserveUnit->setText(kReservesUnit);
  mControls.reviewScaleUnit->setText(kDesignScaleUnit);
  // Only the screen gets the pending type here; mRecord takes it over at the next Put_Rec.
  mScreen.setProjectType(mScreen.config().pendingType);
}

void RegisterRecord::fillReviewCopies() {
  mRecord.fillReviewCopies();
}

void RegisterRecord::fillPrintTexts() {
  forms::RegShell& shell = mScreen.shell();
  forms::RegState& state = shell.regState();
  // Works on a copy that is set back whole, so the project's other fields keep their values; the
  // print state below is a reference and is changed in place.
  coords::CurrentProject project = shell.currentProject();
  project.printSqxh = mScreen.currentSerial();
  project.table = kRegisterRecordTable;
  shell.setCurrentProject(project);
  state.newXkzh = mControls.sp(approvalbox::kLicenceNo);
  state.print = reviewpage::printTexts(newreg::textsOf(mControls), shell.useFeeRate());
}

bool RegisterRecord::showOutcome(const CheckOutcome& outcome) {
  // The widgets a failed check can point at: tab keys, the two box arrays, the mineral box and the
  // coordinate grid.
  const CheckTargets targets{kRegisterTabKeys, mControls.p1DATA, mControls.SPdata, mControls.mineral->box(),
                             mControls.Grid_Graph1.get()};
  return presentOutcome(mScreen, outcome, targets);
}

bool RegisterRecord::Check01() {
  // The name lookup runs before the value checks because it can fail with a database error, which
  // is shown as such and stops the save. The check's callback then ignores its argument and
  // returns the answer already fetched.
  const auto taken = appchecks::KSMC_Exist(mScreen.shell().mainConn(), mControls.p1(appbox::kMineName),
                                           qint32(mScreen.currentSerial().value()));
  if (!taken.ok()) {
    ui::show(&mScreen, casestore::driverErrorMessage(taken.error()));
    return false;
  }
  return showOutcome(appchecks::Check01(newreg::textsOf(mControls), [&taken](const QString&) { return *taken; }));
}

bool RegisterRecord::Check02() {
  return showOutcome(appchecks::Check02(newreg::textsOf(mControls)));
}

bool RegisterRecord::qianfa_OK() {
  return showOutcome(appchecks::qianfa_OK(newreg::textsOf(mControls)));
}

void RegisterRecord::showAcceptance(const casestore::CaseDraft& draft) {
  // The box is written only when the draft has a date that differs from the text shown, so an
  // unchanged box is left alone.
  if (draft.hasAcceptance() && mControls.sp(approvalbox::kAcceptanceDate) != draft.acceptanceText())
    forms::setBoxText(mControls.SPdata[approvalbox::kAcceptanceDate], draft.acceptanceText());
}

// ---------------------------------------------------------------------------------------------------
// The review page's input rules

// ---------------------------------------------------------------------------------------------------
// The submission file

bool RegisterRecord::Readfile(const QString& path) {
  forms::RegShell& shell = mScreen.shell();
  db::Connection& conn = shell.mainConn();
  const SubmitContext context{shell.useFeeRate(),
                              [&conn](const QString& name) { return appchecks::KSMC_Exist(conn, name, -1); },
                              QDate::currentDate(), ui::askOver(&mScreen)};
  // Override cursors stack in Qt, so this one needs its own restore. The restore stands before the
  // status test, otherwise the early return would leave the wait cursor on.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The namespace must be written out: inside this class a plain Readfile finds the member
  // function and hides the free one.
  const forms::SubmitOutcome read = registration::Readfile(conn, path, context);
  QApplication::restoreOverrideCursor();
  if (read.status != forms::SubmitStatus::Added) return false;
  mScreen.setProjectType(mScreen.config().pendingType);
  mScreen.setCurrentSerial(db::CaseSerial(read.serial));
  mScreen.Load_List(mScreen.columnChooser()->currentText(), mScreen.isPending());
  return true;
}

// ---------------------------------------------------------------------------------------------------
// The review page's commands and "计 算"

void RegisterRecord::Command1_Click(int index) {
  // Printing is refused while edits are unsaved. Commands 1 and 3 are let through because they
  // build a draft from the boxes themselves.
  if ((index == 0 || index == 2) && mScreen.isModified()) {
    ui::show(&mScreen,
             {QStringLiteral("请保存当前编辑内容后再操作!"), QStringLiteral("信息提示"), ui::MsgIcon::Information});
    return;
  }
  fillPrintTexts();
  switch (index) {
    case 0:
    case 2:
      mPrint(index);
      break;
    case 1:
      allocateLicence();
      break;
    case 3:
      completeCase();
      break;
  }
}

void RegisterRecord::allocateLicence() {
  // A failed sign-off check ends here, before anything is saved or a number is allocated.
  if (!qianfa_OK()) return;
  // The application is saved without its value checks before the number is stored with it.
  licenceflow::allocate(mScreen,
                        {kRegisterRecordTable, mControls.SPdata[approvalbox::kLicenceNo], [this](qint32& serial) {
                           // The draft is taken inside the callback, so it holds the boxes as they
                           // stand when the save is asked for.
                           casestore::CaseDraft draft = Put_Rec();
                           return forms::RegScreen::takeOutcome(mScreen.storeDraft(serial, draft), serial,
                                                                mControls.SPdata[approvalbox::kAcceptanceDate]);
                         }});
}

// Completes the case in fixed steps: coordinates, then the save checks, then the required fields,
// and only then the draft and the completion run. Each failed step returns before the next, so the
// user deals with one problem at a time.
void RegisterRecord::completeCase() {
  forms::CoordGrid& grid = *mControls.Grid_Graph1;
  grid.Check_ZB(0);
  if (!grid.CheckZB()) {
    mScreen.selectTab(kRegisterTabKeys[3]);
    grid.COORCOM();
    return;
  }
  // Check02 is skipped when Check01 fails, so two messages never follow each other.
  if (!Check01() || !Check02()) return;
  forms::RegShell& shell = mScreen.shell();
  ServiceSpatialChecks checks(shell.services());
  CompletionRun run{shell.mainConn(), shell.mapContext(), checks, files::OperationLog::defaultPath(),
                    caseScreenAsk(&mScreen, shell.services())};
  casestore::CaseDraft draft = Put_Rec();
  const forms::CompletionOutcome done =
      completeNewRegistration(run, draft, qint32(mScreen.currentSerial().value()),
                              mControls.sp(approvalbox::kLicenceNo), mControls.p1(appbox::kMineName));
  // Stands before the status test, so an acceptance date in the draft reaches the box even when
  // the completion did not go through.
  showAcceptance(draft);
  if (done.status != forms::CompletionStatus::Completed) return;
  // The draft's project type wins if it has one; otherwise mRecord keeps its own. The screen is
  // then set from mRecord, so both agree.
  mRecord.setProjectType(draft.projectType().value_or(mRecord.projectType()));
  mScreen.setProjectType(mRecord.projectType());
  mScreen.setCurrentSerial(db::CaseSerial(done.serial));
  // Comes after the date and type are written, so those writes cannot leave the completed case
  // marked as edited.
  mScreen.setModified(false);
  mScreen.Load_List(mScreen.columnChooser()->currentText(), mScreen.isPending());
  mScreen.selectTab(kRegisterTabKeys[1]);
}

void RegisterRecord::CALCOM_Click() {
  // The four boxes are passed by position as upper depth, lower depth, area and fee; swapping two
  // would still compile.
  recordboxes::calculateArea(*mControls.Grid_Graph1, mScreen.shell().useFeeRate(), ui::askOver(&mScreen),
                             {mControls.p1DATA[appbox::kUpperDepth], mControls.p1DATA[appbox::kLowerDepth],
                              mControls.p1DATA[appbox::kArea], mControls.p1DATA[appbox::kUseFee]});
}

}  // namespace registration
