/*
 * Runs the planning-area screen: it builds the page, checks and saves the area, imports it from a
 * file, deletes it and projects it onto the base map. PertectRecord moves the data between the
 * boxes and the row, while areapage and the grid look after the coordinates. Edits mark the screen
 * as modified, and toMap relies on that mark to save first, because the projection works from the
 * stored row. After an import, a save for the projection or a deletion the list is loaded again.
 */
#include "veltrane/registration/pertect/Pertect_Area.h"

#include "common/core/cases/RecordStore.h"
#include "common/core/coords/ProjectCood.h"
#include "common/core/coords/grid/GridCheck.h"
#include "common/core/db/Connection.h"
#include "common/core/db/SchemaNames.h"
#include "common/core/helpers/FieldHelpers.h"
#include "common/core/ui/MessageService.h"
#include "forms/coords/MapContext.h"
#include "forms/frame/AppList.h"
#include "forms/frame/BoxAccess.h"
#include "forms/frame/CoordGrid.h"
#include "forms/frame/PageBuilder.h"
#include "forms/frame/RegServices.h"
#include "forms/frame/RegShell.h"
#include "forms/pickers/DistrictPicker.h"
#include "veltrane/coords/ProjectMap.h"
#include "veltrane/registration/caselogic/ApplicationFields.h"
#include "veltrane/registration/caselogic/AreaCalculation.h"
#include "veltrane/registration/caselogic/Withdrawal.h"
#include "veltrane/registration/casescreen/CheckPresenter.h"
#include "veltrane/registration/pertect/PertectChecks.h"
#include "veltrane/registration/pertect/PertectFields.h"
#include "veltrane/registration/pertect/PertectSubmit.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

namespace registration {

namespace {

// The key of the single page stands at index 1, where pageShown looks for it; index 0 is left
// empty.
const QString kPertectTabKeys[2] = {{}, QStringLiteral("Area_Range")};
const QString kToMap = QStringLiteral("ToMap");

}  // namespace

PertectControls::PertectControls() = default;
PertectControls::~PertectControls() = default;

// Hands the coordinate controls to the areapage functions as one group, so build, connect, load
// and shown all work on the same set.
forms::AreaPageControls PertectControls::area() {
  return {Grid_Graph1, grid, ZFRAME2, CALCOM, GRPHCOM, AREACOM};
}

// Describes the screen to the base class. It is called while the base is being constructed, so it
// must not depend on any member of this class.
forms::RegScreenConfig Pertect_Area::configuration() {
  using regcommands::button;
  forms::RegScreenConfig c;
  c.table = PertectRecord::table();
  c.formFlag = forms::kPertectFlag;
  c.caption = QStringLiteral("规划区域");
  c.helpContext = 4110;
  c.windowSize = QSizeF(9000, 7000);
  c.listColumns = {QStringLiteral("区域名称")};
  c.pendingCondition = QStringLiteral("申请序号 is not null");  // every area, and the new-area entry
  c.hasSelectionMode = false;
  c.pendingStatus = QStringLiteral("规划区域");
  c.emptyStatus = QStringLiteral("规划矿区");
  c.pages = {{QStringLiteral("Area_Range"), QStringLiteral("规划区域"), 0, QSizeF(7200, 6400)}};
  c.pageOptions = {QSizeF(7200, 6400), 400, 200};
  c.afterPageSwitch = forms::AfterPageSwitch::Nothing;
  forms::RegToolButtonSpec save = button(forms::RegCommand::Save);
  save.toolTip = QStringLiteral("保存");
  forms::RegToolButtonSpec map = button(forms::RegCommand::Map);
  map.toolTip = QStringLiteral("转至图形操作");
  c.toolbar = {forms::RegToolButtonSpec::separator(),
               button(forms::RegCommand::ReadDisk),
               save,
               button(forms::RegCommand::Delete),
               map,
               {kToMap, QStringLiteral("到底图"), kToMap, QStringLiteral("投影当前图形到底图")},
               forms::RegToolButtonSpec::separator(),
               button(forms::RegCommand::Find),
               forms::RegToolButtonSpec::separator(),
               button(forms::RegCommand::Exit),
               button(forms::RegCommand::Help)};
  c.selectionDisabledKeys = {};
  return c;
}

// The order matters: boxes first, then the district picker that works on one of them, then the
// record that copies all the pointers, and the signal connections last.
Pertect_Area::Pertect_Area(forms::RegShell& shell, QWidget* parent) : forms::RegScreen(shell, configuration(), parent) {
  setObjectName(QStringLiteral("Pertect_Area"));
  PertectControls& c = mControls;
  QWidget* pageWidget = page(0);
  forms::PageBuilder b(pageWidget);
  // Only three boxes are built here. The district box follows beside its button, and the area box
  // comes from areapage::build.
  for (const int i : {pertectbox::kName, pertectbox::kKind, pertectbox::kApproval})
    c.p1DATA[size_t(i)] = b.field(pertectFields(), kPertectP1, i);
  // The button is placed relative to the district box. With the box at x 6200 and y 480 it starts
  // at 4950 and 450 and is 1200 wide, so it ends 50 units before the box.
  const QRectF district = pertectFields().find(kPertectP1, pertectbox::kDistrict)->rect;
  c.Command4 = b.button(QStringLiteral("所在政区>>"), district.x() - 1250, district.y() - 30, 1200, 360);
  c.p1DATA[pertectbox::kDistrict] = b.field(pertectFields(), kPertectP1, pertectbox::kDistrict);
  // An index of -1 stands for a box this screen does not have. The callback therefore stores a box
  // only for indexes from 0 up, which here is the area box.
  areapage::build(pageWidget, pertectFields(), {kPertectP1, -1, -1, pertectbox::kArea, -1},
                  pertectFields().find(kGridBox, 0)->rect, c.area(), [&c](int index, QWidget* box) {
                    if (index >= 0) c.p1DATA[size_t(index)] = box;
                  });
  c.TreeView1 = new forms::DistrictPicker(shell.mainConn(), qobject_cast<QLineEdit*>(c.p1DATA[pertectbox::kDistrict]),
                                          shell.unitCode(), pageWidget);
  // Created only now because the record copies the box pointers; a box built later would be
  // missing from it.
  mRecord = std::make_unique<PertectRecord>(c, shell.dbUpgraded());

  // Every edit counts: there is no browse mode.
  for (QWidget* box : c.p1DATA) forms::onBoxTextChange(box, this, [this] { markModified(); });
  c.TreeView1->setDoubleClickRule([] { return true; });
  // A district picked from the tree marks the screen as modified too, like typing into a box.
  connect(c.TreeView1, &forms::DistrictPicker::chosen, this, [this] { markModified(); });
  connect(c.Command4, &QPushButton::clicked, c.TreeView1, &forms::DistrictPicker::dropDownUnderBox);
  areapage::connect(
      this, c.area(), [this] { setModified(true); },
      [this] {
        // The rows are checked first, as on the other case screens.
        forms::CoordGrid& grid = *mControls.Grid_Graph1;
        // CheckZB gives the verdict on the rows, so Check_ZB has to be called before it. The same
        // pair appears in Check01 and toMap.
        grid.Check_ZB(coords::grid::NoElevationRules);
        const bool accepted = grid.CheckZB();
        // Rejected rows are passed on as an empty string with accepted set to false. If no text
        // comes back, the area box keeps its content.
        if (const std::optional<QString> area = areacalculation::planningAreaText(
                {accepted, accepted ? grid.ZB_String() : QString()}, ui::askOver(this)))
          forms::setBoxText(mControls.p1DATA[pertectbox::kArea], *area);
      });
}

Pertect_Area::~Pertect_Area() = default;

// Returns the first such screen among the subwindows, or nullptr if there is none or no MDI area
// is given.
Pertect_Area* findPertectArea(const QMdiArea* area) {
  if (!area) return nullptr;
  for (QMdiSubWindow* sub : area->subWindowList())
    if (auto* screen = qobject_cast<Pertect_Area*>(sub->widget())) return screen;
  return nullptr;
}

void Pertect_Area::loadScreen(bool selection) {
  Q_UNUSED(selection);
  areapage::load(mControls.area());
  mControls.TreeView1->init_tvw1();
}

// Reacts only to the key of the area page; other keys are ignored.
void Pertect_Area::pageShown(const QString& key) {
  if (key == kPertectTabKeys[1]) areapage::shown(mControls.area());
}

void Pertect_Area::newApplicationChosen() {
  mControls.Grid_Graph1->COORCOM();
}

QString Pertect_Area::statusName() const {
  return forms::boxText(mControls.p1DATA[pertectbox::kName]);
}

void Pertect_Area::Show_Rec(const db::Record& row) {
  mRecord->Show_Rec(row);
}

void Pertect_Area::Clear_Text() {
  mRecord->Clear_Text();
}

// Checks the boxes before the grid and stops at the first failure, so the grid is not checked
// while a box is wrong.
bool Pertect_Area::Check01() {
  PertectTexts texts;
  // The texts are copied in box order, because the check addresses them by the same pertectbox
  // indexes.
  for (size_t i = 0; i < texts.p1.size(); ++i) texts.p1[i] = forms::boxText(mControls.p1DATA[i]);
  // Tells presentOutcome which page and which control a failure refers to.
  const CheckTargets targets{kPertectTabKeys, mControls.p1DATA, {}, nullptr, mControls.Grid_Graph1.get()};
  if (!presentOutcome(*this, pertectchecks::Check01(texts), targets)) return false;
  mControls.Grid_Graph1->Check_ZB(1);
  return mControls.Grid_Graph1->CheckZB();
}

// Does nothing while no list entry is selected. The serial is passed by reference, and toMap takes
// the serial of the saved area from it.
bool Pertect_Area::Save_Data(qint32& serial) {
  if (listIndex() < 0) return false;
  casestore::CaseDraft draft = mRecord->Put_Rec();
  return takeOutcome(storeDraft(serial, draft), serial);
}

// Returns true only if a row was added. On any other status the current area and the list stay as
// they were.
bool Pertect_Area::Readfile(const QString& path) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const forms::SubmitOutcome read = readPertectFile(shell().mainConn(), path, ui::askOver(this));
  QApplication::restoreOverrideCursor();
  if (read.status != forms::SubmitStatus::Added) return false;
  // The serial is set before the list is loaded, so the screen already refers to the imported area
  // at that moment.
  setCurrentSerial(db::CaseSerial(read.serial));
  Load_List(columnChooser()->currentText(), true);
  return true;
}

// The projection needs a map context with a library. toMap dereferences that context, so this
// condition must not be loosened without a test there.
bool Pertect_Area::commandAvailable(const QString& key) const {
  if (key == kToMap) {
    const forms::MapContext* map = shell().mapContext();
    return map && map->library;
  }
  return forms::RegScreen::commandAvailable(key);
}

void Pertect_Area::runOwnCommand(const QString& key) {
  if (key == kToMap) toMap();
}

// The area and its figure leave together, in one unit of work; no log line.
void Pertect_Area::deleteCase() {
  // No value means that the user did not confirm, and nothing is touched. Otherwise the value is
  // used below to choose the entry after the removal.
  const std::optional<int> chosen = askWithdrawal(QStringLiteral("项目"));
  if (!chosen) return;
  const QString table = PertectRecord::table();
  const WithdrawOutcome outcome = withdrawWithFigures(shell().mainConn(), table, {table},
                                                      qint32(currentSerial().value()), {}, shell().mapContext());
  if (!outcome.error.ok) {
    reportDbError(outcome.error);
    return;
  }
  // A failure on the map side is reported on its own and ends the command before the list is
  // reloaded.
  if (!outcome.mapFailure.isEmpty()) {
    ui::critical(this, outcome.mapFailure);
    return;
  }
  // The modified mark is cleared only if a row was really removed, as there is then nothing left
  // to save.
  if (outcome.removed) setModified(false);
  Load_List(columnChooser()->currentText(), true);
  reselectAfterRemoval(*chosen);
  // The list also holds the entry for a new area, so fewer than two entries means that no stored
  // area is left. The serial -1 then stands for no current area.
  if (list()->count() < 2) setCurrentSerial(db::CaseSerial(-1));
}

void Pertect_Area::showOnMap() {
  mapOrCheckCommand(false, mControls.Grid_Graph1->ZB_String());
}

// Projects the stored area onto the base map in fixed steps: check the grid, save pending edits,
// ask, check the stored coordinates, draw. Each step ends the command if it fails or is declined.
void Pertect_Area::toMap() {
  forms::CoordGrid& grid = *mControls.Grid_Graph1;
  grid.Check_ZB(1);
  if (!grid.CheckZB()) {
    // Bad coordinates lead to the same grid call that newApplicationChosen makes, and nothing is
    // saved or drawn.
    grid.COORCOM();
    return;
  }
  // The drawing call gets only the table and the serial, so unsaved edits have to reach the row
  // first.
  if (isModified()) {
    if (!Check01()) return;
    // Save_Data may change this copy, so it is written back as the current serial before the list
    // is loaded.
    qint32 serial = qint32(currentSerial().value());
    if (!Save_Data(serial)) return;
    setCurrentSerial(db::CaseSerial(serial));
    Load_List(columnChooser()->currentText(), true);
  }
  if (!ui::askYesNo(this, QStringLiteral("确认是否投影到底图图层？"), QString(), ui::MsgAnswer::Yes,
                    ui::MsgIcon::Information))
    return;
  // Read again here, because saving may have replaced the serial.
  const qint32 serial = qint32(currentSerial().value());
  const auto rows = shell().mainConn().query(
      QStringLiteral("select 区域坐标 from %1 where 申请序号=?").arg(schema::kPlanningAreaTable), {serial});
  const QString stored = rows.isEmpty() ? QString() : db::FieldText(rows.at(0), schema::kAreaCoords);
  if (!rows) {
    reportDbError(rows.error());
    return;
  }
  // A missing row gives an empty string and is refused here like a text of 29 characters; 30 is
  // the first accepted length. The answer to the message is not used.
  if (stored.size() < 30) {
    ui::askYesNo(this, QStringLiteral("图形坐标数据不完整！"), QStringLiteral("提示"), ui::MsgAnswer::Yes,
                 ui::MsgIcon::Information);
    return;
  }
  // The new figure is drawn before the old one goes, in one unit of work; a failure keeps the old.
  const casecoords::ProjectMapResult drawn =
      casecoords::Write_ProjectMap(*shell().mapContext(), PertectRecord::table(), serial, ui::askOver(this));
  // The success message appears only for the status Written; every other result ends the command
  // without it.
  if (drawn.status != casecoords::ProjectMapStatus::Written) return;
  ui::information(this, QStringLiteral("投影到底图图层操作完成！"), QStringLiteral("提示"));
}

}  // namespace registration
