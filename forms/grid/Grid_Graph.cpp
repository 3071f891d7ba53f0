/*
 * Joins the coordinate grid and the sketch into one control that shows either the table or the
 * drawing, in the same place. It holds the rows and the coordinate type and lends them by
 * reference to the objects that edit them. Text kept by setZB_String() reaches the rows in
 * init_grid_graph(); from there Show_Graph() checks them, builds the blocks and brings up the
 * drawing, while ZB_String() turns them back into text. Signals from the cell editor and the
 * commands mark the grid as changed, which makes the next drawing rebuild.
 */
#include "forms/grid/Grid_Graph.h"

#include "common/core/coords/grid/GridCheck.h"
#include "common/core/coords/grid/GridText.h"
#include "common/core/ui/MessageService.h"
#include "common/gui/ui/Twips.h"
#include "forms/coords/GaussZones.h"
#include "forms/grid/FlexGrid.h"
#include "forms/grid/FlexGridModel.h"
#include "forms/grid/GridCellEditing.h"
#include "forms/grid/GridCommands.h"
#include "forms/grid/SketchFrame.h"

#include <QFrame>
#include <QHeaderView>

using namespace coords::grid;

namespace {

GaussConversions mapEngineConversions() {
  // Both functions take three doubles, but w comes first in this one and last in the other; the
  // compiler would accept a mix-up.
  return {[](double w, double X, double Y) {
            const forms::CoordPoint p = forms::Trans_XY_To_LB(w, X, Y);
            return XYPair{p.x, p.y};
          },
          [](double L, double B, double w) {
            const forms::CoordPoint p = forms::Trans_LB_To_XY(L, B, w);
            return XYPair{p.x, p.y};
          }};
}

struct ColumnSpec {
  const char16_t* header;
  int width;  // twips
};
// Indexed by grid column, so the order counts. The widths add up to 6430 twips and fit the grid's
// 6732; the captions of columns 2 and 3 are replaced by Coor_Select().
const ColumnSpec kColumns[kColumnCount] = {
    {u"序号", 580},      {u"拐点号", 800}, {u"X_坐标(起标高)", 1400}, {u"Y_坐标(止标高)", 1400},
    {u"矿体标识", 1600}, {u"性质", 650}};

}  // namespace

namespace forms {

Grid_Graph::Grid_Graph(QWidget* parent) : QWidget(parent), mConversions(mapEngineConversions()) {
  setFixedSize(sizeHint());  // the control keeps its designed size (7155 × 5190 twips)
  buildWidgets();
  init_grid_graph();
}

Grid_Graph::~Grid_Graph() = default;

void Grid_Graph::buildWidgets() {
  mTxtFrame = new QFrame(this);
  mTxtFrame->setObjectName(QStringLiteral("TxtFrame"));
  mTxtFrame->setWindowTitle(QStringLiteral(" 坐 标 "));
  ui::placeInTwips(mTxtFrame, 90, 90, 6945, 4212);
  mAreaFlex = new FlexGrid(mRows, mTxtFrame);
  mAreaFlex->setObjectName(QStringLiteral("Area_Flex"));
  ui::placeInTwips(mAreaFlex, 192, 96, 6732, 3852);
  mEditing = new GridCellEditing(mRows, mAreaFlex, mZbType, this);
  mCommands = new GridCommands(mRows, mAreaFlex, mEditing, mZbType, this);

  mPicFrame = new SketchFrame(this);
  ui::placeInTwips(mPicFrame, 90, 90, 6945, 5085);
  mPicFrame->hide();

  // handled is an out-parameter the grid needs back at once, so this connection has to stay
  // direct, not queued.
  connect(mAreaFlex, &FlexGrid::keyDown, this,
          [this](QKeyEvent* e, bool& handled) { handled = mCommands->keyDown(e); });
  connect(mAreaFlex, &FlexGrid::keyTyped, mEditing, &GridCellEditing::startFromKey);
  connect(mAreaFlex, &FlexGrid::cellDoubleClicked, mEditing, &GridCellEditing::startFromDoubleClick);
  connect(mAreaFlex, &FlexGrid::leaveCell, mEditing, &GridCellEditing::EDIT_FLEX_GRID);
  connect(mAreaFlex, &FlexGrid::gotFocus, mEditing, &GridCellEditing::EDIT_FLEX_GRID);
  connect(mAreaFlex, &FlexGrid::scrolled, mEditing, &GridCellEditing::drop);
  connect(mAreaFlex, &FlexGrid::rightPressed, mCommands, &GridCommands::rightPressed);
  connect(mEditing, &GridCellEditing::cellChanged, this, &Grid_Graph::markChanged);
  connect(mEditing, &GridCellEditing::editStarted, this, &Grid_Graph::Raise_EnableStatus);
  connect(mCommands, &GridCommands::gridChanged, this, &Grid_Graph::markChanged);
  connect(mCommands, &GridCommands::typeDetected, this, &Grid_Graph::SetZBType);
  connect(mCommands, &GridCommands::commandDone, this, &Grid_Graph::Raise_EnableStatus);
  connect(mPicFrame, &SketchFrame::coordinatesRequested, this, &Grid_Graph::COORCOM);
}

QSize Grid_Graph::sizeHint() const {
  return {ui::twipsToPixels(7155), ui::twipsToPixels(5190)};
}

void Grid_Graph::setPrinter(printing::ProgramPrinter* printer) {
  mPicFrame->setPrinter(printer);
}

void Grid_Graph::init_grid_graph() {
  mGridChanged = false;
  mNeedRedraw = true;
  mTxtFrame->move(ui::twipsToPixels(90), ui::twipsToPixels(90));
  mPicFrame->move(mTxtFrame->pos());
  mPicFrame->initialise();
  setUpGrid();
  // Runs after setUpGrid(), which empties the rows. Without stored text the grid stays empty and
  // mZbType keeps its value.
  if (!mZbText.isEmpty()) Fill_Grid();
  mPicFrame->setScalePct(100);
  mEditing->reset();
  if (!mPicFrame->isHidden()) Show_Graph(NoElevationRules);
}

void Grid_Graph::setUpGrid() {
  mRows.clear();
  mAreaFlex->syncRows();
  mAreaFlex->setCurrentCell(1, kFirstCellColumn);
  for (int c = 0; c < kColumnCount; ++c) {
    mAreaFlex->setColumnWidth(c, ui::twipsToPixels(kColumns[c].width));
    mAreaFlex->gridModel()->setHeader(c, QString::fromUtf16(kColumns[c].header));
  }
  Coor_Select();
}

void Grid_Graph::Fill_Grid() {
  const std::optional<int> type = coords::grid::Fill_Grid(mZbText, mRows);
  // Text that yields no type leaves the type and the headers as they were, and sends no signal.
  if (!type) return;
  mAreaFlex->syncRows();
  mZbType = *type;
  Coor_Select();
  emit SetZBType(mZbType);
  Raise_EnableStatus();
}

void Grid_Graph::Coor_Select() {
  // Everything but the plane type gets the longitude and latitude captions.
  const bool geographic = mZbType != kPlaneType;
  mAreaFlex->gridModel()->setHeader(ColX,
                                    geographic ? QStringLiteral("经度(起标高)") : QStringLiteral("X_坐标(起标高)"));
  mAreaFlex->gridModel()->setHeader(ColY,
                                    geographic ? QStringLiteral("纬度(止标高)") : QStringLiteral("Y_坐标(止标高)"));
}

void Grid_Graph::Flex_Enabled(bool T_F) {
  mAreaFlex->setEnabled(T_F);
}

bool Grid_Graph::Check_ZB_Rows(int test_flg) {
  int blocks = 0;
  const bool accepted =
      ui::shownValue(this, coords::grid::Check_ZB_Rows(mRows, mZbType, test_flg, blocks, ui::askOver(this)));
  mPicFrame->setBlockCount(blocks);
  mAreaFlex->syncRows();
  return accepted;
}

void Grid_Graph::Check_ZB(int test_flg) {
  mCheckResult = Check_ZB_Rows(test_flg);
}

void Grid_Graph::Area_Calc() {
  if (!Check_ZB_Rows(NoElevationRules)) return;
  const BlockModel model = Build_Blocks(mRows, mConversions);
  mAreaFlex->syncRows();
  mAreaText = netAreaText(model.blocks);
}

void Grid_Graph::Graph_Draw(int test_flg) {
  Show_Graph(test_flg);
}

void Grid_Graph::Show_Graph(int test_flg) {
  if (!Check_ZB_Rows(test_flg)) {
    COORCOM();
    return;
  }
  // The check above runs on every call, but an unchanged grid is shown again without a rebuild.
  // The flags are cleared only at the end, so a refused check leaves the rebuild due.
  if (mNeedRedraw || mGridChanged) {
    mPicFrame->rebuild(Build_Blocks(mRows, mConversions));
    mAreaFlex->syncRows();
  }
  mTxtFrame->hide();
  mPicFrame->show();
  mNeedRedraw = false;
  mGridChanged = false;
}

void Grid_Graph::COORCOM() {
  mPicFrame->hide();
  mTxtFrame->show();
  emit FrameZB();
}

QString Grid_Graph::ZB_String() {
  // Stored as well as returned, so a later init_grid_graph() reloads the rows as they stood here.
  mZbText = Build_ZB_String(mRows);
  mAreaFlex->syncRows();
  return mZbText;
}

void Grid_Graph::setZB_String(const QString& areaCoord) {
  // Only kept here: the grid goes on showing its old rows until init_grid_graph() runs.
  mZbText = ui::shownValue(this, Get_XY_Area(areaCoord));
}

void Grid_Graph::Raise_EnableStatus() {
  // An empty grid still counts its header row and the entry row, so 2 means no data and 3 means
  // one data row.
  emit EnableStatus(mRows.rowCount() > 2);
}

void Grid_Graph::markChanged() {
  // Set before the signal, so that a receiver asking for the drawing gets a rebuilt one.
  mGridChanged = true;
  emit ZBChanged();
}

}  // namespace forms
