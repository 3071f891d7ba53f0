#include "veltrane/registration/update/UpdateScreen.h"

#include "common/core/db/Connection.h"
#include "common/core/helpers/TextHelpers.h"
#include "common/core/runtime/VbDates.h"
#include "common/core/ui/MessageService.h"
#include "common/gui/helpers/GlossaryCombo.h"
#include "common/gui/ui/Twips.h"
#include "forms/frame/BoxAccess.h"
#include "forms/frame/CoordGrid.h"
#include "forms/frame/RegShell.h"
#include "forms/pickers/DistrictPicker.h"
#include "forms/pickers/MineralEntry.h"
#include "veltrane/registration/licence/ID_SELECT.h"
#include "veltrane/registration/newreg/ApplicationStore.h"
#include "veltrane/registration/register/OpenRegister.h"
#include "veltrane/registration/register/Register.h"
#include "veltrane/registration/update/ChangeChecks.h"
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
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>

namespace {

const QString kTabKeys[4] = {{}, QStringLiteral("First"), QStringLiteral("Area_Range"), QStringLiteral("Approval")};

RecordContext contextOf(RegShell& shell) {
  return {&shell.mainConn(), shell.dbVersion(), shell.dbUpgraded(), &shell.mineralCache()};
}

void onTextChange(QWidget* box, QObject* receiver, const std::function<void()>& handler) {
  if (auto* line = qobject_cast<QLineEdit*>(box)) QObject::connect(line, &QLineEdit::textChanged, receiver, handler);
  if (auto* multi = qobject_cast<QPlainTextEdit*>(box))
    QObject::connect(multi, &QPlainTextEdit::textChanged, receiver, handler);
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
  for (QWidget* box : c.bgDATA) onTextChange(box, this, [this] { pendingEdit(); });
  for (int i = 0; i < int(c.SPdata.size()); ++i)
    onTextChange(c.SPdata[size_t(i)], this, [this, i] {
      if (isTracking()) SPdata_Change(i);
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
  connect(c.Command4, &QPushButton::clicked, this, [this] {
    const QRect box = mControls.bgDATA[20]->geometry();
    const auto tw = [](int pixels) { return ui::pixelsToTwips(pixels); };
    mControls.TreeView1->dropDownAt(
        QRectF(tw(box.left()), tw(box.top()) + tw(box.height()), tw(box.width()) + 50, 2000));
  });

  CoordGrid& grid = *c.Grid_Graph1;
  grid.ZBChanged = [this] { pendingEdit(); };
  grid.EnableStatus = [this](bool hasRows) {
    mControls.CALCOM->setEnabled(hasRows);
    mControls.GRPHCOM->setEnabled(hasRows);
    mControls.AREACOM->setEnabled(!hasRows);
  };
}

// The validity start, end and period keep each other in step; each write raises the change of the
// box written, until both comparisons agree.
void UpdateScreen::SPdata_Change(int index) {
  const auto sp = [this](int i) { return boxText(mControls.SPdata[size_t(i)]); };
  switch (index) {
    case 17:
      if (!TrimBlanks(sp(18)).isEmpty()) SPdata_Change(18);
      break;
    case 18:
      if (!sp(17).isEmpty()) {
        const std::optional<QString> period = appchecks::periodForEnd(sp(17), sp(18), sp(22));
        if (!vb::isDate(sp(18))) return;  // no period: no edit either
        if (period) setBoxText(mControls.SPdata[22], *period);
      }
      break;
    case 22:
      if (!sp(17).isEmpty())
        if (const std::optional<QString> end = appchecks::endForPeriod(sp(17), sp(22), sp(18)))
          setBoxText(mControls.SPdata[18], *end);
      break;
    default:
      break;
  }
  pendingEdit();
}

// ---------------------------------------------------------------------------------------------------
// Opening, pages and modes

void UpdateScreen::loadScreen(bool selection) {
  Q_UNUSED(selection);
  UpdateControls& c = mControls;
  shell().regState().curOperation = QStringLiteral("变更");
  {
    const QSignalBlocker blocker(c.AREACOM);
    c.AREACOM->addItems({QStringLiteral("直角坐标"), QStringLiteral("经纬坐标")});
    c.AREACOM->setCurrentIndex(0);
  }
  c.Grid_Graph1->setZB_Type(0);
  c.CALCOM->setEnabled(false);
  c.GRPHCOM->setEnabled(false);
  c.AREACOM->setEnabled(true);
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
  c.Command1[1]->setEnabled(false);
  c.Command1[3]->setEnabled(false);
}

void UpdateScreen::pageShown(const QString& key) {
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
  if (!shell().registerMenuEnabled())
    if (Register* viewer = findRegister(shell().mdiArea())) viewer->closeScreen();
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

QWidget* UpdateScreen::boxOf(const BoxRef& box) const {
  switch (box.kind) {
    case BoxRef::P1:
      return mControls.bgDATA[size_t(box.index)];
    case BoxRef::SP:
      return mControls.SPdata[size_t(box.index)];
    case BoxRef::Mineral:
      return mControls.KCDM;
  }
  return nullptr;
}

bool UpdateScreen::Check01() {
  const bool found = Find_XKZ(TrimBlanks(boxText(mControls.bgDATA[5])), false);
  const CheckOutcome outcome = changechecks::Check01(ChangeTexts::of(mControls), found);
  if (outcome.failure) {
    const CheckFailure& failure = *outcome.failure;
    ui::show(this, failure.message);
    if (failure.tab > 0) selectTab(kTabKeys[failure.tab]);
    if (failure.coorcom) mControls.Grid_Graph1->COORCOM();
    if (failure.focus)
      if (QWidget* box = boxOf(*failure.focus)) box->setFocus();
    return false;
  }
  for (const ui::Message& warning : outcome.warnings) ui::show(this, warning);
  return true;
}

bool UpdateScreen::Save_Data(qint32& serial) {
  if (listIndex() < 0) return false;
  if (!Find_XKZ(TrimBlanks(boxText(mControls.bgDATA[5])), false)) {
    ui::show(this, changechecks::rightMissingMessage());
    return false;
  }
  if (serial < 1) acceptToday(mControls.SPdata[6]);
  mRecord->setProjectType(projectType());
  const SaveOutcome saved = saveCaseRow(shell().mainConn(), ChangeRecord::table(), serial,
                                        [this](db::Record& row) { return mRecord->Put_Rec(row); });
  if (!saved.ok()) {
    ui::show(this, saved.message());
    if (serial < 1) serial = -1;  // a failed insert leaves the entry a new application
    return false;
  }
  serial = saved.serial;
  return true;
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
    QString picked;
    ID_SELECT picker(
        shell().mainConn(), picked, shell().regState().curOperation,
        [this](QWidget* parent, int context) { shell().showHelp(parent, context); }, this);
    picker.exec();
    if (picked.isEmpty()) return;
    setBoxText(box, picked);
  }
  const QString number = boxText(box);
  if (!Find_XKZ(number, true)) {
    ui::show(this, {QStringLiteral("许可证号") + number + QStringLiteral("在登记库中不存在!"),
                    QStringLiteral("信息提示"), ui::MsgIcon::Information});
    return;
  }
  openViewer(TrimBlanks(boxText(box)).left(13));
  ui::show(this, feeReminder(boxText(box)));
}

// The registered right opens beside in the new-registration screen, read-only.
void UpdateScreen::openViewer(const QString& licence) {
  if (QPointer<Register> open = findRegister(shell().mdiArea())) {
    open->closeScreen();
    if (open && !open->isVisible()) QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (open) return;  // the open screen kept its edits
  }
  shell().setRegBrowse(true);
  shell().setRegisterMenuEnabled(false);
  shell().regState().querySelection = RecordSelection::byLicence(licence);
  showRegister(shell());
}
