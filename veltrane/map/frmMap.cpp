/*
 * Main map window: it shows the map library on a canvas and turns menu clicks, toolbar clicks and
 * mouse work into browsing, searches, buffers, measurements and checks. The constructor only
 * builds the widgets; load has to open the compound map before the canvas can show it. Menu items
 * and buttons sit in one name-to-action table, mItems, and their check marks double as the tool
 * state that the canvas handlers test. Searches go through DistrictSeek and are listed by
 * Disp_Result, while drag positions, the circle and the current entity pass between handlers in
 * mState and a few members.
 */
#include "veltrane/map/frmMap.h"

#include "common/core/db/DbErrorText.h"
#include "common/core/runtime/ProgramFolder.h"
#include "veltrane/map/frmMapfig.h"

#include "veltrane/map/Disp_Result.h"
#include "veltrane/map/DistrictSeek.h"
#include "veltrane/map/FocusView.h"
#include "veltrane/map/FrmKeyBoardQue.h"
#include "veltrane/map/HitFile.h"
#include "veltrane/map/InfoPopup.h"
#include "veltrane/map/MeasureText.h"
#include "veltrane/map/PointSeekRows.h"
#include "veltrane/map/QueryToolSwitch.h"
#include "veltrane/map/RemoteListing.h"
#include "veltrane/map/frmBuffWidth.h"
#include "veltrane/map/frmOrientate.h"
#include "veltrane/map/frmPointseekdataview.h"

#include "common/core/coords/PackedDegrees.h"
#include "common/core/db/Connection.h"
#include "common/core/db/SchemaNames.h"
#include "common/core/ui/MessageService.h"
#include "common/gui/ui/HelpWindow.h"
#include "common/gui/ui/ScreenPlace.h"
#include "forms/shell/LOADPROM.h"
#include "mapengine/EmptyLibrary.h"
#include "mapengine/MapLibrary.h"
#include "veltrane/coords/MapLayers.h"
#include "veltrane/coords/ProjectFigures.h"
#include "veltrane/session/AppState.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QSettings>
#include <QStatusBar>
#include <QToolBar>
#include <QToolTip>
#include <cmath>

namespace mapwindow {

using mapengine::EntityType;
using mapengine::MapLayer;
using mapengine::MapPoint;
using mapengine::OidList;

namespace {

const QString& kRights = schema::kRegisterTable;
const QString kCaseLayer = QStringLiteral("勘探申请");
const QString kBuffer = QStringLiteral("Buffer_Poly");
// Scratch layer shared by the length measurement and the traced buffer line, so starting one
// clears what the other left there.
const QString kMeasureLine = QStringLiteral("celiang");
const QString kMeasureArea = QStringLiteral("areaceliang");
const QString kRadiusCentre = QStringLiteral("小区块标记");

// The items Reset_ToolChecks unchecks.
const char* const kResetItems[] = {"mnu_AreaCal",
                                   "mnu_Length",
                                   "mnu_Distance",
                                   "mnu_Area",
                                   "mnu_Coord",
                                   "mnu_pselect",
                                   "mnu_ZoomIn",
                                   "mnu_ZoomOut",
                                   "mnu_Pane",
                                   "mnu_WholeMap",
                                   "mnu_Clear",
                                   "mnu_pointseek",
                                   "mnu_Rseek",
                                   "mnu_JiaoHuInputPoly",
                                   "mnu_ReadFileInputPoly",
                                   "mnu_Rangeseek",
                                   "mnu_LayerManager",
                                   "mnu_auto",
                                   "mnu_posi",
                                   "mnu_coll",
                                   "mnu_RomoteShapeTake"};
const char* const kQueryButtons[] = {"PointSeek", "RadiusSeek", "InputPolySeek", "DistSeek"};

// The case tables whose figure the window shows.
const QStringList& caseTables() {
  // Table names cannot be bound as SQL parameters, so showCurrentCase and pointQuery test a name
  // against this list before they join it into the query text. A new case table must be added here
  // or its cases are passed over.
  static const QStringList tables = {schema::kRegisterTable,  schema::kDelineationTable, schema::kPlanningAreaTable,
                                     schema::kExtensionTable, schema::kChangeTable,      schema::kCancellationTable,
                                     schema::kArchiveTable,   schema::kTransferTable};
  return tables;
}

mapengine::DrawingStyle trackStyle() {
  mapengine::DrawingStyle style;
  style.styleCode = 2;
  style.lineColour = Qt::red;
  style.lineWidth = 2;
  style.showFill = false;
  return style;
}

// Adds the box's own width and height on each side, which makes the frame three times as wide and
// high: x from 10 to 12 becomes 8 to 14. Only two opposite corners are given, so callers read the
// result through bounds().
mapengine::Figure widenedFrame(const mapengine::MapRect& box) {
  return mapengine::Figure::area(
      {{box.minX - box.width(), box.minY - box.height()}, {box.maxX + box.width(), box.maxY + box.height()}});
}

}  // namespace

// Builds the widgets and their connections only; no map is opened until load runs. The canvas is
// created first because connectCanvas needs it, and the menus come before the toolbar, whose
// buttons mostly forward to menu items.
frmMap::frmMap(session::AppState& state, QWidget* parent) : QMainWindow(parent, Qt::Window), mState(state) {
  setObjectName(QStringLiteral("frmMap"));
  setWindowTitle(QStringLiteral("矿业权申请登记图"));
  ui::HelpWindow::setContext(this, kHelpContext);
  mCanvas = new mapcanvas::MapCanvas(this);
  setCentralWidget(mCanvas);
  buildMenus();
  buildToolbar();
  buildStatusPanel();
  connectCanvas();
  Timer1.setSingleShot(true);
  connect(&Timer1, &QTimer::timeout, this, &frmMap::onTimer);
  // Repeating tick that runs between showEvent and hideEvent. It passes false so that a library
  // that cannot be read does not raise a message box at each tick.
  connect(&mFollow, &QTimer::timeout, this, [this] {
    followLibrary(false);
    showCopyProgress();
  });
}

// Child widgets are deleted by the QWidget base after this class's members are gone, so the canvas
// has to let go of the compound map here or it would be left with a dangling pointer.
frmMap::~frmMap() {
  unloadWindows();
  mCanvas->setCompoundMap(nullptr);
}

// Built anew for each use because it carries plain pointers taken from the state at that moment.
// The map database and the register connection may be null in it, and nothing in it is owned.
MapQueryContext frmMap::queryContext() {
  return {&mState.oSpaDB, &mCompoundMap, mState.gMapDB.get(), mState.gMainConn.get(), HitFile::path()};
}

// --- window ---

QAction* frmMap::addItem(QMenu* menu, const QString& name, const QString& caption, bool checkable) {
  QAction* action = menu->addAction(caption);
  action->setObjectName(name);
  action->setCheckable(checkable);
  // Menu items and toolbar buttons share this table, so a name must be unique across both; a
  // second insert under the same name would replace the first action.
  mItems.insert(name, action);
  return action;
}

// The name must be in mItems already: an unknown one yields a null sender and no connection is
// made. That is why the items are added before they are connected. The checked flag of the signal
// is dropped, so handlers ask isChecked when they need it.
void frmMap::onTriggered(const char* name, std::function<void()> run) {
  connect(mItems.value(QString::fromLatin1(name)), &QAction::triggered, this, [run = std::move(run)] { run(); });
}

void frmMap::buildMenus() {
  addMenuItems();
  connectMenuItems();
}

void frmMap::addMenuItems() {
  QMenu* tool = menuBar()->addMenu(QStringLiteral("图形常用工具"));
  addItem(tool, QStringLiteral("mnu_CheckData"), QStringLiteral("检查矿区重叠"), false);
  addItem(tool, QStringLiteral("mnu_AlarmSeek"), QStringLiteral("跨界提示"), false);
  tool->addSeparator();
  addItem(tool, QStringLiteral("mnu_AreaCal"), QStringLiteral("计算面积"));
  addItem(tool, QStringLiteral("mnu_Length"), QStringLiteral("计算长度"));
  addItem(tool, QStringLiteral("mnu_Distance"), QStringLiteral("长度测量"));
  addItem(tool, QStringLiteral("mnu_Area"), QStringLiteral("面积测量"));
  addItem(tool, QStringLiteral("mnu_Coord"), QStringLiteral("坐标转换"));
  tool->addSeparator();
  addItem(tool, QStringLiteral("print_map"), QStringLiteral("地图打印"), false);
  tool->addSeparator();
  addItem(tool, QStringLiteral("mnu_Exit"), QStringLiteral("退出"), false);
  QMenu* browseMenu = menuBar()->addMenu(QStringLiteral("地图浏览"));
  addItem(browseMenu, QStringLiteral("mnu_pselect"), QStringLiteral("点选"));
  addItem(browseMenu, QStringLiteral("mnu_ZoomIn"), QStringLiteral("放大"));
  addItem(browseMenu, QStringLiteral("mnu_ZoomOut"), QStringLiteral("缩小"));
  addItem(browseMenu, QStringLiteral("mnu_Pane"), QStringLiteral("漫游"));
  browseMenu->addSeparator();
  addItem(browseMenu, QStringLiteral("mnu_WholeMap"), QStringLiteral("全图"));
  addItem(browseMenu, QStringLiteral("mnu_Clear"), QStringLiteral("复位"));
  addItem(browseMenu, QStringLiteral("mnu_Orientate"), QStringLiteral("定位"), false);
  QMenu* seek = menuBar()->addMenu(QStringLiteral("查询"));
  addItem(seek, QStringLiteral("mnu_pointseek"), QStringLiteral("点选查询"));
  addItem(seek, QStringLiteral("mnu_Rseek"), QStringLiteral("半径查询"));
  QMenu* poly = seek->addMenu(QStringLiteral("多边形查询"));
  poly->setObjectName(QStringLiteral("mnu_polyseek"));
  addItem(poly, QStringLiteral("mnu_JiaoHuInputPoly"), QStringLiteral("交互输入多边形"));
  addItem(poly, QStringLiteral("mnu_ReadFileInputPoly"), QStringLiteral("读文件输入多边形"));
  seek->addSeparator();
  QMenu* buffer = seek->addMenu(QStringLiteral("缓冲区查询"));
  buffer->setObjectName(QStringLiteral("mnu_Bufferseek"));
  addItem(buffer, QStringLiteral("mnu_JiaoHuInputBuff"), QStringLiteral("交互生成"));
  addItem(buffer, QStringLiteral("mnu_SelectInputBuff"), QStringLiteral("选择实体"));
  addItem(buffer, QStringLiteral("mnu_ReadFileInputBuff"), QStringLiteral("读文件"));
  seek->addSeparator();
  addItem(seek, QStringLiteral("mnu_Rangeseek"), QStringLiteral("政区查询"));
  seek->addSeparator();
  addItem(seek, QStringLiteral("mnu_RomoteShapeTake"), QStringLiteral("远程矩形空间提取"));
  QMenu* config = menuBar()->addMenu(QStringLiteral("显示设置"));
  addItem(config, QStringLiteral("mnu_LayerManager"), QStringLiteral("图层显示比例配置"));
  config->addSeparator();
  QMenu* projection = config->addMenu(QStringLiteral("投影方式"));
  projection->setObjectName(QStringLiteral("mnu_Projection"));
  addItem(projection, QStringLiteral("mnu_auto"), QStringLiteral("自动投影"));
  addItem(projection, QStringLiteral("mnu_posi"), QStringLiteral("方位等面积投影"));
  addItem(projection, QStringLiteral("mnu_coll"), QStringLiteral("等面积圆柱投影"));
}

void frmMap::connectMenuItems() {
  const auto on = [this](const char* name, std::function<void()> run) { onTriggered(name, std::move(run)); };
  on("mnu_CheckData", [this] { checkOverlap(); });
  on("mnu_AlarmSeek", [this] { checkDistrict(); });
  on("print_map", [this] {
    if (mServices.printMap) mServices.printMap(this);
  });
  on("mnu_Coord", [this] {
    Reset_ToolChecks();
    check(QStringLiteral("mnu_Coord"));
    if (mServices.showCoordConversion) mServices.showCoordConversion(this);
  });
  on("mnu_Exit", [this] { close(); });
  on("mnu_AreaCal", [this] { areaOfSelection(); });
  on("mnu_Length", [this] { lengthOfSelected(); });
  on("mnu_Distance", [this] { measureLength(); });
  on("mnu_Area", [this] { measureArea(); });
  on("mnu_pselect", [this] { browse(QStringLiteral("mnu_pselect"), mapcanvas::MapCanvas::Select); });
  on("mnu_ZoomIn", [this] { browse(QStringLiteral("mnu_ZoomIn"), mapcanvas::MapCanvas::ZoomIn); });
  on("mnu_ZoomOut", [this] { browse(QStringLiteral("mnu_ZoomOut"), mapcanvas::MapCanvas::ZoomOut); });
  on("mnu_Pane", [this] { browse(QStringLiteral("mnu_Pane"), mapcanvas::MapCanvas::Pan); });
  on("mnu_WholeMap", [this] {
    Reset_ToolChecks();
    check(QStringLiteral("mnu_WholeMap"));
    mCanvas->showWholeMap();
  });
  on("mnu_Clear", [this] { reset(); });
  on("mnu_Orientate", [this] { openLocate(); });
  on("mnu_pointseek", [this] { queryTool(QueryTool::PointSeek); });
  on("mnu_Rseek", [this] { queryTool(QueryTool::RadiusSeek); });
  on("mnu_JiaoHuInputPoly", [this] { queryTool(QueryTool::TracedPolygon); });
  on("mnu_ReadFileInputPoly", [this] { queryTool(QueryTool::FilePolygon); });
  on("mnu_Rangeseek", [this] { queryTool(QueryTool::DistrictSeek); });
  on("mnu_JiaoHuInputBuff", [this] { bufferTraced(); });
  on("mnu_SelectInputBuff", [this] { bufferSelected(); });
  on("mnu_ReadFileInputBuff", [this] { bufferTyped(); });
  on("mnu_auto", [this] { setProjection(QStringLiteral("mnu_auto"), 2, 1); });
  on("mnu_coll", [this] { setProjection(QStringLiteral("mnu_coll"), 1, 1002); });
  on("mnu_posi", [this] { setProjection(QStringLiteral("mnu_posi"), 1, 3002); });
  on("mnu_LayerManager", [this] {
    Reset_ToolChecks();
    check(QStringLiteral("mnu_LayerManager"));
    auto* settings = new frmMapfig(mState.mapContext, this);
    settings->setAttribute(Qt::WA_DeleteOnClose);
    settings->show();
  });
  on("mnu_RomoteShapeTake", [this] { startRemoteExtraction(); });
}

void frmMap::startRemoteExtraction() {
  Reset_ToolChecks();
  Clear_TempMaplayer(QStringLiteral("PolyORCircle"));
  // The work sits in the callback, which leaves the map alone when the trace was not finished,
  // holds fewer than two points or no extraction service is set.
  mCanvas->trackShape(mapcanvas::ShapeTracker::Rectangle, [this](bool finished, const mapengine::PointList& points) {
    if (!finished || points.count() < 2 || !mServices.remoteExtraction) return;
    mapengine::MapRect box;
    // Including each point sorts the corners whichever way the rectangle was dragged: (5,1) and
    // (2,4) give minX 2, minY 1, maxX 5, maxY 4.
    for (const MapPoint& p : points.points()) box.include(p);
    // The first corner is repeated at the end because the outline is stored as a line, which needs
    // its closing side spelled out.
    const mapengine::Ring outline{
        {box.minX, box.minY}, {box.maxX, box.minY}, {box.maxX, box.maxY}, {box.minX, box.maxY}, {box.minX, box.minY}};
    MapLayer layer =
        casecoords::Create_Maplayer(mState.mapContext, QStringLiteral("PolyORCircle"), EntityType::Line, this);
    const qint64 oid = layer.isValid() ? layer.addFigure(mapengine::Figure::line(outline)).first() : 0;
    if (oid > 0) mCanvas->setSelection(OidList{oid});
    mCanvas->refresh();
    check(QStringLiteral("mnu_RomoteShapeTake"));
    // The order is minX, maxY, maxX, minY, so the two y values come as largest first. The mark set
    // just before stays on until endRemoteExtraction takes it off.
    mServices.remoteExtraction(this, box.minX, box.maxY, box.maxX, box.minY);
  });
}

// Undoes what the callback of startRemoteExtraction leaves behind, the check mark and the outline.
// The refresh follows the deletion so that the outline disappears from the picture too.
void frmMap::endRemoteExtraction() {
  check(QStringLiteral("mnu_RomoteShapeTake"), false);
  Clear_TempMaplayer(QStringLiteral("PolyORCircle"));
  mCanvas->refresh();
}

void frmMap::buildToolbar() {
  QToolBar* Toolbar1 = addToolBar(QStringLiteral("Toolbar1"));
  Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
  Toolbar1->setMovable(false);
  addToolButtons(Toolbar1);
  connectToolButtons();
  addReadouts(Toolbar1);
}

void frmMap::addToolButtons(QToolBar* Toolbar1) {
  struct Button {
    const char* key;
    const char* tip;
    bool group;
  };
  const Button buttons[] = {
      {"PSelect", "点选", false},     {"ZoomIn", "放大", false},        {"ZoomOut", "缩小", false},
      {"Pane", "漫游", false},        {"WholeMap", "全图", false},      {"Clear", "复位", false},
      {nullptr, nullptr, false},      {nullptr, nullptr, false},        {"TuXingJianYan", "图形检验", false},
      {"PointSeek", "点查询", true},  {"RadiusSeek", "半径查询", true}, {"InputPolySeek", "交互输入多边形查询", true},
      {"DistSeek", "政区查询", true}, {nullptr, nullptr, false}};
  for (const Button& button : buttons) {
    // A null key stands for a separator. The third column makes a button checkable, which holds
    // for the four names in kQueryButtons, the ones Reset_ToolChecks unchecks on the toolbar.
    if (!button.key) {
      Toolbar1->addSeparator();
      continue;
    }
    QAction* action = Toolbar1->addAction(QString::fromUtf8(button.tip));
    action->setObjectName(QString::fromLatin1(button.key));
    action->setToolTip(QString::fromUtf8(button.tip));
    action->setCheckable(button.group);
    mItems.insert(QString::fromLatin1(button.key), action);
  }
}

// Apart from PSelect the buttons run the matching menu item through trigger, so the behaviour
// lives in one place and a disabled menu item also stops its button. The query buttons first hide
// the keyboard window, as queryTool does for menu clicks.
void frmMap::connectToolButtons() {
  const auto on = [this](const char* key, std::function<void()> run) { onTriggered(key, std::move(run)); };
  on("PSelect", [this] {
    Reset_ToolChecks();
    mCanvas->setTool(mapcanvas::MapCanvas::Select);
  });
  on("ZoomIn", [this] { trigger(QStringLiteral("mnu_ZoomIn")); });
  on("ZoomOut", [this] { trigger(QStringLiteral("mnu_ZoomOut")); });
  on("Pane", [this] { trigger(QStringLiteral("mnu_Pane")); });
  on("WholeMap", [this] { trigger(QStringLiteral("mnu_WholeMap")); });
  on("Clear", [this] { trigger(QStringLiteral("mnu_Clear")); });
  on("TuXingJianYan", [this] { trigger(QStringLiteral("mnu_CheckData")); });
  const auto hideKeyboard = [this] {
    if (mKeyboard) mKeyboard->hide();
  };
  on("PointSeek", [this, hideKeyboard] {
    mCanvas->setTool(mapcanvas::MapCanvas::Select);
    hideKeyboard();
    // Runs before queryTool, whose own raise then finds the layer in front and leaves the
    // remembered position alone. When this click switches the tool off, queryTool puts the layer
    // back through Restore_RegLayer.
    Raise_RegLayer();
    trigger(QStringLiteral("mnu_pointseek"));
  });
  on("RadiusSeek", [this, hideKeyboard] {
    mCanvas->setTool(mapcanvas::MapCanvas::Select);
    hideKeyboard();
    trigger(QStringLiteral("mnu_Rseek"));
  });
  on("InputPolySeek", [this, hideKeyboard] {
    mCanvas->setTool(mapcanvas::MapCanvas::Select);
    hideKeyboard();
    trigger(QStringLiteral("mnu_JiaoHuInputPoly"));
  });
  on("DistSeek", [this, hideKeyboard] {
    hideKeyboard();
    trigger(QStringLiteral("mnu_Rangeseek"));
  });
}

void frmMap::addReadouts(QToolBar* Toolbar1) {
  auto* readouts = new QWidget(Toolbar1);
  auto* row = new QHBoxLayout(readouts);
  row->setContentsMargins(0, 0, 8, 0);
  row->addStretch(1);
  txtLongitude = new QLineEdit(readouts);
  txtLongitude->setObjectName(QStringLiteral("txtLongitude"));
  txtLatitude = new QLineEdit(readouts);
  txtLatitude->setObjectName(QStringLiteral("txtLatitude"));
  // As wide as the longest read-out (DDD.MMSS with a sign), so that the row fits the map window
  // also when it shares the screen with the result list of a query.
  for (QLineEdit* box : {txtLongitude, txtLatitude}) {
    box->setReadOnly(true);
    box->setFixedWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("-000.0000")) + 12);
  }
  row->addWidget(new QLabel(QStringLiteral("经度"), readouts));
  row->addWidget(txtLongitude);
  row->addWidget(new QLabel(QStringLiteral("纬度"), readouts));
  row->addWidget(txtLatitude);
  readouts->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  Toolbar1->addWidget(readouts);
}

void frmMap::buildStatusPanel() {
  auto* Picture1 = new QWidget(this);
  auto* row = new QHBoxLayout(Picture1);
  row->setContentsMargins(4, 2, 4, 2);
  row->addWidget(new QLabel(QStringLiteral("比例尺"), Picture1));
  Label2 = new QLabel(Picture1);
  Label2->setObjectName(QStringLiteral("Label2"));
  Label2->setFrameShape(QFrame::Box);
  Label2->setMinimumWidth(120);
  row->addWidget(Label2);
  row->addWidget(new QLabel(QStringLiteral("当前图层"), Picture1));
  cmbLayer = new QComboBox(Picture1);
  cmbLayer->setObjectName(QStringLiteral("cmbLayer"));
  cmbLayer->setMinimumWidth(160);
  cmbLayer->setEditable(true);
  row->addWidget(cmbLayer);
  row->addWidget(new QLabel(QStringLiteral("地理名称"), Picture1));
  CurEntityName = new QLineEdit(Picture1);
  CurEntityName->setReadOnly(true);
  row->addWidget(CurEntityName, 1);
  statusBar()->addWidget(Picture1, 1);
  mCopyStatus = new QLabel(this);
  mCopyStatus->setObjectName(QStringLiteral("CopyStatus"));
  mCopyStatus->hide();
  statusBar()->addPermanentWidget(mCopyStatus);
  // The activated signal comes from a choice by the user, not from setCurrentText, so
  // writeFocusLayer can change the shown text without setting the focus layer again.
  connect(cmbLayer, &QComboBox::activated, this, [this](int) { mCanvas->setFocusLayer(cmbLayer->currentText()); });
}

void frmMap::connectCanvas() {
  connect(mCanvas, &mapcanvas::MapCanvas::mousePressed, this, &frmMap::onPressed);
  connect(mCanvas, &mapcanvas::MapCanvas::mouseMoved, this, &frmMap::onMoved);
  connect(mCanvas, &mapcanvas::MapCanvas::mouseReleased, this, &frmMap::onReleased);
  connect(mCanvas, &mapcanvas::MapCanvas::picked, this, &frmMap::onPicked);
  connect(mCanvas, &mapcanvas::MapCanvas::entitySelected, this, &frmMap::onEntitySelected);
  connect(mCanvas, &mapcanvas::MapCanvas::viewDrawn, this, &frmMap::onViewDrawn);
}

void frmMap::trigger(const QString& name) {
  // Unknown names and disabled items are passed over, so a button cannot start something that
  // enableServices has switched off.
  if (QAction* action = mItems.value(name); action && action->isEnabled()) action->trigger();
}

void frmMap::check(const QString& name, bool on) {
  // setChecked emits toggled but not triggered, so a mark can be set from code without running the
  // item's handler a second time.
  if (QAction* action = mItems.value(name)) action->setChecked(on);
}

bool frmMap::isChecked(const QString& name) const {
  const QAction* action = mItems.value(name);
  return action && action->isChecked();
}

// Clears marks only; the click counts in gToolClicks and the tool of the canvas stay as they are.
// The three buffer items are not in the list: mnu_SelectInputBuff has to outlast the reset in
// onPicked, because onTimer reads it to start the buffer query.
void frmMap::Reset_ToolChecks() {
  for (const char* name : kResetItems) check(QString::fromLatin1(name), false);
  for (const char* name : kQueryButtons) check(QString::fromLatin1(name), false);
}

// --- load ---

mapengine::ProjType frmMap::libraryKind() const {
  // The layer of registered rights speaks for the whole library; when it is absent, degrees are
  // assumed.
  const MapLayer rights = mState.oSpaDB.layer(kRights);
  return rights.isValid() ? rights.projType() : mapengine::ProjType::Geographic;
}

// Opens the map and brings the window to its starting state; false means that the compound map
// could not be opened and the canvas was not given it. The handle is attached before the open, and
// the canvas gets the map only after it. writeFocusLayer comes last because showCurrentCase may
// change the focus layer. The services must be set before this call, since enableServices looks at
// them here.
bool frmMap::load() {
  ui::HelpWindow::setContext(this, kHelpContext);
  mResizeSeen = false;
  // One click count for each query tool, indexed by QueryTool. The value 2 stands for a tool that
  // is off; closing the keyboard window writes the same value back.
  mState.gToolClicks = {2, 2, 2, 2, 2};
  mState.gMapHandle = mState.oSpaDB.handle();
  mCompoundMap.attach(mState.gMapHandle);
  if (!mCompoundMap.open(mapengine::EmptyLibrary::rightsMap())) return false;
  mCanvas->setCompoundMap(&mCompoundMap);
  mCanvas->setInteractionSwitches(true, true, true);
  // A map whose figures hold degrees is shown in the automatic projection, a plane one as it stands
  // (decided by the coordinates: the figure procedures store degrees in layers of either kind).
  mCanvas->setProjection(2, 0);
  // Bounds of 115 to 116 by 39 to 40 count as degrees, while a plane extent reaching 500000 by
  // 4400000 does not. An empty map counts as degrees as well.
  const mapengine::MapRect extent = mCanvas->fullExtent();
  const bool degrees = extent.empty || (std::abs(extent.minX) <= 360 && std::abs(extent.maxX) <= 360 &&
                                        std::abs(extent.minY) <= 90 && std::abs(extent.maxY) <= 90);
  if (degrees) mCanvas->setProjection(2, 1);
  mHighlightShown = 0;
  // No current entity: checkOverlap takes only a positive value and otherwise falls back on the
  // selection.
  mState.gCurEntityOID = -1;
  cmbLayer->clear();
  cmbLayer->addItems(mCompoundMap.names());
  // The current layer: that of registered rights, or the case's own (showCurrentCase).
  mCanvas->setFocusLayer(kRights);
  enableServices();
  showCurrentCase();
  writeFocusLayer();
  return true;
}

// A missing key gives 2000 ms. Zero, a negative number or text that is no number, which toInt
// turns into 0, ends up as 10, so the timer cannot be started with an interval of zero and keep
// the event loop busy.
int frmMap::catchUpIntervalMs() {
  constexpr int kDefaultMs = 2000;
  QSettings settings(ProgramFolder::filePath(QStringLiteral("veltrane.ini")), QSettings::IniFormat);
  return std::max(10, settings.value(QStringLiteral("Map/CatchUpMs"), kDefaultMs).toInt());
}

// True means that nothing failed, which includes the case where the refresh was skipped. False
// comes back only after a failed refresh, which is shown to the user when report is set; the timer
// simply tries again at its next tick.
bool frmMap::followLibrary(bool report) {
  // Not while the register's transaction is open: what it reads belongs to the work under way.
  if (mState.gMainConn && mState.gMainConn->inTransaction()) return true;
  const mapengine::MapLibrary::CatchUp caught = mState.oSpaDB.refresh();
  if (!caught.ok()) {
    if (report) ui::critical(this, db::errorText(caught.error));
    return false;
  }
  mCanvas->redrawChanged();
  return true;
}

void frmMap::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // What other clerks committed while the window was away is drawn at once, then followed.
  followLibrary(false);
  showCopyProgress();
  // Starting a timer that already runs restarts it, so repeated show events do not add up. The
  // interval is read at each show, so a changed setting counts from the next time the window
  // appears.
  mFollow.start(catchUpIntervalMs());
}

void frmMap::showCopyProgress() {
  // Without a value the label is hidden and keeps its old text, which is rewritten before the
  // label is shown again.
  const std::optional<int> percent = mState.oSpaDB.copyPercent();
  if (percent) mCopyStatus->setText(QStringLiteral("正在建立图库的本机副本（已复制%1%）").arg(*percent));
  mCopyStatus->setVisible(percent.has_value());
}

void frmMap::hideEvent(QHideEvent* event) {
  QMainWindow::hideEvent(event);
  mFollow.stop();
}

// Finds the figure of the current case and frames it. A case without a serial gets the whole map;
// otherwise the case row is read, then the figure's Oid is looked up in the map database, and when
// none is found the figure is drawn from the row's coordinate text. Whichever way it came, the
// entity sets the focus layer, the view and the highlight.
void frmMap::showCurrentCase() {
  coords::CurrentProject& project = mState.gCurProject;
  const qint64 sqxh = project.sqxh.value();
  if (sqxh <= 0) {
    mCanvas->showWholeMap();
    return;
  }
  // The name goes into the query text below, so one that is not a known case table ends the method
  // here.
  if (!caseTables().contains(project.table)) return;
  project.printSqxh = project.sqxh;
  const auto rows =
      mState.gMainConn
          ? mState.gMainConn->query(
                QStringLiteral("select * from ") + project.table + QStringLiteral(" where 申请序号=?"), {sqxh})
          : db::QueryResult(db::Recordset());
  if (!rows) ui::critical(this, db::errorText(rows.error()));
  const QString cood = rows.isEmpty() ? QString() : rows.at(0).text(schema::kAreaCoords);
  if (rows.isEmpty() || rows.at(0).isNull(schema::kAreaCoords) || cood.isEmpty()) {
    // The value -1 says that there is no view to return to: reset wants both centre values above
    // zero and shows the whole map otherwise.
    mState.gFocusCenterX = mState.gFocusCenterY = -1;
    mCanvas->showWholeMap();
    return;
  }
  // Stays 0 when the map database is absent or has no row for the case, and 0 is what makes the
  // coordinate text be drawn below.
  qint64 oid = 0;
  if (DistrictSeek::searchedLayers().contains(project.table) && project.table != QStringLiteral("采矿申请受理") &&
      mState.gMapDB) {
    const auto figure =
        mState.gMapDB->query(QStringLiteral("select * from ") + project.table + QStringLiteral(" where 申请序号=?"),
                             {QString::number(sqxh)});
    if (!figure) {
      ui::critical(this, db::errorText(figure.error()));
      return;
    }
    if (!figure.isEmpty()) oid = qint64(figure.at(0).number(QStringLiteral("Oid")));
  }
  // Brings the case layer to the front. A position of 0 means it is there already, so only a
  // positive one calls for a move.
  if (const int position = mCompoundMap.position(kCaseLayer); position > 0) mCompoundMap.move(position, 0);
  if (oid == 0) {
    casecoords::Renew_Maplayer(mState.mapContext, kCaseLayer);
    oid = casecoords::Draw_CoodEntity(mState.oSpaDB, cood, kCaseLayer).oid;
  }
  const mapengine::MapEntity entity = mState.oSpaDB.entity(oid);
  if (!entity.isValid()) {
    // A figure that cannot be drawn: the whole map, no return view.
    mState.gFocusCenterX = mState.gFocusCenterY = -1;
    mCanvas->showWholeMap();
    return;
  }
  // Makes the case's figure the current entity, so checkOverlap can work on it before anything has
  // been clicked.
  mState.gCurEntityOID = qint32(oid);
  mCanvas->setFocusLayer(entity.layerName());
  const FocusView focus = focusViewOf(entity.bounds());
  // Centre and rectangle are kept in the state so that reset can bring this view back after the
  // user has moved away.
  mState.gFocusCenterX = focus.centerX;
  mState.gFocusCenterY = focus.centerY;
  mState.gFocusRect = focus.rect;
  mCanvas->setViewRect(focus.rect[0], focus.rect[1], focus.rect[2], focus.rect[3]);
  mCanvas->highlight(OidList{oid});
  mCanvas->refresh();
}

// --- browse ---

void frmMap::browse(const QString& name, int tool) {
  Reset_ToolChecks();
  check(name);
  mCanvas->setTool(tool);
}

void frmMap::reset() {
  Reset_ToolChecks();
  check(QStringLiteral("mnu_Clear"));
  // A view saved by showCurrentCase is restored here; the -1 it stores for a case without a figure
  // fails this test.
  if (mState.gFocusCenterX > 0 && mState.gFocusCenterY > 0) {
    mCanvas->centreOn({mState.gFocusCenterX, mState.gFocusCenterY});
    const auto& r = mState.gFocusRect;
    mCanvas->setViewRect(r[0], r[1], r[2], r[3]);
    mCanvas->refresh();
  } else {
    mCanvas->showWholeMap();
  }
}

void frmMap::setProjection(const QString& name, int mode, int code) {
  // The three items are plain checkable actions, so their exclusiveness is kept by hand. Setting
  // the mark afterwards also keeps it on when the active item is clicked again, a click that had
  // just toggled it off.
  for (const char* item : {"mnu_auto", "mnu_posi", "mnu_coll"}) check(QString::fromLatin1(item), false);
  check(name);
  mCanvas->setProjection(mode, code);
  mCanvas->showWholeMap();
}

// --- query tools ---

void frmMap::queryTool(QueryTool tool) {
  // Both tables are indexed by the value of QueryTool, so their order must follow that type. The
  // null entry belongs to FilePolygon, which has a menu item but no toolbar button.
  static const char* const kItems[] = {"mnu_pointseek", "mnu_Rseek", "mnu_JiaoHuInputPoly", "mnu_ReadFileInputPoly",
                                       "mnu_Rangeseek"};
  static const char* const kButtons[] = {"PointSeek", "RadiusSeek", "InputPolySeek", nullptr, "DistSeek"};
  const QString itemName = QString::fromLatin1(kItems[int(tool)]);
  const QString button = kButtons[int(tool)] ? QString::fromLatin1(kButtons[int(tool)]) : QString();
  Reset_ToolChecks();
  check(itemName);
  // IsCircle tells onMoved and onReleased that a radius drag is under way, so a tool that works
  // with points or corners must not inherit it.
  if (tool == QueryTool::PointSeek || tool == QueryTool::TracedPolygon) IsCircle = false;
  if (tool != QueryTool::PointSeek && tool != QueryTool::RadiusSeek) mState.gShowCircle = false;
  mCanvas->setTool(mapcanvas::MapCanvas::Select);
  if (mKeyboard) mKeyboard->hide();
  if (tool == QueryTool::TracedPolygon || tool == QueryTool::FilePolygon)
    resetOtherQueryTools(mState.gToolClicks, tool);
  // The click count decides whether the tool goes on or off, not the toggle Qt has already made on
  // the clicked action. Item and button are then both set from this result, so they agree
  // whichever of the two was clicked.
  const bool on = clickQueryTool(mState.gToolClicks, tool);
  check(itemName, on);
  if (!button.isEmpty()) check(button, on);
  if (!on) {
    // Switching the point query off undoes its side effects: the rights layer returns to its old
    // place and the popup for registered rights is closed.
    if (tool == QueryTool::PointSeek) {
      Restore_RegLayer();
      if (InfoPopup* popup = mPopups.value(int(PopupKind::Right))) popup->close();
    }
    return;
  }
  switch (tool) {
    case QueryTool::PointSeek:
      Raise_RegLayer();
      break;
    case QueryTool::TracedPolygon:
      mCanvas->trackShape(mapcanvas::ShapeTracker::Polygon, [this](bool finished, const mapengine::PointList& points) {
        // Fewer than three points enclose no area, so they start no search.
        if (finished && points.count() >= 3) Seek_By_Polygon(mapengine::Figure::area(points.points()));
        showResultList();
      });
      break;
    case QueryTool::FilePolygon:
      keyboardWindow()->showFor(FrmKeyBoardQue::Mode::Polygon);
      break;
    // The radius and district tools need nothing more here. Their marks are enough: the mouse
    // handlers test mnu_Rseek during a drag, and onEntitySelected tests mnu_Rangeseek.
    default:
      break;
  }
}

// Shows the listing of the latest search, creating the window at first use and reusing it while it
// lives. The flag is lowered before the window is shown, and reloadIfPending comes last, so a
// window that was already open takes up the new hits too.
void frmMap::showResultList() {
  mState.gSeekResultLoaded = false;
  if (!mResultList) {
    // The list acts on the map through these callbacks alone. They capture this window, so the
    // list must not outlive it; it is created as a child and unloadWindows deletes it.
    Disp_Result::Hooks hooks;
    hooks.locate = [this](const QString& layer, qint64 sqxh) { Locate_Project(layer, sqxh); };
    hooks.mapWindow = this;
    hooks.remoteLayer = [this] { return DistrictSeek::remoteLayer(mState.oSpaDB).name(); };
    hooks.remote = std::make_shared<const RemoteListing>(ProgramFolder::filePath(QStringLiteral("RemoteMapData.MDB")),
                                                         mState.gDicCache, mState.gMineralCache);
    hooks.focusEntity = [this](qint64 oid) {
      SetFocusEntity(oid);
      mCanvas->refresh();
    };
    hooks.unloaded = [this] {
      // The query's drawings go with its list: the circle of a radius query is not drawn again.
      mState.gShowCircle = false;
      mState.gCircleRadius = 0;
      for (const QString& layer : {QStringLiteral("polyorcircle"), QStringLiteral("readfiletoseek"), kBuffer})
        casecoords::Renew_Maplayer(mState.mapContext, layer);
      DistrictSeek::Remove_TempLayer(queryContext(), kMeasureLine);
      mCanvas->refresh();
      ui::placeOuter(this, ui::freeScreenArea(this));  // the whole screen back, title bar included
      raise();
    };
    // The register connection is dereferenced here, so it must exist by the time a first search is
    // listed.
    mResultList = new Disp_Result(ResultListing(*mState.gMainConn, mState.gMineralCache), HitFile::path(),
                                  mState.gSeekResultLoaded, std::move(hooks), this);
    mResultList->placeWindows();
  }
  mResultList->show();
  mResultList->raise();
  mResultList->reloadIfPending();
}

void frmMap::Seek_By_Radius(const MapPoint& centre, double radiusMetres) {
  const auto searched = DistrictSeek::searchRadius(queryContext(), centre, radiusMetres);
  // The circle that onViewDrawn repaints is taken from the drag members and not from the
  // parameters, so this has to run before onReleased sets them back to zero.
  mState.gCircleCenterX = mState.gDragStartX;
  mState.gCircleCenterY = mState.gDragStartY;
  mState.gCircleRadius = radius;
  if (!searched.ok()) {
    ui::critical(this, db::errorText(searched.error()));
    return;
  }
  showResultList();
}

// Shows the polygon as an outline in a scratch layer, frames it with room around it and then
// searches the same ring as an area. The outline is only for the eye: when its layer cannot be
// made, the search still runs.
void frmMap::Seek_By_Polygon(const mapengine::Figure& polygon) {
  mapengine::Ring ring = polygon.vertices();
  // A traced polygon need not end where it began; closing it first gives the line its last side,
  // and the area is built from the same vertices.
  mapengine::closeRing(ring);
  MapLayer outline =
      casecoords::Create_Maplayer(mState.mapContext, QStringLiteral("PolyORCircle"), EntityType::Line, this);
  const mapengine::Figure line = mapengine::Figure::line(ring);
  const qint64 oid = outline.isValid() ? outline.addFigure(line).first() : 0;
  const mapengine::MapRect box = line.bounds();
  const mapengine::Figure frame = widenedFrame(box);
  mCanvas->setViewRect(frame.bounds().minX, frame.bounds().minY, frame.bounds().maxX, frame.bounds().maxY);
  if (oid > 0) SetFocusEntity(oid);
  mCanvas->refresh();
  // Drawn after the refresh so that the red track lies on the new picture.
  mCanvas->drawShape(line, trackStyle());
  if (const auto searched = DistrictSeek::searchArea(queryContext(), mapengine::Figure::area(ring)); !searched.ok())
    ui::critical(this, db::errorText(searched.error()));
}

// Expects the buffer polygon in the kBuffer layer and that layer in the compound map, as
// runBufferQuery arranges. Without a valid polygon it returns before the view is changed or a
// search is made.
void frmMap::Seek_By_Buffer() {
  MapLayer layer = mState.oSpaDB.layer(kBuffer);
  const qint64 oid = layer.entitiesOfType(EntityType::Area).item(0);
  const mapengine::MapEntity polygon = mState.oSpaDB.entity(oid);
  if (!polygon.isValid()) return;
  const mapengine::MapRect frame = widenedFrame(polygon.bounds()).bounds();
  mCanvas->setViewRect(frame.minX, frame.minY, frame.maxX, frame.maxY);
  SetFocusEntity(oid);
  mCanvas->refresh();
  if (const auto searched = DistrictSeek::searchArea(queryContext(), polygon.figure()); !searched.ok())
    ui::critical(this, db::errorText(searched.error()));
  const int at = mCompoundMap.position(QStringLiteral("省行政区"));
  const int from = mCompoundMap.position(kBuffer);
  // Moves the buffer to the place held by the province layer when both are in the map. The second
  // refresh is needed because the first one drew the layers in their former order.
  if (at >= 0 && from >= 0) mCompoundMap.move(from, at);
  mCanvas->refresh();
}

void frmMap::SetFocusEntity(qint64 lEntityOID) {
  mCanvas->setSelection(OidList{lEntityOID});
  mCanvas->focusEntity(lEntityOID);
  mCanvas->highlight(OidList{lEntityOID});
}

// Deletes the points, lines and areas one by one but leaves the layer itself in place, unlike
// deleteLayer. A layer that does not exist is no error.
void frmMap::Clear_TempMaplayer(const QString& LayerName) {
  MapLayer layer = mState.oSpaDB.layer(LayerName);
  if (!layer.isValid()) return;
  for (EntityType type : {EntityType::Point, EntityType::Line, EntityType::Area})
    for (qint64 oid : layer.entitiesOfType(type)) mState.oSpaDB.deleteEntity(oid);
}

void frmMap::Raise_RegLayer() {
  const int position = mCompoundMap.position(kRights);
  // The position is remembered only when the raise moves the layer, so that Restore puts it back.
  if (position > 0) {
    mState.gRegLayerPos = position;
    mCompoundMap.move(position, 0);
  }
}

// Puts the rights layer back only if it is still in front. The position is capped because layers
// may have gone meanwhile: a remembered 7 in a map of 5 layers becomes 4. The memory is cleared in
// either case, so a second call moves nothing.
void frmMap::Restore_RegLayer() {
  if (mState.gRegLayerPos > 0 && mCompoundMap.position(kRights) == 0)
    mCompoundMap.move(0, std::min(mState.gRegLayerPos, mCompoundMap.count() - 1));
  mState.gRegLayerPos = -1;
}

void frmMap::Locate_Project(const QString& layer, qint64 sqxh) {
  // The layer name becomes part of the query text, so only names from searchedLayers get through.
  // A case without a figure gives Oid 0 and leaves the selection as it was.
  if (!mState.gMapDB || !DistrictSeek::searchedLayers().contains(layer)) return;
  const auto rows = mState.gMapDB->query(
      QStringLiteral("select OID from ") + layer + QStringLiteral("  where 申请序号=?"), {QString::number(sqxh)});
  if (!rows) ui::critical(this, db::errorText(rows.error()));
  const qint64 oid = rows.isEmpty() ? 0 : qint64(rows.at(0).number(QStringLiteral("OID")));
  if (oid != 0) SetFocusEntity(oid);
}

// --- map events ---

void frmMap::writeFocusLayer() {
  // Two layers are shown under another wording than their layer name. This works because the box
  // is editable, which lets setCurrentText show a text that is not among its items.
  const QString layer = mCanvas->focusLayer();
  if (layer == kCaseLayer)
    cmbLayer->setCurrentText(QStringLiteral("采矿权申请图层"));
  else if (layer == QStringLiteral("采矿权申请登记"))
    cmbLayer->setCurrentText(QStringLiteral("采矿权图层"));
  else
    cmbLayer->setCurrentText(layer);
}

void frmMap::onPressed(int button, const QPoint& at) {
  // A click picks from what other clerks committed as well: the library catches up first (told at
  // the pick when it cannot be read).
  if (button == Qt::LeftButton) {
    // The outcome is kept for the rest of the click, so onPicked and onEntitySelected can judge by
    // this one read through pickCatchUp instead of reading again.
    mPickLook = mState.oSpaDB.refresh();
    mPickTold = false;
    if (mPickLook->changed) mCanvas->redrawChanged();
  }
  writeFocusLayer();
  if (const auto point = mCanvas->windowToMap(at)) {
    mState.gDragStartX = point->x;
    mState.gDragStartY = point->y;
  }
  // Start of a radius drag: the centre is stored as a point in its own layer, made if missing, and
  // the earlier circle is no longer repainted. IsCircle stays set until onReleased ends the drag.
  if (isChecked(QStringLiteral("mnu_Rseek"))) {
    IsCircle = true;
    mCanvas->setSelection(OidList{0});
    MapLayer centre = mState.oSpaDB.layer(kRadiusCentre);
    if (!centre.isValid())
      centre = casecoords::Create_Maplayer(mState.mapContext, kRadiusCentre, EntityType::Point, this);
    if (centre.isValid()) centre.addPoint({mState.gDragStartX, mState.gDragStartY});
    mState.gShowCircle = false;
  }
  const MapQueryContext context = queryContext();
  // Clears leftovers at the next press: measureLength and measureArea return before removing their
  // layer when the trace is no valid line or polygon.
  for (const QString& layer : {kMeasureLine, kMeasureArea})
    if (mState.oSpaDB.layer(layer).isValid()) DistrictSeek::Remove_TempLayer(context, layer);
}

void frmMap::onMoved(int, const QPoint& at) {
  const auto point = mCanvas->windowToMap(at);
  if (!point) return;
  // The read-outs use the DDD.MMSS form, in which the digits after the point are minutes and
  // seconds: 116.5 degrees is 116 degrees 30 minutes and reads as 116.30.
  if (const auto degrees = mCanvas->windowToDegrees(at)) {
    txtLongitude->setText(coords::Degree_To_DmsStr(degrees->x));
    txtLatitude->setText(coords::Degree_To_DmsStr(degrees->y));
  }
  if (!IsCircle || !isChecked(QStringLiteral("mnu_Rseek"))) return;
  // Each move wipes the previous centre mark and circle before the new ones are drawn, otherwise
  // the circles would pile up during the drag.
  mCanvas->clearDrawings();
  const MapPoint centre{mState.gDragStartX, mState.gDragStartY};
  mCanvas->drawSymbol(centre, Qt::red, 2);
  // Distance from the centre to the pointer, kept in the member for onReleased. With projection
  // code 0 the points are as the library stores them, so its own kind decides how the length is
  // worked out; under another code they are measured as degrees.
  radius = mapengine::PointList{centre, *point}.length(
      mCanvas->projectionCode() == 0 ? libraryKind() : mapengine::ProjType::Geographic);
  // The cast cuts off the fraction, so 1234.9 is shown as 1234; the search itself uses the full
  // value.
  const QString tip = QStringLiteral(" ") + QString::number(qint64(radius)) + QStringLiteral("米");
  mCanvas->setToolTip(tip);
  QToolTip::showText(mCanvas->mapToGlobal(at + QPoint(16, 16)), tip, mCanvas);  // off the pointer
  mCanvas->drawCircle(centre, radius, 1, Qt::red);
}

void frmMap::onReleased(int, const QPoint&) {
  if (!IsCircle || !isChecked(QStringLiteral("mnu_Rseek"))) return;
  // The circle stays switched off while the search redraws the map and is allowed again at the
  // end, for onViewDrawn to paint. The search comes before the drag values are zeroed, because
  // Seek_By_Radius still reads them.
  mState.gShowCircle = false;
  Seek_By_Radius({mState.gDragStartX, mState.gDragStartY}, radius);
  mState.gDragStartX = mState.gDragStartY = 0;
  radius = 0;
  IsCircle = false;
  Clear_TempMaplayer(kRadiusCentre);
  mCanvas->setToolTip(QString());
  QToolTip::hideText();
  mState.gShowCircle = true;
}

// Tells whether the library could be brought up to date for this click. It uses the read made in
// onPressed and refreshes itself only when there was none. mPickTold limits the message to one for
// a click, though more than one handler may ask.
bool frmMap::pickCatchUp() {
  if (!mPickLook) mPickLook = mState.oSpaDB.refresh();
  if (mPickLook->ok()) return true;
  if (!mPickTold) ui::critical(this, db::errorText(mPickLook->error));
  mPickTold = true;
  return false;
}

void frmMap::onPicked(int, const QPoint& at) {
  // Asked before the click's state is thrown away in the next lines; the answer is needed further
  // down to decide whether an entity may be looked up.
  const bool current = pickCatchUp();
  mPickLook.reset();  // the click ends here
  mPickTold = false;
  // Set when a measuring trace was finished; the next pick ends the track on the canvas and clears
  // the flag, so this happens once per measurement.
  if (Celiang) {
    mCanvas->endMeasureTrack();
    Celiang = false;
  }
  if (const auto point = mCanvas->windowToMap(at); point && current) {
    MapLayer rights = mState.oSpaDB.layer(kRights);
    const qint64 oid = rights.isValid() ? rights.entityAt(*point) : 0;
    // Only registered rights are highlighted by a plain pick; a click beside them passes an empty
    // list.
    mCanvas->highlight(oid > 0 ? OidList{oid} : OidList{});
  }
  Reset_ToolChecks();
  mState.gShowCircle = false;
}

// Takes an entity from the canvas, shows its name and runs the query whose item is marked. A
// library that is not current, a name that cannot be read or a point query that returns false ends
// it early, and then Timer1 is not started either.
void frmMap::onEntitySelected(qint64 oid) {
  if (!pickCatchUp()) {
    CurEntityName->clear();
    return;
  }
  // The entity is kept in three places for different readers: ooEntityOID for the length and
  // district checks, gCurEntityOID for the overlap check and mPickedEntity for the buffer query in
  // onTimer.
  ooEntityOID = oid;
  mState.gCurEntityOID = qint32(oid);
  const mapengine::MapEntity entity = mState.oSpaDB.entity(oid);
  mPickedEntity = oid;
  const QString layer = entity.layerName();
  const auto named = DistrictSeek::Show_EntityName(queryContext(), oid);
  if (!named) {
    // A name that could not be read is not "未设置": the read's failure is told instead.
    CurEntityName->clear();
    ui::critical(this, db::errorText(named.error()));
    return;
  }
  const QString& name = *named;
  CurEntityName->setText(name.isEmpty() ? QStringLiteral("未设置") : name);
  CurEntityName->setToolTip(name);
  // Lets the name be painted before the queries below take their time. User input is held back, so
  // a second click cannot enter this handler while it is still at work.
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  if (layer == kCaseLayer || layer == kRights) {
    // The flag records that outlines of members are on the canvas; a refresh takes them off before
    // another right or case is shown.
    if (mHighlightShown == 1) {
      mCanvas->refresh();
      mHighlightShown = 0;
    }
    // A compound entity is highlighted through its members, each drawn with its own figure.
    if (entity.isCompound()) {
      mCanvas->highlight({});
      for (qint64 member : entity.members()) mCanvas->drawHighlight(mState.oSpaDB.entity(member).figure());
      mHighlightShown = 1;
    }
  }
  if (isChecked(QStringLiteral("mnu_pointseek")) && !pointQuery(oid)) return;
  if (isChecked(QStringLiteral("mnu_Rangeseek"))) {
    const auto seek = DistrictSeek::Seek_By_District(queryContext(), oid);
    if (!seek) ui::critical(this, db::errorText(seek.error()));
    // A failed search is told once and then treated as NoRow, which leads neither to the hint
    // about districts nor to the result list.
    const DistrictSeek::DistrictResult result = seek ? *seek : DistrictSeek::DistrictResult::NoRow;
    if (result == DistrictSeek::DistrictResult::NotDistrict)
      ui::show(this,
               {QStringLiteral("请点行政区域！"), QString(), ui::MsgIcon::None, ui::MsgButtons::Ok, ui::MsgAnswer::Ok});
    else if (result == DistrictSeek::DistrictResult::Written)
      showResultList();
  }
  // One millisecond, single shot: the buffer query starts from the event loop after this handler
  // has returned, not in the middle of the selection.
  Timer1.start(1);
}

// Looks up the case behind a clicked figure and shows its popup. True means that the case row was
// read, also for tables that have no popup; false makes onEntitySelected stop. The serial is found
// first, from the map database or the current project, and then the row is read from the register.
bool frmMap::pointQuery(qint64 oid) {
  Raise_RegLayer();
  const QString layer = mState.oSpaDB.entity(oid).layerName();
  // These layers are handled by the attribute window and not by the register, so the rest of the
  // method does not apply to them.
  if (layer.startsWith(QStringLiteral("远程"))) {
    RematePointQuery(oid);
    return false;
  }
  QString key;
  QString table = mState.gCurProject.table;
  bool record = false;
  if (DistrictSeek::searchedLayers().contains(layer)) {
    if (!mState.gMapDB) return false;
    const auto rows =
        mState.gMapDB->query(QStringLiteral("select * from ") + layer + QStringLiteral(" where OID=?"), {oid});
    mState.gCurProject.table = layer;
    table = layer;
    if (!rows) ui::critical(this, db::errorText(rows.error()));
    if (rows.isEmpty()) return false;
    key = QString::number(qint64(rows.at(0).number(schema::kCaseSerial)));
    record = rows.at(0).number(QStringLiteral("OID")) != 0;
  } else if (layer == kCaseLayer) {
    // On the case layer showCurrentCase draws the current case, so the serial comes from the
    // project and no row is looked up by Oid.
    key = mState.gCurProject.sqxh.toText();
    record = true;
  }
  if (!record || !mState.gMainConn) return false;
  // Figures of the 采矿申请受理 layer are read from the register table. The list test that follows
  // applies to the name finally used in the query text.
  const QString read = table == QStringLiteral("采矿申请受理") ? kRights : table;
  if (!caseTables().contains(read)) return false;
  const auto rows = mState.gMainConn->query(
      QStringLiteral("select * from ") + read + QStringLiteral(" where 申请序号=?"), {key.toLongLong()});
  if (!rows) ui::critical(this, db::errorText(rows.error()));
  if (rows.isEmpty()) return false;
  const db::Record& row = rows.at(0);
  if (read == kRights || read == schema::kDelineationTable) {
    const bool right = read == kRights;
    const auto values = right ? Fill_LJS_Info(row, *mState.gMainConn, mState.gMineralCache)
                              : Fill_HD_Info(row, *mState.gMainConn, mState.gMineralCache);
    if (!values) {
      ui::critical(this, db::errorText(values.error()));
      return false;
    }
    showPopup(right ? PopupKind::Right : PopupKind::Delineation, *values);
  } else if (read == schema::kPlanningAreaTable)
    showPopup(PopupKind::Planning, Fill_GJ_Info(row));
  mState.gPickSqxh = key;
  return true;
}

void frmMap::showPopup(PopupKind kind, const QStringList& values) {
  // One popup for each kind, refilled while it stays open. Closing deletes it, the QPointer then
  // turns null and the next call builds a new one.
  QPointer<InfoPopup>& popup = mPopups[int(kind)];
  if (!popup) {
    popup = new InfoPopup(kind, this);
    popup->setAttribute(Qt::WA_DeleteOnClose);
    if (mServices.showCoordinates)
      popup->setShowCoordinates([this, p = popup.data()] { mServices.showCoordinates(p); });
  }
  popup->fill(values);
  // Clear of the status panel, whose scale and layer the clerk reads while picking.
  const QStatusBar* panel = statusBar();
  // The popup gets the status panel's rectangle in screen coordinates, and an empty one when the
  // window or the panel is not visible.
  popup->showAtPlace(isVisible() && panel->isVisible() ? QRect(panel->mapToGlobal(QPoint(0, 0)), panel->size())
                                                       : QRect());
}

Disp_Result* frmMap::resultList() const {
  return mResultList;
}

InfoPopup* frmMap::popup(PopupKind kind) const {
  return mPopups.value(int(kind));
}

QString frmMap::curEntityName() const {
  return CurEntityName->text();
}

void frmMap::onViewDrawn() {
  Label2->setText(QStringLiteral("1：") + QString::number(qint64(mCanvas->scale())));
  // The circle is drawn on the canvas and is no stored figure, so it has to be painted again after
  // each drawing of the view. A radius of 1 or less counts as no circle.
  if (mState.gCircleRadius > 1 && mState.gShowCircle)
    mCanvas->drawCircle({mState.gCircleCenterX, mState.gCircleCenterY}, mState.gCircleRadius, 1, Qt::red);
}

void frmMap::onTimer() {
  // The mark is the request left by bufferSelected. It is cleared in any case, so one request
  // leads to one buffer query and later selections start none.
  if (isChecked(QStringLiteral("mnu_SelectInputBuff"))) runBufferQuery(mPickedEntity);
  check(QStringLiteral("mnu_SelectInputBuff"), false);
}

// --- measuring ---

void frmMap::measureLength() {
  Reset_ToolChecks();
  check(QStringLiteral("mnu_Distance"));
  mCanvas->setTool(mapcanvas::MapCanvas::Select);
  mCanvas->trackShape(mapcanvas::ShapeTracker::Line, [this](bool finished, const mapengine::PointList& points) {
    if (!finished) return;
    // Tells onPicked to end the measuring track at the next pick.
    Celiang = true;
    MapLayer layer = casecoords::Create_Maplayer(mState.mapContext, kMeasureLine, EntityType::Line, this);
    const mapengine::Figure line = mapengine::Figure::line(points.points());
    mCanvas->drawShape(line, trackStyle());
    if (layer.isValid() && points.isValidLine()) layer.addFigure(line);
    if (!points.isValidLine()) return;
    // The trace is measured as degrees while a projection is active and as plane coordinates when
    // the code is 0.
    const double metres = points.length(mCanvas->projectionCode() != 0 ? mapengine::ProjType::Geographic
                                                                       : mapengine::ProjType::GaussPlane);
    ui::notify(this, MeasureText::kilometres(metres), ui::MsgIcon::Information, QStringLiteral("长度"));
    // The scratch layer goes only after the message call has returned, and the refresh then takes
    // the line off the map.
    DistrictSeek::Remove_TempLayer(queryContext(), kMeasureLine);
    mCanvas->refresh();
  });
}

void frmMap::measureArea() {
  Reset_ToolChecks();
  check(QStringLiteral("mnu_Area"));
  mCanvas->setTool(mapcanvas::MapCanvas::Select);
  mCanvas->trackShape(mapcanvas::ShapeTracker::Polygon, [this](bool finished, const mapengine::PointList& points) {
    if (!finished) return;
    mapengine::Ring ring = points.points();
    // Repeats the first corner so that the drawn line closes: clicks A, B, C are shown as A-B-C-A.
    // The test is needed because front() on an empty ring is undefined. The area is worked out
    // from the points as traced.
    if (!ring.empty()) ring.push_back(ring.front());
    Celiang = true;
    casecoords::Create_Maplayer(mState.mapContext, kMeasureArea, EntityType::Line, this);
    mCanvas->drawShape(mapengine::Figure::line(ring), trackStyle());
    if (!points.isValidPolygon()) return;
    const double squareMetres =
        points.area(mCanvas->projectionCode() != 0 ? mapengine::ProjType::Geographic : mapengine::ProjType::GaussPlane);
    ui::notify(this, MeasureText::squareKilometres(squareMetres), ui::MsgIcon::Information, QStringLiteral("面积"));
    DistrictSeek::Remove_TempLayer(queryContext(), kMeasureArea);
    mCanvas->refresh();
  });
}

void frmMap::lengthOfSelected() {
  Reset_ToolChecks();
  check(QStringLiteral("mnu_Length"));
  const mapengine::MapEntity entity = mState.oSpaDB.entity(ooEntityOID);
  // Nothing selected yet, or the figure is gone: nothing to report.
  if (!entity.isValid()) return;
  ui::show(this, {MeasureText::selectedLength(entity.length()), QString(), ui::MsgIcon::None, ui::MsgButtons::Ok,
                  ui::MsgAnswer::Ok});
}

void frmMap::areaOfSelection() {
  Reset_ToolChecks();
  check(QStringLiteral("mnu_AreaCal"));
  double sum = 0;
  // Each selected entity adds its full area, so overlapping figures count more than once, and an
  // empty selection reports 0.
  for (qint64 oid : mCanvas->selection()) sum += mState.oSpaDB.entity(oid).area();
  ui::notify(this, MeasureText::squareKilometres(sum), ui::MsgIcon::Information, QStringLiteral("面积"));
}

// --- buffers ---

bool frmMap::askBufferWidth() {
  // The last accepted text is offered again. Cancelling forgets the text but leaves mBufferWidth
  // alone, so callers must go by the returned value.
  frmBuffWidth dialog(mBufferWidthText, this);
  if (dialog.exec() != QDialog::Accepted) {
    mBufferWidthText.clear();
    return false;
  }
  mBufferWidthText = dialog.Text1();
  mBufferWidth = MeasureText::number(mBufferWidthText);
  return true;
}

// Makes a layer with the buffer of one entity. The figure is first copied alone into a scratch
// layer, because buffering works on a whole layer and would otherwise take in its neighbours. The
// result is copied to the wanted name and both helper layers are deleted. False means that no such
// layer came about.
bool frmMap::MakeBuffer(qint64 entityOid, const QString& NewMaplayerName, double BufferWidth) {
  const mapengine::MapEntity entity = mState.oSpaDB.entity(entityOid);
  if (!entity.isValid()) return false;
  const MapLayer source = mState.oSpaDB.layer(entity.layerName());
  const QString scratchName = QStringLiteral("$MakeBufferTempMaplayer_") + NewMaplayerName;
  // Removes a scratch layer of the same name that may still be there, so that createLayer starts
  // with a free name.
  mState.oSpaDB.deleteLayer(scratchName);
  if (mState.oSpaDB.createLayer(scratchName, entity.type(), source.mapScale(), mapengine::LayerStorage::Memory) !=
      mapengine::MapError::None)
    return false;
  MapLayer scratch = mState.oSpaDB.layer(scratchName);
  // The projection type has to be carried over before buffering, since it decides how the width is
  // applied to the figure.
  scratch.setProjType(source.projType());
  bool made = scratch.addFigure(entity.figure()).ok();
  // The engine buffers geographic layers on a local plane and gives the polygon back in degrees.
  const QString bufferName = scratchName + QStringLiteral("_buffer");
  const MapLayer buffered = made ? scratch.buffer(BufferWidth, bufferName) : MapLayer();
  if (buffered.isValid()) {
    // The earlier layer of this name is dropped only once a new buffer exists, so the copy finds
    // the name free.
    mState.oSpaDB.deleteLayer(NewMaplayerName);
    buffered.copyAs(NewMaplayerName, mapengine::LayerStorage::Memory);
  }
  mState.oSpaDB.deleteLayer(scratchName);
  mState.oSpaDB.deleteLayer(bufferName);
  return buffered.isValid() && mState.oSpaDB.layer(NewMaplayerName).isValid();
}

void frmMap::runBufferQuery(qint64 entityOid) {
  // The former buffer leaves both the library and the compound map first. MakeBuffer then creates
  // the layer in the library and create adds it to the map, where Seek_By_Buffer needs it. If
  // either fails, no search is made and no list appears.
  mState.oSpaDB.deleteLayer(kBuffer);
  mCompoundMap.remove(kBuffer);
  if (!MakeBuffer(entityOid, kBuffer, mBufferWidth)) return;
  if (!mCompoundMap.create(kBuffer)) return;
  Seek_By_Buffer();
  showResultList();
}

// Common start of the three buffer items: asks for the width, marks the item and clears old
// drawings. On cancel the mark returns to its state before the click: an item that was off is now
// on, so before is false and it goes off again.
bool frmMap::startBuffer(const QString& item, bool removeLine) {
  const bool before = !isChecked(item);  // the click has toggled the mark already
  if (!askBufferWidth()) {
    check(item, before);
    return false;
  }
  // Set outright because a click on an item that was already marked has just toggled it off.
  check(item);
  const MapQueryContext context = queryContext();
  DistrictSeek::Remove_TempLayer(context, kBuffer);
  if (removeLine) DistrictSeek::Remove_TempLayer(context, kMeasureLine);
  mCanvas->refresh();
  return true;
}

void frmMap::bufferTraced() {
  if (!startBuffer(QStringLiteral("mnu_JiaoHuInputBuff"), true)) return;
  Reset_ToolChecks();
  mCanvas->setTool(mapcanvas::MapCanvas::Select);
  // The traced line is stored first because the buffer query works on an entity by its Oid; a line
  // that is not valid is drawn but not searched.
  mCanvas->trackShape(mapcanvas::ShapeTracker::Line, [this](bool finished, const mapengine::PointList& points) {
    if (!finished) return;
    MapLayer layer = casecoords::Create_Maplayer(mState.mapContext, kMeasureLine, EntityType::Line, this);
    const mapengine::Figure line = mapengine::Figure::line(points.points());
    mCanvas->drawShape(line, trackStyle());
    if (!points.isValidLine() || !layer.isValid()) return;
    runBufferQuery(layer.addFigure(line).first());
  });
}

// Only asks for the width and leaves the mark on. The next selected entity starts Timer1, and
// onTimer then runs the query with it.
void frmMap::bufferSelected() {
  startBuffer(QStringLiteral("mnu_SelectInputBuff"), false);
}

void frmMap::bufferTyped() {
  if (!startBuffer(QStringLiteral("mnu_ReadFileInputBuff"), true)) return;
  Reset_ToolChecks();
  mState.gShowCircle = false;
  mCanvas->setTool(mapcanvas::MapCanvas::Select);
  keyboardWindow()->showFor(FrmKeyBoardQue::Mode::Buffer);
}

FrmKeyBoardQue* frmMap::keyboardWindow() {
  if (!mKeyboard) {
    mKeyboard = new FrmKeyBoardQue(*this, this);
    connect(mKeyboard, &FrmKeyBoardQue::unloaded, this, [this] {
      check(QStringLiteral("mnu_ReadFileInputPoly"), false);
      // Closing the window counts as switching the tool off, so the next click on the item is
      // taken as the one that switches it on.
      mState.gToolClicks[size_t(QueryTool::FilePolygon)] = 2;
      check(QStringLiteral("mnu_ReadFileInputBuff"), false);
    });
  }
  return mKeyboard;
}

frmPointseekdataview* frmMap::attributeView() {
  if (!mAttributeView) {
    mAttributeView = new frmPointseekdataview({mState.gDicCache, mState.gMineralCache}, this);
    mAttributeView->setAttribute(Qt::WA_DeleteOnClose);
  }
  return mAttributeView;
}

void frmMap::RematePointQuery(qint64 entityOID) {
  const mapengine::MapEntity entity = mState.oSpaDB.entity(entityOID);
  const QString layer = entity.layerName();
  if (!layer.startsWith(QStringLiteral("远程"))) return;
  const std::optional<RemoteLayerRow> row = remoteLayerRow(layer);
  // Only areas of a known remote layer are listed; for others the attribute window is neither
  // created nor cleared.
  if (!row || entity.type() != mapengine::EntityType::Area) return;
  frmPointseekdataview* view = attributeView();
  view->clearAll();
  forms::LOADPROM box(this);
  box.setWindowTitle(QStringLiteral("进程提示"));
  box.setText(QStringLiteral("正在搜索, 请等候..."));
  view->Label1->setText(layer);
  const RemoteListing listing(ProgramFolder::filePath(QStringLiteral("RemoteMapData.MDB")), mState.gDicCache,
                              mState.gMineralCache);
  QStringList names;
  std::vector<bool> offered;
  // The two lists are filled in step, so entry i of offered belongs to entry i of names, as
  // tickedFields receives them side by side.
  for (const OfferedColumn& column : listing.offeredColumns(layer)) {
    names << column.name;
    offered.push_back(column.ticked);
  }
  // The comparison has to be made before the next line overwrites oldLayerName; it tells
  // tickedFields whether the same layer is being queried again.
  view->setFields(names, pointseek::tickedFields(names, offered, view->fldname_str, layer == view->oldLayerName));
  view->oldLayerName = layer;
  view->TableName = row->table;
  view->RemoteFillData(entityOID);
  box.unload();
  view->show();
}

// --- checks ---

void frmMap::enableServices() {
  // The checks and the print composer arrive with their subsystems: disabled until then.
  const bool checks = bool(mServices.overlapWindow);
  // The actions are used without a null test, so the menus and the toolbar must have been built
  // under exactly these names.
  mItems.value(QStringLiteral("mnu_CheckData"))->setEnabled(checks);
  mItems.value(QStringLiteral("TuXingJianYan"))->setEnabled(checks);
  // checkDistrict calls one service or the other depending on the selection and tests neither, so
  // the item is enabled only when both are set.
  mItems.value(QStringLiteral("mnu_AlarmSeek"))->setEnabled(mServices.checkProjectBound && mServices.alarmSeek);
  mItems.value(QStringLiteral("print_map"))->setEnabled(bool(mServices.printMap));
  mItems.value(QStringLiteral("mnu_Coord"))->setEnabled(bool(mServices.showCoordConversion));
}

// Checks one area for overlap. For a layer other than the case layer the project's table is
// switched to that layer while the overlap window is prepared and shown, and each way out after
// the switch puts the former name back.
void frmMap::checkOverlap() {
  static const QStringList layers = {kCaseLayer, schema::kArchiveTable, kRights, schema::kPlanningAreaTable,
                                     schema::kDelineationTable};
  // The current entity goes first; the first selected one is used only when there is none.
  const qint64 oid = mState.gCurEntityOID > 0 ? mState.gCurEntityOID : mCanvas->selection().item(0);
  const mapengine::MapEntity entity = mState.oSpaDB.entity(oid);
  if (!entity.isValid() || entity.type() != EntityType::Area || !layers.contains(entity.layerName())) {
    ui::notify(this, QStringLiteral("请选择要检查的矿区"), ui::MsgIcon::Critical, QStringLiteral("提示"));
    return;
  }
  coords::CurrentProject& project = mState.gCurProject;
  const QString formerTable = project.table;
  const mapengine::MapRect box = entity.bounds();
  // The order here is minX, maxX, minY, maxY, unlike the corner order that setViewRect takes.
  project.rect = {box.minX, box.maxX, box.minY, box.maxY};
  const QString layer = entity.layerName();
  if (layer == kCaseLayer) {
    // The case layer stands for the current project, so its own serial is used and no row is
    // looked up in the map database.
    project.printSqxh = project.sqxh;
  } else {
    const auto rows =
        mState.gMapDB
            ? mState.gMapDB->query(QStringLiteral("select * from ") + layer + QStringLiteral(" where OID=?"), {oid})
            : db::QueryResult(db::Recordset());
    if (!rows) ui::critical(this, QStringLiteral("矿区坐标读取失败，未能检查：") + rows.error().message);
    if (rows.isEmpty()) return;
    project.printSqxh = db::CaseSerial(qint64(rows.at(0).number(schema::kCaseSerial)));
    project.table = layer;
  }
  const auto cases =
      mState.gMainConn->query(QStringLiteral("select * from ") + project.table + QStringLiteral(" where 申请序号 =?"),
                              {project.printSqxh.value()});
  // An area that cannot be read is not checked: the overlap window would show another case's area.
  if (!cases) {
    project.table = formerTable;
    ui::critical(this, QStringLiteral("矿区坐标读取失败，未能检查：") + cases.error().message);
    return;
  }
  if (cases.isEmpty()) {
    project.table = formerTable;
    return;
  }
  project.cood = cases.at(0).text(schema::kAreaCoords);
  mServices.overlapWindow(this, project, project.cood);
  project.table = formerTable;
}

// With a district picked or nothing selected the general search window opens. Otherwise a single
// area is checked under its table and serial: the current project's for the case layer, the row
// found by Oid for the other three layers. Areas of further layers are ignored.
void frmMap::checkDistrict() {
  const mapengine::MapEntity entity = mState.oSpaDB.entity(ooEntityOID);
  const QString layer = entity.layerName();
  static const QStringList districts = {QStringLiteral("地区级行政区"), QStringLiteral("县行政区"),
                                        QStringLiteral("省行政区")};
  if (districts.contains(layer) || mCanvas->selection().isEmpty()) {
    mServices.alarmSeek(this);
    return;
  }
  if (entity.type() != EntityType::Area) return;
  if (layer == kCaseLayer) {
    mServices.checkProjectBound(this, mState.gCurProject.table, mState.gCurProject.sqxh.value(), 1);
  } else if (layer == kRights || layer == schema::kDelineationTable || layer == schema::kPlanningAreaTable) {
    const auto rows =
        mState.gMapDB ? mState.gMapDB->query(QStringLiteral("select * from ") + layer + QStringLiteral(" where OID=?"),
                                             {ooEntityOID})
                      : db::QueryResult(db::Recordset());
    if (!rows) ui::critical(this, db::errorText(rows.error()));
    if (!rows.isEmpty()) mServices.checkProjectBound(this, layer, qint64(rows.at(0).number(schema::kCaseSerial)), 1);
  }
}

// --- locate ---

void frmMap::openLocate() {
  frmOrientate window(*this, mState, this);
  window.exec();
}

// --- layout and closing ---

void frmMap::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // Lowered on minimising, so the resize that comes with restoring the window is treated like the
  // first one after load.
  if (event->type() == QEvent::WindowStateChange && isMinimized()) mResizeSeen = false;
}

void frmMap::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  if (isMinimized()) return;
  // The first resize only raises the flag; the ones after it redraw the map. Resizes of a
  // minimised window are left out before this point.
  if (mResizeSeen)
    mCanvas->refresh();
  else
    mResizeSeen = true;
}

// Runs from closeEvent and again from the destructor. The pointers turn null once their windows
// are deleted, so the second run finds nothing left to delete.
void frmMap::unloadWindows() {
  for (const QPointer<InfoPopup>& popup : std::as_const(mPopups))
    if (popup) popup->close();
  if (mResultList) {
    mResultList->blockSignals(true);
    delete mResultList.data();
  }
  if (mKeyboard) delete mKeyboard.data();
  if (mAttributeView) delete mAttributeView.data();
}

// Commits the map and the library first, then removes the dependent windows and the case and
// buffer drawings. The window deletes itself once control is back in the event loop, so holders of
// a pointer to it must not use it after closing.
void frmMap::closeEvent(QCloseEvent* event) {
  mCompoundMap.commit();
  mState.oSpaDB.commit();
  unloadWindows();
  casecoords::Renew_Maplayer(mState.mapContext, kCaseLayer);
  DistrictSeek::Remove_TempLayer(queryContext(), kBuffer);
  event->accept();
  deleteLater();
}

}  // namespace mapwindow
