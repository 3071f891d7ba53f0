#include "veltrane/registration/register/RegisterRecord.h"
#include "common/core/db/SchemaNames.h"

#include "common/core/coords/grid/GridCheck.h"
#include "common/core/db/Connection.h"
#include "common/core/helpers/OperationLog.h"
#include "common/core/helpers/TextHelpers.h"
#include "common/core/runtime/VbDates.h"
#include "common/core/ui/MessageService.h"
#include "forms/frame/BoxAccess.h"
#include "forms/frame/CoordGrid.h"
#include "forms/frame/LeaveCheck.h"
#include "forms/frame/RegShell.h"
#include "forms/pickers/MineralEntry.h"
#include "veltrane/registration/licence/xkz_no.h"
#include "veltrane/registration/newreg/ApplicationStore.h"
#include "veltrane/registration/newreg/Completion.h"
#include "veltrane/registration/newreg/ReviewPage.h"
#include "veltrane/registration/newreg/SpatialChecks.h"
#include "veltrane/registration/newreg/SubmitReader.h"
#include "veltrane/registration/register/Register.h"
#include "veltrane/registration/register/RegisterPages.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QString& kTable = schema::kRegisterTable;
const QString kTabKeys[5] = {
    {}, QStringLiteral("First"), QStringLiteral("Second"), QStringLiteral("Area_Range"), QStringLiteral("Approval")};

// The district and overlap checks of the completion, as the spatial checks provide them; a check
// they do not provide yet passes.
class ServiceSpatialChecks : public SpatialChecks {
 public:
  explicit ServiceSpatialChecks(const RegServices& services) : mServices(services) {}
  void checkDistrict(QWidget* parent, const QString& table, qint32 sqxh) override {
    if (mServices.checkDistrict) mServices.checkDistrict(parent, table, sqxh, 0);
  }
  bool checkOverlap(QWidget* parent, const QString& table, qint32 sqxh) override {
    return !mServices.checkOverlap || mServices.checkOverlap(parent, table, sqxh);
  }

 private:
  const RegServices& mServices;
};

}  // namespace

RegisterRecord::RegisterRecord(Register& screen, RegisterControls& controls)
    : mScreen(screen), mControls(controls), mRecord(screen.boxes(), context()) {
  watchReviewBoxes();
}

RecordContext RegisterRecord::context() const {
  RegShell& shell = mScreen.shell();
  return {&shell.mainConn(), shell.dbVersion(), shell.dbUpgraded(), &shell.mineralCache()};
}

// ---------------------------------------------------------------------------------------------------
// The record

QStringList RegisterRecord::Put_Rec(db::Record& row) {
  mRecord.setContext(context());
  mRecord.setProjectType(mScreen.projectType());
  return mRecord.Put_Rec(row);
}

void RegisterRecord::Show_Rec(const db::Record& row) {
  mRecord.setContext(context());
  mRecord.Show_Rec(row);
  mScreen.setProjectType(mRecord.projectType());
}

void RegisterRecord::Clear_Text() {
  mRecord.Clear_Text();
  // Units of a case shown before must not stay on a new one.
  mControls.Label1_22->setText(kDesignScaleUnit);
  mControls.Label1_12->setText(kReservesUnit);
  mControls.Label2_40->setText(kDesignScaleUnit);
  mScreen.setProjectType(mScreen.config().pendingType);
}

void RegisterRecord::fillReviewCopies() {
  mRecord.fillReviewCopies();
}

QWidget* RegisterRecord::boxOf(const BoxRef& box) const {
  switch (box.kind) {
    case BoxRef::P1:
      return mControls.p1DATA[size_t(box.index)];
    case BoxRef::SP:
      return mControls.SPdata[size_t(box.index)];
    case BoxRef::Mineral:
      return mControls.mineral->box();
  }
  return nullptr;
}

void RegisterRecord::showFailure(const CheckFailure& failure) {
  ui::show(&mScreen, failure.message);
  if (failure.tab > 0) mScreen.selectTab(kTabKeys[failure.tab]);
  if (failure.coorcom) mControls.Grid_Graph1->COORCOM();
  if (failure.focus)
    if (QWidget* box = boxOf(*failure.focus)) box->setFocus();
}

bool RegisterRecord::showOutcome(const CheckOutcome& outcome) {
  if (outcome.failure) {
    showFailure(*outcome.failure);
    return false;
  }
  for (const ui::Message& warning : outcome.warnings) ui::show(&mScreen, warning);
  return true;
}

bool RegisterRecord::Check01() {
  db::DbResult result;
  const bool taken =
      appchecks::KSMC_Exist(mScreen.shell().mainConn(), mControls.p1(4), mScreen.currentSerial(), &result);
  if (!result) {
    ui::show(&mScreen, SaveOutcome{SaveStatus::Failed, 0, {}, result}.message());
    return false;
  }
  return showOutcome(
      appchecks::Check01(ApplicationTexts::of(mScreen.boxes()), [taken](const QString&) { return taken; }));
}

bool RegisterRecord::Check02() {
  return showOutcome(appchecks::Check02(ApplicationTexts::of(mScreen.boxes())));
}

bool RegisterRecord::qianfa_OK() {
  return showOutcome(appchecks::qianfa_OK(ApplicationTexts::of(mScreen.boxes())));
}

bool RegisterRecord::Save_Data(qint32& serial) {
  mRecord.setContext(context());
  mRecord.setProjectType(mScreen.projectType());
  const SaveOutcome saved = ::Save_Data(mScreen.shell().mainConn(), serial, mRecord);
  if (!saved.ok()) {
    ui::show(&mScreen, saved.message());
    return false;
  }
  serial = saved.serial;
  return true;
}

// ---------------------------------------------------------------------------------------------------
// The review page's input rules

bool RegisterRecord::SPdata_Change(int index) {
  const auto sp = [this](int i) { return mControls.sp(i); };
  switch (index) {
    case 17:
      if (!TrimBlanks(sp(18)).isEmpty()) SPdata_Change(18);  // the period follows the new start
      return true;
    case 18:
      if (mSkipEndDate) {
        mSkipEndDate = false;
        return false;
      }
      if (!sp(17).isEmpty()) {
        if (!vb::isDate(sp(18))) return false;  // still being typed
        if (const std::optional<QString> period = appchecks::periodForEnd(sp(17), sp(18), sp(22))) {
          mSkipPeriod = true;
          setBoxText(mControls.SPdata[22], *period);
        }
      }
      return true;
    case 22:
      if (mSkipPeriod) {
        mSkipPeriod = false;
        return false;
      }
      if (!sp(17).isEmpty()) {
        if (const std::optional<QString> end = appchecks::endForPeriod(sp(17), sp(22), sp(18))) {
          mSkipEndDate = true;
          setBoxText(mControls.SPdata[18], *end);
        }
      }
      return true;
    default:
      return true;
  }
}

void RegisterRecord::watchReviewBoxes() {
  LeaveCheck* checks = mScreen.leaveChecks();
  checks->watch(mControls.SPdata[6], [this](QWidget* box) {
    const std::optional<ui::Message> fault = appchecks::validateAcceptDate(boxText(box));
    if (fault) ui::show(&mScreen, *fault);
    return !fault;
  });
  for (int i : {8, 9, 10}) {
    checks->watch(mControls.SPdata[size_t(i)], [this](QWidget* box) { return leaveIssueDate(box); });
    mControls.SPdata[size_t(i)]->installEventFilter(this);
  }
  checks->watch(mControls.SPdata[22], [this](QWidget* box) {
    const QList<ui::Message> faults = appchecks::validatePeriod(boxText(box));
    for (const ui::Message& fault : faults) ui::show(&mScreen, fault);
    return faults.isEmpty();
  });
}

bool RegisterRecord::leaveIssueDate(QWidget*) {
  const appchecks::IssueDateEffect effect = appchecks::validateIssueDate(
      mControls.sp(8), mControls.sp(9), mControls.sp(10), mControls.sp(17), mControls.sp(18), mControls.sp(22));
  for (const ui::Message& message : effect.messages) ui::show(&mScreen, message);
  if (effect.validityStart) setBoxText(mControls.SPdata[17], *effect.validityStart);
  if (effect.validityEnd) setBoxText(mControls.SPdata[18], *effect.validityEnd);
  if (effect.focus) boxOf(*effect.focus)->setFocus();
  return !effect.stays;
}

bool RegisterRecord::eventFilter(QObject* watched, QEvent* event) {
  // A key in an issue-date box before the acceptance date and the validity are given.
  if (event->type() != QEvent::KeyPress || mScreen.isBrowse()) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  if (key->key() == Qt::Key_Shift || key->key() == Qt::Key_Control || key->key() == Qt::Key_Alt) return false;
  const std::optional<appchecks::KeyGuard> guard = appchecks::issueDateKeyGuard(mControls.sp(6), mControls.sp(22));
  if (!guard) return false;
  ui::show(&mScreen, guard->message);
  setBoxText(qobject_cast<QWidget*>(watched), QString());
  boxOf(guard->focus)->setFocus();
  return true;
}

// ---------------------------------------------------------------------------------------------------
// The submission file

bool RegisterRecord::Readfile(const QString& path) {
  RegShell& shell = mScreen.shell();
  db::Connection& conn = shell.mainConn();
  const SubmitContext context{shell.useFeeRate(),
                              [&conn](const QString& name) { return appchecks::KSMC_Exist(conn, name, -1); },
                              QDate::currentDate(), &mScreen};
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const SubmitOutcome read = ::Readfile(conn, path, context);
  QApplication::restoreOverrideCursor();
  if (read.status != SubmitStatus::Added) return false;
  mScreen.setProjectType(mScreen.config().pendingType);
  mScreen.setCurrentSerial(read.serial);
  mScreen.Load_List(mScreen.columnChooser()->currentText(), mScreen.isPending());
  return true;
}

// ---------------------------------------------------------------------------------------------------
// The review page's commands and "计 算"

void RegisterRecord::Command1_Click(int index) {
  if ((index == 0 || index == 2) && mScreen.isModified()) {
    ui::show(&mScreen,
             {QStringLiteral("请保存当前编辑内容后再操作!"), QStringLiteral("信息提示"), ui::MsgIcon::Information});
    return;
  }
  mScreen.fillPrintTexts();
  switch (index) {
    case 0:
    case 2:
      if (const auto& printCase = mScreen.shell().services().printCase)
        printCase(&mScreen, index == 0 ? PrintPage::ApprovalTable : PrintPage::Licence,
                  mScreen.shell().currentProject());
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
  if (!qianfa_OK()) return;
  RegShell& shell = mScreen.shell();
  RegState& state = shell.regState();
  shell.setQueryTable(kTable);
  state.newXkzh = mControls.sp(7);
  xkz_no dialog(shell.mainConn(), {shell.unitCode(), state.print.issueDate, kTable, state.newXkzh}, &mScreen);
  dialog.exec();
  state.newXkzh = dialog.number();
  if (state.newXkzh.isEmpty()) return;  // cancelled: nothing stored

  // The application is saved without its value checks, then the number stored with it; the box shows
  // the number only once it is stored.
  qint32 serial = mScreen.currentSerial();
  if (!Save_Data(serial)) return;
  mScreen.setCurrentSerial(serial);
  const LicenceWriteOutcome written = Save_XKZ(shell.mainConn(), serial, state.newXkzh);
  if (!written.ok()) {
    ui::show(&mScreen, written.message());
    state.newXkzh = mControls.sp(7);
  } else {
    setBoxText(mControls.SPdata[7], state.newXkzh);
  }
  mScreen.setModified(false);
  mScreen.Load_List(mScreen.columnChooser()->currentText(), mScreen.isPending());
}

void RegisterRecord::completeCase() {
  CoordGrid& grid = *mControls.Grid_Graph1;
  grid.Check_ZB(0);
  if (!grid.CheckZB()) {
    mScreen.selectTab(kTabKeys[3]);
    grid.COORCOM();
    return;
  }
  if (!Check01() || !Check02()) return;
  RegShell& shell = mScreen.shell();
  const auto& confirm = shell.services().confirmFinish;
  ServiceSpatialChecks checks(shell.services());
  CompletionRun run{shell.mainConn(), shell.mapContext(),
                    checks,           OperationLog::defaultPath(),
                    &mScreen,         [&] { return !confirm || confirm(&mScreen); }};
  mRecord.setContext(context());
  mRecord.setProjectType(mScreen.projectType());
  const CompletionOutcome done =
      completeNewRegistration(run, mRecord, mScreen.currentSerial(), mControls.sp(7), mControls.p1(4));
  if (done.status != CompletionStatus::Completed) return;
  mScreen.setProjectType(mRecord.projectType());
  mScreen.setCurrentSerial(done.serial);
  mScreen.setModified(false);
  mScreen.Load_List(mScreen.columnChooser()->currentText(), mScreen.isPending());
  mScreen.selectTab(kTabKeys[1]);
}

void RegisterRecord::CALCOM_Click() {
  // Rows the grid itself refuses give no area: its message is shown instead.
  CoordGrid& grid = *mControls.Grid_Graph1;
  grid.Check_ZB(coords::grid::NoElevationRules);
  if (!grid.CheckZB()) return;
  const reviewpage::AreaFigures figures =
      reviewpage::computeAreaFigures(mControls.Grid_Graph1->ZB_String(), mScreen.shell().useFeeRate(), &mScreen);
  setBoxText(mControls.p1DATA[25], figures.area);
  setBoxText(mControls.p1DATA[26], figures.fee);
  if (figures.upper) setBoxText(mControls.p1DATA[23], *figures.upper);
  if (figures.lower) setBoxText(mControls.p1DATA[24], *figures.lower);
}
