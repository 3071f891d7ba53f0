/*
 * Composes a printed map page in its own window, with a reduced preview of the paper on the left
 * and tabs of settings on the right. The boxes in mElements are in twips of the preview page, mRt
 * is the number of those twips per millimetre of paper, and the text fields hold the print
 * position, centre, scale and corners as the working values. Commands and drags change fields or
 * boxes and then call Layout_Page(), which works out the dependent sizes and places everything.
 * For printing, sheet() collects fields, switches and boxes into one MapSheet for MapSheetPrinter.
 * The preview's maps are opened separately from the map window's, from the same library.
 */
#include "veltrane/mapprint/frmPrintMap.h"

#include "common/core/db/DbErrorText.h"
#include "veltrane/mapprint/CanvasSheetMap.h"
#include "veltrane/mapprint/MapSheetPrinter.h"
#include "veltrane/mapprint/PreviewPage.h"
#include "veltrane/mapprint/SheetLegend.h"

#include "common/core/db/Connection.h"
#include "common/core/db/SchemaNames.h"
#include "common/core/runtime/VbNumbers.h"
#include "common/core/ui/MessageService.h"
#include "common/gui/printing/ProgramPrinter.h"
#include "common/gui/ui/Twips.h"
#include "forms/grid/CellEditBox.h"
#include "mapcanvas/MapCanvas.h"
#include "mapengine/MapEntity.h"
#include "mapengine/MapLibrary.h"
#include "veltrane/map/LayerDisplayDialog.h"
#include "veltrane/map/frmMap.h"
#include "veltrane/session/AppState.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>

namespace mapprint {

namespace {

// The QPointer turns null by itself when the composer is deleted, so open() needs no notice of the
// closing to know that it must create a new one.
QPointer<frmPrintMap>& openComposer() {
  static QPointer<frmPrintMap> composer;
  return composer;
}

// The text fields are the only store for position, centre and scale, so calculations read their
// numbers back through here.
double value(const QLineEdit* box) {
  return vb::val(box->text());
}

// Fifteen significant digits let a coordinate survive the trip through a text field. Qt's default
// of six would turn 38512345.678 into 3.85123e+07, and the view would jump when the value is read
// back.
QString number(double v) {
  return QString::number(v, 'g', 15);
}

QLineEdit* readOnlyBox(const QString& text = {}) {
  auto* box = new QLineEdit(text);
  box->setReadOnly(true);
  return box;
}

// The name column of a registration layer's case table; empty for another layer.
QString nameColumn(const QString& layer) {
  if (layer == schema::kRegisterTable) return schema::kMineName;
  if (layer == schema::kPlanningAreaTable) return QStringLiteral("区域名称");
  if (layer == schema::kDelineationTable) return QStringLiteral("矿区名称");
  return {};
}

const char* const kSwitchCaptions[] = {"图  例", "编  号", "比例尺", "日  期", "单  位",
                                       "制图员", "边  框", "列  表", "标  尺", "面状图"};
// In the order of the captions, so scale, date, unit, border and area fill start switched on. The
// index is also the one setSwitch() receives, so the tables and the switch numbers must stay in
// step.
const bool kSwitchDefaults[] = {false, false, true, true, true, false, true, false, false, true};
const char* const kTextCaptions[] = {" 图  名", " 编  号", " 比例尺", " 日  期", " 单  位", " 制  图"};
// Entry 0 is the title, 1 to 5 are the foot texts. The date is empty here because load() fills in
// the current day.
const char* const kTextDefaults[] = {"矿业权分布图", "95-1103", "1:10000", "", "Ostrovar", " 制图人"};

// Window heights in twips, chosen by setPortrait().
constexpr double kLandscapeHeight = 5055;
constexpr double kPortraitHeight = 7440;

}  // namespace

// One composer exists at a time. While it is open a further call only brings it forward, and the
// arguments of that call are not used. The window deletes itself on closing, so a caller should
// not keep the returned pointer for later.
frmPrintMap* frmPrintMap::open(session::AppState& state, mapwindow::frmMap& source, printing::ProgramPrinter& printer,
                               bool paperManual) {
  QPointer<frmPrintMap>& composer = openComposer();
  if (!composer) {
    composer = new frmPrintMap(state, source, printer, paperManual, &source);
    composer->setAttribute(Qt::WA_DeleteOnClose);
  }
  composer->show();
  composer->raise();
  composer->activateWindow();
  return composer;
}

// Widgets come first, then the canvas signals, then load(), which relies on both: the texts it
// sets reach the page's labels through the handlers made in buildTextTab().
frmPrintMap::frmPrintMap(session::AppState& state, mapwindow::frmMap& source, printing::ProgramPrinter& printer,
                         bool paperManual, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      mState(state),
      mSource(source),
      mPrinter(printer),
      mPaperManual(paperManual) {
  setWindowTitle(QStringLiteral("打印地图"));
  source.installEventFilter(this);  // the composer closes with the map window
  buildWindow();
  connectMaps();
  load();
}

// The canvases are child widgets and outlive the compound map members, so they are detached here.
// restoreFills() does nothing if closeEvent() has already run it.
frmPrintMap::~frmPrintMap() {
  restoreFills();
  for (mapcanvas::MapCanvas* canvas : {CompoundMap1, CompoundMap2, CompoundMap3}) canvas->setCompoundMap(nullptr);
}

// --- building ---

void frmPrintMap::buildWindow() {
  auto* root = new QHBoxLayout(this);
  root->setContentsMargins(4, 4, 4, 4);
  mPageHost = new QWidget(this);
  mPageHost->setFixedWidth(ui::twipsToPixels(kPreviewWidth, this) + 2);
  Picture1 = new PreviewPage(mPageHost);
  // Sibling widgets stack in the order they are created, so CompoundMap3 starts beneath
  // CompoundMap1, and CompoundMap2 starts on top.
  CompoundMap3 = new mapcanvas::MapCanvas(Picture1);
  CompoundMap1 = new mapcanvas::MapCanvas(Picture1);
  CompoundMap2 = new mapcanvas::MapCanvas(Picture1);
  CompoundMap1->setObjectName(QStringLiteral("CompoundMap1"));
  CompoundMap2->setObjectName(QStringLiteral("CompoundMap2"));
  CompoundMap3->setObjectName(QStringLiteral("CompoundMap3"));
  Picture1->setMaps(CompoundMap3, CompoundMap1, CompoundMap2);
  // The legend sample stays hidden until setSwitch() turns the legend on.
  CompoundMap2->hide();
  root->addWidget(mPageHost);
  PICScr = new QScrollBar(Qt::Vertical, this);
  PICScr->setRange(0, 1000);
  PICScr->setSingleStep(120);
  PICScr->setPageStep(600);
  PICScr->hide();
  root->addWidget(PICScr);

  auto* panel = new QVBoxLayout;
  SSTab2 = new QTabWidget(this);
  SSTab2->addTab(buildSwitchTab(), QStringLiteral("显 示"));
  SSTab2->addTab(buildRangeTab(), QStringLiteral("范 围"));
  SSTab2->addTab(buildPaperTab(), QStringLiteral("纸张"));
  SSTab2->addTab(buildTextTab(), QStringLiteral("题注"));
  SSTab2->addTab(buildListTab(), QStringLiteral("列表"));
  SSTab2->setCurrentIndex(2);
  panel->addWidget(SSTab2);
  auto* buttons = new QGridLayout;
  CmdPrintSet_ = new QPushButton(QStringLiteral("设置"));
  cmdPrint_ = new QPushButton(QStringLiteral("打印"));
  cmdCancel = new QPushButton(QStringLiteral("退出"));
  Command2 = new QPushButton(QStringLiteral("图例配置"));
  Command1 = new QPushButton(QStringLiteral("自动排列"));
  buttons->addWidget(Command1, 0, 0);
  buttons->addWidget(Command2, 0, 1);
  buttons->addWidget(CmdPrintSet_, 1, 0);
  buttons->addWidget(cmdPrint_, 1, 1);
  buttons->addWidget(cmdCancel, 2, 1);
  panel->addLayout(buttons);
  panel->addStretch();
  root->addLayout(panel);

  connect(CmdPrintSet_, &QPushButton::clicked, this, &frmPrintMap::CmdPrintSet);
  connect(cmdPrint_, &QPushButton::clicked, this, &frmPrintMap::cmdPrint);
  connect(cmdCancel, &QPushButton::clicked, this, &QWidget::close);
  connect(Command1, &QPushButton::clicked, this, &frmPrintMap::autoArrange);
  connect(Command2, &QPushButton::clicked, this, &frmPrintMap::legendSettings);
  connect(PICScr, &QScrollBar::valueChanged, this, [this](int v) {
    placePage();
    (void)v;
  });
}

QWidget* frmPrintMap::buildSwitchTab() {
  auto* tab = new QWidget;
  auto* grid = new QGridLayout(tab);
  for (int i = 0; i < SwitchCount; ++i) {
    ChkVisible[i] = new QCheckBox(QString::fromUtf8(kSwitchCaptions[i]));
    ChkVisible[i]->setChecked(kSwitchDefaults[i]);
    // Fills five rows downwards before starting the next column: switch 7 lands in row 2 of column
    // 1.
    grid->addWidget(ChkVisible[i], i % 5, i / 5);
    // clicked reports only the user's click. The setChecked() inside setSwitch() therefore does
    // not lead back here.
    connect(ChkVisible[i], &QCheckBox::clicked, this, [this, i](bool on) { setSwitch(i, on); });
  }
  return tab;
}

// The centre and the scale can be typed. The four corners are read-only because they are results,
// taken from a canvas extent or from a range drawn on the map.
QWidget* frmPrintMap::buildRangeTab() {
  auto* tab = new QWidget;
  auto* grid = new QGridLayout(tab);
  TxtcX = new QLineEdit(QStringLiteral("0"));
  TxtcY = new QLineEdit(QStringLiteral("0"));
  Txtr = readOnlyBox(QStringLiteral("1："));
  Txtr->setEnabled(false);
  TxtRt = new QLineEdit(QStringLiteral("10000"));
  txtUrx = readOnlyBox(), txtUry = readOnlyBox(), txtLlx = readOnlyBox(), txtLly = readOnlyBox();
  grid->addWidget(new QLabel(QStringLiteral("中心经度(X)：")), 0, 0);
  grid->addWidget(TxtcX, 0, 1, 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("中心纬度(Y)：")), 1, 0);
  grid->addWidget(TxtcY, 1, 1, 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("比例尺：")), 2, 0);
  grid->addWidget(Txtr, 2, 1);
  grid->addWidget(TxtRt, 2, 2);
  grid->addWidget(new QLabel(QStringLiteral("右上")), 3, 0);
  grid->addWidget(txtUrx, 3, 1);
  grid->addWidget(txtUry, 3, 2);
  grid->addWidget(new QLabel(QStringLiteral("左下")), 4, 0);
  grid->addWidget(txtLlx, 4, 1);
  grid->addWidget(txtLly, 4, 2);
  cmdCurWindow_ = new QPushButton(QStringLiteral("当前窗口"));
  cmdPick_ = new QPushButton(QStringLiteral("指定范围"));
  grid->addWidget(cmdCurWindow_, 5, 1);
  grid->addWidget(cmdPick_, 5, 2);
  connect(cmdCurWindow_, &QPushButton::clicked, this, &frmPrintMap::cmdCurWindow);
  connect(cmdPick_, &QPushButton::clicked, this, &frmPrintMap::cmdPick);
  connect(TxtRt, &QLineEdit::editingFinished, this, &frmPrintMap::scaleEntered);
  connect(TxtcX, &QLineEdit::editingFinished, this, &frmPrintMap::centreEntered);
  connect(TxtcY, &QLineEdit::editingFinished, this, &frmPrintMap::centreEntered);
  return tab;
}

// The position fields are in millimetres and read-only; paperChanged(), Layout_Page() and the
// drags write them. The texts given here last only until load() applies the chosen paper.
QWidget* frmPrintMap::buildPaperTab() {
  auto* tab = new QWidget;
  auto* grid = new QGridLayout(tab);
  Combo1 = new QComboBox;
  Combo1->addItems(paperNames());
  Txtpw = readOnlyBox(), txtph = readOnlyBox();
  grid->addWidget(Combo1, 0, 0, 1, 2);
  grid->addWidget(Txtpw, 1, 0);
  grid->addWidget(new QLabel(QStringLiteral("X")), 1, 1);
  grid->addWidget(txtph, 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("（MM）")), 1, 3);
  auto* position = new QGroupBox(QStringLiteral("打印位置："));
  auto* pos = new QGridLayout(position);
  TpaperX0 = readOnlyBox(QStringLiteral("5")), TpaperY0 = readOnlyBox(QStringLiteral("20"));
  TpaperX1 = readOnlyBox(QStringLiteral("200")), TpaperY1 = readOnlyBox(QStringLiteral("220"));
  pos->addWidget(new QLabel(QStringLiteral("左上")), 0, 0);
  pos->addWidget(TpaperX0, 0, 1);
  pos->addWidget(TpaperY0, 0, 2);
  pos->addWidget(new QLabel(QStringLiteral("右下")), 1, 0);
  pos->addWidget(TpaperX1, 1, 1);
  pos->addWidget(TpaperY1, 1, 2);
  grid->addWidget(position, 2, 0, 1, 4);
  Option1 = new QRadioButton(QStringLiteral("纵向"));
  Option2 = new QRadioButton(QStringLiteral("横向"));
  Option2->setChecked(true);
  grid->addWidget(Option1, 3, 0);
  grid->addWidget(Option2, 3, 2);
  // activated fires for the user's choice only, so load() can set the index without starting a
  // layout too early.
  connect(Combo1, &QComboBox::activated, this, [this] { paperChanged(); });
  connect(Option1, &QRadioButton::clicked, this, [this] { setPortrait(true); });
  connect(Option2, &QRadioButton::clicked, this, [this] { setPortrait(false); });
  return tab;
}

QWidget* frmPrintMap::buildTextTab() {
  auto* tab = new QWidget;
  auto* grid = new QGridLayout(tab);
  for (int i = 0; i < 6; ++i) {
    Maptxt[i] = new QLineEdit(QString::fromUtf8(kTextDefaults[i]));
    grid->addWidget(new QLabel(QString::fromUtf8(kTextCaptions[i])), i, 0);
    grid->addWidget(Maptxt[i], i, 1);
    // textChanged also fires for setText() from code. Writing the scale caption or the date into
    // the field is therefore enough to update the label on the page.
    connect(Maptxt[i], &QLineEdit::textChanged, this, [this, i](const QString& text) {
      QLabel* label = i == 0 ? Picture1->lHead() : Picture1->lFoot(i);
      label->setText(text);
      label->adjustSize();
      if (i == ShowScale) Picture1->update();  // the page draws the scale bar from the label
    });
  }
  // The caption is always derived from TxtRt, so it cannot be typed here.
  Maptxt[2]->setReadOnly(true);
  return tab;
}

// The table's three columns are the row number, the picked figure's name and its OID.
// Make_SubjectAnno() reads the first and the last, the printed list the first two.
QWidget* frmPrintMap::buildListTab() {
  auto* tab = new QWidget;
  auto* grid = new QGridLayout(tab);
  TxtRows = new QLineEdit(QStringLiteral("6"));
  GridInfo = new QTableWidget(6, 3);
  GridInfo->horizontalHeader()->hide();
  GridInfo->verticalHeader()->hide();
  // The identifier column is 1 pixel wide, in effect hidden: no least width of the style.
  GridInfo->horizontalHeader()->setMinimumSectionSize(1);
  TxtEditGrid = new forms::CellEditBox(GridInfo);
  ChkPickUp = new QCheckBox(QStringLiteral("拾取"));
  grid->addWidget(new QLabel(QStringLiteral("行数：")), 0, 0);
  grid->addWidget(TxtRows, 0, 1);
  grid->addWidget(ChkPickUp, 0, 2);
  grid->addWidget(GridInfo, 1, 0, 1, 3);
  connect(TxtRows, &QLineEdit::textChanged, this, &frmPrintMap::setRowCount);
  connect(ChkPickUp, &QCheckBox::clicked, this, &frmPrintMap::setPickUp);
  return tab;
}

// CompoundMap1 is the map the user works on, and CompoundMap3 follows it. A drag means one of
// three things depending on the mode: picking, panning the content, or moving the map's box on the
// page.
void frmPrintMap::connectMaps() {
  // The engine's switches map onto the canvas: Boolean members 3 and 4 (keyboard and wheel) and the
  // frame band's member 34 (no interaction) are turned off; event 9/21/11 are the press, move and
  // release signals, 31 (figure picked) entitySelected, 42 (view changed) viewDrawn; event 10 (the
  // tool switch) is a right click.
  CompoundMap3->setInteractionSwitches(false, false, false);
  CompoundMap1->setInteractionSwitches(true, false, false);
  CompoundMap2->setInteractionSwitches(true, false, false);
  CompoundMap2->setTool(mapcanvas::MapCanvas::Pan);
  // Each drawn view of CompoundMap1 passes its scale and centre to CompoundMap3, so code that
  // changes the view needs to set only the first.
  connect(CompoundMap1, &mapcanvas::MapCanvas::viewDrawn, this,
          [this] { CompoundMap3->setScaleAndCentre(CompoundMap1->scale(), CompoundMap1->centre()); });
  connect(CompoundMap1, &mapcanvas::MapCanvas::mousePressed, this, [this](int button, const QPoint& at) {
    // Marks the map as the current element; edgesReleased() uses this to decide whose box a
    // dragged edge belongs to.
    Picture1->setMapCurrent(true);
    if (button == Qt::RightButton) {
      const int tool = CompoundMap1->tool();
      CompoundMap1->setTool(tool == mapcanvas::MapCanvas::Pan ? mapcanvas::MapCanvas::Select
                                                              : mapcanvas::MapCanvas::Pan);
      return;
    }
    // While picking or panning, the drag belongs to the canvas and no move of the box may begin.
    if (ChkPickUp->isChecked() || CompoundMap1->tool() == mapcanvas::MapCanvas::Pan) return;
    mMapMove = true;
    mMoveFrom = at;
  });
  connect(CompoundMap1, &mapcanvas::MapCanvas::mouseMoved, this, [this](int, const QPoint& at) {
    if (ChkPickUp->isChecked()) return;
    // The corners follow the pan as it goes; the centre is taken over once, on release.
    if (CompoundMap1->tool() == mapcanvas::MapCanvas::Pan) copyCorners();
    if (mMapMove) {
      const QPoint delta = at - mMoveFrom;
      Picture1->showOutline(movedBox(mElements.map, delta));
    }
  });
  connect(CompoundMap1, &mapcanvas::MapCanvas::mouseReleased, this, [this](int, const QPoint& at) { mapReleased(at); });
  connect(CompoundMap1, &mapcanvas::MapCanvas::entitySelected, this, &frmPrintMap::pickFigure);
  connectLegendMove();
  connect(Picture1, &PreviewPage::edgesReleased, this, &frmPrintMap::edgesReleased);
  connect(Picture1, &PreviewPage::elementDragged, this, [this] { Picture1->readBack(mElements); });
}

void frmPrintMap::connectLegendMove() {
  // A drag on the legend sample moves its box on the page, as a drag on the preview map moves the
  // map's, unless the legend sample pans (its tool from the opening on; a right click sets it again).
  // The pressed map keeps the mouse until the release, wherever the pointer goes, and the outline
  // lies over the page and the maps alike.
  connect(CompoundMap2, &mapcanvas::MapCanvas::mousePressed, this, [this](int button, const QPoint& at) {
    if (button == Qt::RightButton) CompoundMap2->setTool(mapcanvas::MapCanvas::Pan);
    if (CompoundMap2->tool() == mapcanvas::MapCanvas::Pan) return;
    // Makes the legend the current element, so an edge dragged next resizes the legend and not the
    // map.
    Picture1->setMapCurrent(false);
    mLegendMove = true;
    mLegendFrom = at;
    Picture1->showOutline(mElements.legend, PreviewPage::Outline::Legend);
  });
  connect(CompoundMap2, &mapcanvas::MapCanvas::mouseMoved, this, [this](int, const QPoint& at) {
    if (mLegendMove) Picture1->showOutline(movedBox(mElements.legend, at - mLegendFrom), PreviewPage::Outline::Legend);
  });
  connect(CompoundMap2, &mapcanvas::MapCanvas::mouseReleased, this, [this](int, const QPoint& at) {
    Picture1->hideOutline();
    if (CompoundMap2->tool() == mapcanvas::MapCanvas::Pan || !mLegendMove) return;
    mLegendMove = false;
    // The legend takes its new place; its outline stays around it.
    mElements.legend = movedBox(mElements.legend, at - mLegendFrom);
    Picture1->readBack(mElements);
    Picture1->place(mElements);
    Picture1->showOutline(mElements.legend, PreviewPage::Outline::Legend);
  });
}

// Converts the pointer's path from screen pixels to page twips and shifts the box by it; the size
// stays the same.
QRectF frmPrintMap::movedBox(const QRectF& box, const QPoint& pixels) const {
  return box.translated(Picture1->toTwips(pixels.x()), Picture1->toTwips(pixels.y()));
}

// --- opening ---

void frmPrintMap::load() {
  GridInfo->setColumnWidth(0, ui::twipsToPixels(300, this));
  GridInfo->setColumnWidth(1, ui::twipsToPixels(2200, this));
  GridInfo->setColumnWidth(2, 1);
  for (int r = 0; r < GridInfo->rowCount(); ++r) GridInfo->setItem(r, 0, new QTableWidgetItem(QString::number(r + 1)));
  GridInfo->setCurrentCell(0, 0);
  TxtEditGrid->followCurrentCell();
  mElements.map = QRectF(0, 0, 4000, 3000);
  mElements.legend = QRectF(QPointF(0, 0), legendSize(0));
  mElements.title = QRectF(1200, 200, 3000, 300);
  const int handle = mSource.oCompoundMap().libraryHandle();
  const QString name = mSource.oCompoundMap().name();
  mapcanvas::MapCanvas* source = mSource.canvas();
  for (int i = 0; i < 6; ++i) Picture1->lFoot(i)->setText(i == 0 ? QString() : Maptxt[i]->text());
  Picture1->lHead()->setText(Maptxt[0]->text());
  Picture1->readBack(mElements);
  // Keeps the size that stands after readBack() but returns the title to its starting place.
  mElements.title = QRectF(1200, 200, mElements.title.width(), mElements.title.height());
  // A map that cannot be opened leaves its canvas empty and the rest of the window working. The
  // frame map is tried only after the preview map has opened.
  if (mPreviewCompound.attach(handle) && mPreviewCompound.open(name)) {
    CompoundMap1->setCompoundMap(&mPreviewCompound);
    // Takes over the map window's projection, so corners read from either canvas are in the same
    // coordinates.
    CompoundMap1->setProjection(source->projectionMode(), source->projectionCode());
    if (mFrameCompound.attach(handle) && mFrameCompound.open(name)) {
      CompoundMap3->setCompoundMap(&mFrameCompound);
      CompoundMap3->setProjection(source->projectionMode(), source->projectionCode());
    }
  }
  // The legend sample draws its own plane drawing.
  if (mapengine::MapLibrary* library = mapengine::MapLibrary::fromHandle(handle);
      library && SheetLegend::openSampleMap(*library, mLegendCompound)) {
    CompoundMap2->setCompoundMap(&mLegendCompound);
    CompoundMap2->setProjection(1, 0);
  }
  Option2->setChecked(true);
  // No signal follows from this; the paper takes effect with setPortrait() below.
  Combo1->setCurrentIndex(4);
  Maptxt[3]->setText(sheetDate(QDate::currentDate()));
  // Applies the starting state of the page's texts, border, list and ruler. The area fill is left
  // out, so the map's own fills are changed only once the user clicks that switch.
  for (int i = ShowNumber; i <= ShowRuler; ++i) setSwitch(i, ChkVisible[i]->isChecked());
  setPortrait(false);
  cmdCurWindow();
  // cmdCurWindow() has changed the scale and the height of the map's box, so the paper's layout is
  // worked out once more from the new values.
  paperChanged();
  Picture1->readBack(mElements);
  placeTitle(mElements);
  Picture1->place(mElements);
  autoArrange();
}

// --- page settings ---

int frmPrintMap::paper() const {
  return Combo1->currentIndex();
}

bool frmPrintMap::portrait() const {
  return Option1->isChecked();
}

// Applies the chosen paper and orientation. The position fields are written first and mRt next,
// because the map's box, the canvas scale and the later layout are computed from them.
void frmPrintMap::paperChanged() {
  const int p = paper();
  const PrintPosition position = paperPosition(p, portrait());
  TpaperX0->setText(QString::number(position.x0));
  TpaperX1->setText(QString::number(position.x1));
  TpaperY0->setText(QString::number(position.y0));
  TpaperY1->setText(QString::number(position.y1));
  // The combo box gives -1 when nothing is chosen, which must not index the table.
  if (p >= 0) {
    Txtpw->setText(QString::number(paperTable()[p].shortSide));
    txtph->setText(QString::number(paperTable()[p].longSide));
  }
  // Preview twips per millimetre of paper: multiplying by it goes from paper to preview, dividing
  // goes back. When it is half of kTwipsPerMm, the maps show the page at half size.
  mRt = previewScale(kPreviewWidth, p, portrait());
  Picture1->setPaperScale(mRt);
  // The page's maps draw their texts at the page's size, as the rest of the sheet.
  if (mRt > 0)
    for (mapcanvas::MapCanvas* canvas : {CompoundMap1, CompoundMap2, CompoundMap3}) canvas->showPage(mRt / kTwipsPerMm);
  // Takes the map's bottom at nine tenths of the lower print position, leaving room below it. With
  // Y0 at 20 and Y1 at 220 the height is 198 - 20 = 178 mm, times mRt.
  mElements.map.setHeight((value(TpaperY1) * 0.9 - value(TpaperY0)) * mRt);
  placeMap(mElements, value(TpaperX0), value(TpaperY0), value(TpaperX1), mRt);
  Picture1->place(mElements);
  // Follows the placing of the boxes, because the extent read back for the corners depends on the
  // canvas's size.
  showAtScale();
  Maptxt[2]->setText(scaleCaption(TxtRt->text()));
  Layout_Page();
  autoArrange();
}

// Also called from code, hence the setting of both buttons; setChecked() does not raise clicked,
// so nothing runs twice. paperChanged() must come before the arranging, which works on boxes sized
// for the new orientation.
void frmPrintMap::setPortrait(bool portraitPage) {
  Option1->setChecked(portraitPage);
  Option2->setChecked(!portraitPage);
  paperChanged();
  if (portraitPage) {
    autoArrange();
    arrangePortrait(mElements);
  } else {
    arrangeLandscape(mElements);
  }
  Picture1->place(mElements);
  setWindowHeightTwips(portraitPage ? kPortraitHeight : kLandscapeHeight);
}

void frmPrintMap::setWindowHeightTwips(double twips) {
  setFixedSize(sizeHint().width(), ui::twipsToPixels(twips, this));
  // The 8 pixels are the layout's top and bottom margins of 4 each. Layout_Page() follows because
  // the need for the scroll bar depends on this height.
  mPageHost->setFixedHeight(height() - 8);
  Layout_Page();
}

// Pushes the typed scale and centre to the canvas, then reads the corners back from the extent it
// shows, so the range fields agree with the preview.
void frmPrintMap::showAtScale() {
  CompoundMap1->setScaleAndCentre(controlScale(value(TxtRt), mRt), {value(TxtcX), value(TxtcY)});
  copyCorners();
}

// The centre of the view the corners hold: their midpoints (a centre shifted by a fixed 0.01 map
// units, about a kilometre on a map in degrees, would print another place than the preview shows).
void frmPrintMap::takeCentreOfCorners() {
  TxtcX->setText(number((value(txtLlx) + value(txtUrx)) * 0.5));
  TxtcY->setText(number((value(txtLly) + value(txtUry)) * 0.5));
}

// Reads what the canvas shows now, so it belongs after a change of the view or of the canvas's
// size.
void frmPrintMap::copyCorners() {
  const mapengine::MapRect extent = CompoundMap1->visibleExtent();
  txtLlx->setText(number(extent.minX));
  txtLly->setText(number(extent.minY));
  txtUrx->setText(number(extent.maxX));
  txtUry->setText(number(extent.maxY));
}

void frmPrintMap::scaleEntered() {
  showAtScale();
  // Goes by way of the text field, whose handler passes the caption on to the page and its scale
  // bar.
  Maptxt[2]->setText(scaleCaption(TxtRt->text()));
  Layout_Page();
}

void frmPrintMap::centreEntered() {
  showAtScale();
  Layout_Page();
}

// Runs on each change of the text. Typing 12 sets one row for the "1" and twelve after the "2";
// rows cut off lose their cells, and added ones get only their number.
void frmPrintMap::setRowCount() {
  const double rows = vb::roundHalfEven(value(TxtRows));
  // Outside 0 to 10000 the table keeps its rows, so elsewhere the typed count is limited by
  // rowCount(). Halves round to the even number: 2.5 gives 2 and 3.5 gives 4.
  if (rows >= 0 && rows <= 10000) {
    const int old = GridInfo->rowCount();
    GridInfo->setRowCount(int(rows));
    for (int r = old; r < int(rows); ++r) GridInfo->setItem(r, 0, new QTableWidgetItem(QString::number(r + 1)));
  }
  Layout_Page();
}

// --- the page ---

void frmPrintMap::Layout_Page() {
  const int p = paper();
  placeMap(mElements, value(TpaperX0), value(TpaperY0), value(TpaperX1), mRt);
  const double pageHeight = previewPageHeight(kPreviewWidth, p, portrait());
  if (pageHeight > 0) Picture1->resize(ui::twipsToPixels(kPreviewWidth, this), ui::twipsToPixels(pageHeight, this));
  // Counted in characters of the name column; listBoxSize() gets it with the measured size of one
  // full-width character.
  int longest = 0;
  for (int r = 0; r < GridInfo->rowCount(); ++r)
    if (const QTableWidgetItem* item = GridInfo->item(r, 1)) longest = std::max(longest, int(item->text().size()));
  if (const std::optional<SheetFonts> fonts = sheetFonts(p)) {
    // The printer's list font measured in twips (points × 20 are twips at any resolution).
    QFont font(QStringLiteral("宋体"));
    font.setPointSizeF(fonts->list);
    const QFontMetricsF metrics(font, Picture1);
    // An inch has 1440 twips, so at 96 dpi one pixel of the font's measure counts as 15.
    const double toTwips = 1440.0 / Picture1->logicalDpiY();
    const QSizeF list =
        listBoxSize(metrics.height() * toTwips, metrics.horizontalAdvance(QStringLiteral("土")) * toTwips,
                    int(value(TxtRows)), longest, mRt);
    mElements.list.setSize(list);
  }
  // The lower position is a result here and not an input: it overwrites what the field held, so a
  // method that wants another bottom must change the boxes.
  TpaperY1->setText(number(printBottom(mElements, value(TpaperY0), mRt)));
  Picture1->setRulerVisible(ChkVisible[ShowRuler]->isChecked());
  Picture1->place(mElements);
  placePage();
  CompoundMap1->refresh();
}

void frmPrintMap::placePage() {
  // The page starts 120 twips down; a page higher than the window scrolls.
  const int top = ui::twipsToPixels(120, this);
  const int excess = Picture1->height() - mPageHost->height();
  PICScr->setVisible(excess > 0);
  // The extra 600 twips let the page's end scroll clear of the edge. At 96 dpi a page of 700
  // pixels in a host of 500 has an excess of 200 and a maximum of 240; fully scrolled it sits at 8
  // - 240 = -232 and ends 32 pixels above the host's bottom.
  if (excess > 0) PICScr->setMaximum(excess + ui::twipsToPixels(600, this));
  Picture1->move(0, top - (excess > 0 ? PICScr->value() : 0));
}

void frmPrintMap::autoArrange() {
  Picture1->readBack(mElements);
  // The qualified name calls the namespace's free function; without it this method would be meant.
  // readBack() comes first so that the arranging starts from the elements as they stand on the
  // page.
  mapprint::autoArrange(mElements);
  Picture1->place(mElements);
}

// Ends a drag according to the mode: nothing while picking, new corners and centre after panning,
// a new print position after moving the box.
void frmPrintMap::mapReleased(const QPoint& at) {
  if (ChkPickUp->isChecked()) return;
  Picture1->hideOutline();
  if (CompoundMap1->tool() == mapcanvas::MapCanvas::Pan) {
    copyCorners();
    takeCentreOfCorners();
    return;
  }
  if (!mMapMove) return;
  mMapMove = false;
  const QPoint delta = at - mMoveFrom;
  // A plain click moves nothing, and returning here keeps the position fields from being rounded
  // for it.
  if (delta.isNull()) return;
  // The map box moves on the page; the print position takes its new place in whole millimetres.
  QRectF box = movedBox(mElements.map, delta);
  // With mRt at 30 a top of 1234 twips is 41.13 mm and is stored as 41. The box itself is not
  // assigned: Layout_Page() places the map from these fields, so it lands on the whole millimetre.
  TpaperY0->setText(QString::number(std::lround(box.top() / mRt)));
  TpaperX0->setText(QString::number(std::lround(box.left() / mRt)));
  TpaperY1->setText(QString::number(std::lround(box.bottom() / mRt)));
  TpaperX1->setText(QString::number(std::lround(box.right() / mRt)));
  Layout_Page();
}

// Gives the resized box to the map or to the legend, whichever was pressed last. The position
// fields come from the map's box in either case.
void frmPrintMap::edgesReleased(const QRectF& element) {
  Picture1->hideOutline();
  if (Picture1->mapCurrent())
    mElements.map = element;
  else
    mElements.legend = element;
  Picture1->place(mElements);
  // Placing the box may have resized the canvas and with it the visible extent, so the corners are
  // read after it and the centre from the corners.
  copyCorners();
  const QRectF& map = mElements.map;
  TpaperX0->setText(number(float(map.left() / mRt)));
  TpaperX1->setText(number(float(map.right() / mRt)));
  TpaperY0->setText(number(float(map.top() / mRt)));
  TpaperY1->setText(number(float(map.bottom() / mRt)));
  takeCentreOfCorners();
  Layout_Page();
}

// --- the map window's view ---

void frmPrintMap::cmdCurWindow() {
  mapcanvas::MapCanvas* source = mSource.canvas();
  const mapengine::MapRect extent = source->visibleExtent();
  txtLlx->setText(number(extent.minX));
  txtLly->setText(number(extent.minY));
  txtUrx->setText(number(extent.maxX));
  txtUry->setText(number(extent.maxY));
  takeCentreOfCorners();
  // Gives the map's box the proportions of the source canvas: 800 by 600 pixels turn a width of
  // 4000 twips into a height of 3000. A canvas without width is skipped to avoid the division.
  if (source->width() > 0) mElements.map.setHeight(double(source->height()) * mElements.map.width() / source->width());
  Picture1->place(mElements);
  CompoundMap1->setViewRect(value(txtLlx), value(txtLly), value(txtUrx), value(txtUry));
  // The reverse of showAtScale(): here the view decides the scale, and TxtRt is filled from it.
  TxtRt->setText(QString::number(sheetScale(CompoundMap1->scale(), mRt)));
  Maptxt[2]->setText(scaleCaption(TxtRt->text()));
  Layout_Page();
}

// Steps behind the map window and lets the user draw the range there. The method returns at once;
// the callback does the rest when the drawing ends.
void frmPrintMap::cmdPick() {
  lower();
  mSource.raise();
  mSource.activateWindow();
  // The composer may be closed and deleted before the drawing ends, so the callback holds a
  // guarded pointer and tests it first.
  QPointer<frmPrintMap> self(this);
  mSource.canvas()->trackShape(4, [self](bool finished, const mapengine::PointList& points) {
    if (!self) return;
    mapengine::MapRect rect;
    for (const mapengine::MapPoint& p : points.points()) rect.include(p);
    // A drawing that was broken off, or one without width or height, leaves the fields as they
    // were. The size test also protects the division below; the window comes back in either case.
    if (finished && !rect.empty && rect.width() > 0 && rect.height() > 0) {
      self->txtLlx->setText(number(rect.minX));
      self->txtLly->setText(number(rect.minY));
      self->txtUrx->setText(number(rect.maxX));
      self->txtUry->setText(number(rect.maxY));
      self->TxtcX->setText(number((rect.minX + rect.maxX) * 0.5));
      self->TxtcY->setText(number((rect.minY + rect.maxY) * 0.5));
      // The box keeps its width and takes the range's proportions: 2000 by 1000 map units make it
      // half as high as wide.
      self->mElements.map.setHeight(self->mElements.map.width() * std::abs(rect.height() / rect.width()));
      self->Picture1->place(self->mElements);
      self->CompoundMap1->setViewRect(rect.minX, rect.minY, rect.maxX, rect.maxY);
      self->TxtRt->setText(QString::number(sheetScale(self->CompoundMap1->scale(), self->mRt)));
      self->Maptxt[2]->setText(scaleCaption(self->TxtRt->text()));
    }
    self->Layout_Page();
    self->raise();
    self->activateWindow();
  });
}

// --- switches and the list ---

void frmPrintMap::setSwitch(int index, bool on) {
  if (index < 0 || index >= SwitchCount) return;
  ChkVisible[index]->setChecked(on);
  if (index == ShowLegend) {
    // The legend's size depends on how many layers are visible, so they are counted again at each
    // switching.
    int shown = 0;
    for (int i = 0; i < mPreviewCompound.count(); ++i)
      if (const auto config = mPreviewCompound.at(i); config && config->visible) ++shown;
    mElements.legend.setSize(legendSize(shown));
    CompoundMap2->setVisible(on);
    Picture1->place(mElements);
    if (on) Make_Legend();
  } else if (index >= ShowNumber && index <= ShowCartographer) {
    Picture1->lFoot(index)->setVisible(on);
  } else if (index == ShowBorder) {
    Picture1->setBorderVisible(on);
  } else if (index == ShowList) {
    Picture1->footAnnoBox()->setVisible(on);
  } else if (index == ShowRuler) {
    Picture1->setRulerVisible(on);
  } else if (index == ShowAreas) {
    // The fill of the map's areas; the map window's own fills come back when the composer closes.
    const bool remember = mSavedFills.isEmpty();
    for (int i = 0; i < mPreviewCompound.count(); ++i) {
      std::optional<mapengine::LayerConfig> config = mPreviewCompound.at(i);
      if (!config || config->image) continue;
      // Only the first switching stores the fills. A later one would record values this switch had
      // already changed, and restoreFills() could not bring back the originals.
      if (remember) mSavedFills.append({config->name, config->style.showFill});
      config->style.showFill = on;
      mPreviewCompound.update(*config);
    }
    CompoundMap1->refresh();
  }
}

// Finds layers by name, so one that is gone is passed over. Clearing the list makes a second call
// harmless and lets a later switching store afresh.
void frmPrintMap::restoreFills() {
  for (const auto& [name, fill] : mSavedFills)
    if (std::optional<mapengine::LayerConfig> config = mPreviewCompound.config(name)) {
      config->style.showFill = fill;
      mPreviewCompound.update(*config);
    }
  mSavedFills.clear();
}

// Starting to pick empties the names and OIDs of the rows in use and returns to the first row;
// stopping keeps what was picked. The select tool is needed because the figures arrive through the
// canvas's entitySelected signal.
void frmPrintMap::setPickUp(bool on) {
  ChkPickUp->setChecked(on);
  if (!on) {
    CompoundMap1->setTool(mapcanvas::MapCanvas::Select);
    Layout_Page();
    return;
  }
  CompoundMap1->setTool(mapcanvas::MapCanvas::Select);
  // The typed count can exceed the table when setRowCount() has refused it: with 20000 typed over
  // six rows, six are emptied.
  const int rows = std::min(int(value(TxtRows)), GridInfo->rowCount());
  for (int r = 0; r < rows; ++r) {
    GridInfo->setItem(r, 1, new QTableWidgetItem);
    GridInfo->setItem(r, 2, new QTableWidgetItem);
  }
  GridInfo->setCurrentCell(0, 0);
}

// Puts a clicked figure into the list. The OID leads to the case's serial number in the map
// database, and the serial to the name in the main database. A failed query is shown, a missing
// row ends the pick silently.
void frmPrintMap::pickFigure(qint64 oid) {
  if (!ChkPickUp->isChecked() || !mState.gMapDB || !mState.gMainConn) return;
  const QString layer = mState.oSpaDB.entity(oid).layerName();
  const QString column = nameColumn(layer);
  // Only the three registration layers have a case table of their name; their names are fixed.
  if (column.isEmpty()) return;
  const auto sqxh =
      mState.gMapDB->scalar(QStringLiteral("select 申请序号 from ") + layer + QStringLiteral(" where OID=?"), {oid});
  if (!sqxh) ui::critical(this, db::errorText(sqxh.error()));
  if (!sqxh || !sqxh->isValid() || sqxh->isNull()) return;
  const auto named = mState.gMainConn->scalar(
      QStringLiteral("select ") + column + QStringLiteral(" from ") + layer + QStringLiteral(" where 申请序号=?"),
      {*sqxh});
  if (!named) ui::critical(this, db::errorText(named.error()));
  if (!named || !named->isValid()) return;
  const QVariant& name = *named;
  // Without a current cell currentRow() is -1, and the pick goes into the first row.
  const int r = std::max(0, GridInfo->currentRow());
  if (r >= GridInfo->rowCount()) return;
  GridInfo->setItem(r, 0, new QTableWidgetItem(QString::number(r + 1)));
  GridInfo->setItem(r, 1, new QTableWidgetItem(name.toString()));
  GridInfo->setItem(r, 2, new QTableWidgetItem(QString::number(oid)));
  // Reads the numbers and OIDs back from the table, so the row must be filled before this call.
  Make_SubjectAnno(layer);
  // Moves on so that successive clicks fill successive rows. The last row stays current, and a
  // further pick replaces it.
  GridInfo->setCurrentCell(r + 1 < GridInfo->rowCount() ? r + 1 : r, 2);
  Layout_Page();
}

// Rebuilds the sample from the preview's layers and shows the part that was drawn. Without a
// result the old view stays, and the canvas is still refreshed.
void frmPrintMap::Make_Legend() {
  mapengine::MapLibrary* library = mapengine::MapLibrary::fromHandle(mPreviewCompound.libraryHandle());
  if (!library || !mLegendCompound.isOpen()) return;
  if (const std::optional<mapengine::MapRect> view =
          SheetLegend::Make_Legend(*library, mPreviewCompound, mLegendCompound))
    CompoundMap2->setViewRect(view->minX, view->minY, view->maxX, view->maxY);
  CompoundMap2->refresh();
}

// Passes on the whole table, blank rows included, as pairs of row number and OID text.
void frmPrintMap::Make_SubjectAnno(const QString& layer) {
  QList<QPair<QString, QString>> rows;
  for (int r = 0; r < GridInfo->rowCount(); ++r) {
    const QTableWidgetItem* number = GridInfo->item(r, 0);
    const QTableWidgetItem* oid = GridInfo->item(r, 2);
    rows.append({number ? number->text() : QString(), oid ? oid->text() : QString()});
  }
  SheetLegend::Make_SubjectAnno(mPreviewCompound, layer, rows);
}

void frmPrintMap::legendSettings() {
  mapwindow::LayerDisplayDialog dialog(mPreviewCompound, this);
  if (dialog.exec() == QDialog::Accepted) CompoundMap1->refresh();
  // Switches the legend off whether the dialog was accepted or not. Switching it on again counts
  // the visible layers and builds the sample anew.
  setSwitch(ShowLegend, false);
}

// --- printing ---

MapSheet frmPrintMap::sheet() const {
  MapSheet s;
  s.paper = paper();
  s.portrait = portrait();
  s.rt = mRt;
  s.x0 = value(TpaperX0), s.y0 = value(TpaperY0), s.x1 = value(TpaperX1), s.y1 = value(TpaperY1);
  for (int i = 0; i < SwitchCount; ++i) s.switches[i] = ChkVisible[i]->isChecked();
  s.centreX = value(TxtcX), s.centreY = value(TxtcY), s.scale = value(TxtRt);
  s.view = CompoundMap1->visibleExtent();
  s.llx = value(txtLlx), s.lly = value(txtLly), s.urx = value(txtUrx), s.ury = value(txtUry);
  s.title = Maptxt[0]->text();
  // Starts at 1 because entry 0 is the title, kept separately.
  for (int i = 1; i < 6; ++i) s.footTexts[i] = Maptxt[i]->text();
  // The lesser of the typed count and the table's rows, so the loop never asks for a row beyond
  // the table.
  s.rowCount = std::min(int(value(TxtRows)), GridInfo->rowCount());
  for (int r = 0; r < s.rowCount; ++r) {
    const QTableWidgetItem* n = GridInfo->item(r, 0);
    const QTableWidgetItem* t = GridInfo->item(r, 1);
    s.rows.append({n ? n->text() : QString(), t ? t->text() : QString()});
  }
  s.elements = mElements;
  Picture1->readBack(s.elements);
  // The labels come from the shared state, which is why cmdPrint() fills them before it calls
  // sheet().
  s.ruler.x = mState.sheetRulerX;
  s.ruler.y = mState.sheetRulerY;
  s.ruler.ySub = mState.sheetRulerYSub;
  return s;
}

bool frmPrintMap::Print_test() const {
  return MapSheetPrinter(mPrinter, mPaperManual).Print_test(sheet());
}

// Settles the ruler labels, prints, and keeps any degree labels the printer worked out for later
// use.
void frmPrintMap::cmdPrint() {
  TpaperX1->setText(number(value(TpaperX1)));
  TpaperY1->setText(number(value(TpaperY1)));
  // Plane labels are computed from the corners only for projection code 0; otherwise the kept
  // tables go into the sheet as they are.
  if (CompoundMap1->projectionCode() == 0) {
    RulerLabels labels;
    fillPlaneRulerLabels(labels, value(txtLlx), value(txtLly), value(txtUrx), value(txtUry));
    mState.sheetRulerX = labels.x;
    mState.sheetRulerY = labels.y;
  }
  // A hidden legend is passed as null, so the sheet map has no legend canvas to draw from.
  CanvasSheetMap maps(CompoundMap1, CompoundMap2->isVisible() ? CompoundMap2 : nullptr);
  MapSheetPrinter printer(mPrinter, mPaperManual);
  const SheetPrintResult result = printer.Print_Map(sheet(), maps, this);
  if (const std::optional<DegreeRuler>& degrees = printer.degreeRuler()) {
    // The degree ruler's labels replace the first entries of the kept tables.
    for (size_t k = 0; k < degrees->x.size() && k < 11; ++k) mState.sheetRulerX[int(k)] = degrees->x[k].label;
    for (size_t k = 0; k < degrees->y.size() && k < 6; ++k) {
      mState.sheetRulerY[int(k)] = degrees->y[k].label;
      mState.sheetRulerYSub[int(k)] = degrees->y[k].minutes;
    }
  }
  if (result == SheetPrintResult::Failed) ui::critical(this, QStringLiteral("打印机错误！"), QStringLiteral("错误"));
  if (result == SheetPrintResult::RulerRefused) close();
}

// Works on the program's own printer device, so what is set here applies to the jobs that follow.
void frmPrintMap::CmdPrintSet() {
  QPageSetupDialog dialog(&mPrinter.device(), this);
  dialog.exec();
  activateWindow();
}

// --- window events ---

void frmPrintMap::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // Coming back to the window lays the page out again. Until mRt is set there is no scale to
  // compute with, so earlier activations are passed over.
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && mRt > 0) Layout_Page();
}

bool frmPrintMap::eventFilter(QObject* watched, QEvent* event) {
  // Closes the composer and then leaves the event to the map window, whose own closing goes on as
  // usual.
  if (watched == &mSource && event->type() == QEvent::Close) close();
  return QWidget::eventFilter(watched, event);
}

void frmPrintMap::closeEvent(QCloseEvent* event) {
  // The fills go back before the window is deleted, while the preview's compound map is still
  // open.
  restoreFills();
  QWidget::closeEvent(event);
}

}  // namespace mapprint
