#pragma once
// `Grid_Graph`, the coordinate grid control: it holds the area coordinates of one record (区域坐标, an
// AreaCoord string), shows them as rows of a grid for editing (one row per corner point, a block-end
// row "*" with 起标高, 止标高, 矿体标识 and 性质 after the points of each block), checks them, draws a
// sketch of the area (plan view and vertical projection) and prints it. Two frames share its place: the
// coordinate frame (start state) and the sketch frame.
//
// How a case screen embeds it (as `Grid_Graph1`):
// 1. When the screen opens or its record is cleared: setZB_Type(0), setZB_String(""), init_grid_graph().
// 2. To show a stored record: setZB_String(区域坐标 or "" for Null), then init_grid_graph(); the
//    control emits SetZBType with the type it found and EnableStatus. Always write ZB_String before
//    init_grid_graph: after a read the held text is the built string, which does not fill the grid.
// 3. When the clerk picks the coordinate type ("直角坐标" 0, "经纬坐标" 1): setZB_Type(index), Coor_Select().
// 4. To save: store ZB_String() in 区域坐标.
// 5. Before completing a case: Check_ZB(0) (1 on the planning-area screen); when CheckZB() is false
//    call COORCOM() and stop.
// 6. To show the sketch: Graph_Draw(0) (1 on the planning-area screen and the one-area figure window,
//    2 in the overlap figure window).
// 7. A read-only viewer calls Flex_Enabled(false).
// Signals: ZBChanged (mark the record edited), EnableStatus (enable 计 算 and 图 形 when true, the type
// list only when false), SetZBType (select that index in the type list), FrameZB (show again what the
// sketch frame covered). The host hands the program's printer with setPrinter().
//
// Checks and text conversions are coords::grid's (GridCheck, GridText); messages go through the
// message service.

#include "common/core/coords/grid/GridBlocks.h"
#include "common/core/coords/grid/GridRows.h"

#include <QWidget>

namespace forms {

class FlexGrid;
class GridCellEditing;
class GridCommands;
}  // namespace forms

class QFrame;

namespace forms {

class SketchFrame;
}  // namespace forms

namespace printing {
class ProgramPrinter;
}

namespace forms {

class Grid_Graph : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QString ZB_String READ ZB_String WRITE setZB_String)
  Q_PROPERTY(int ZB_Type READ ZB_Type WRITE setZB_Type)
  Q_PROPERTY(QString Area_Size READ Area_Size)
  Q_PROPERTY(bool CheckZB READ CheckZB)

 public:
  explicit Grid_Graph(QWidget* parent = nullptr);
  ~Grid_Graph() override;

  /// Initialises the control and fills the grid from the string last written to ZB_String.
  void init_grid_graph();
  /// Checks the rows with test_flg (0 full, 1 without the elevation rules, 2 without the coordinate
  /// rules); on failure shows the coordinate frame, else shows the sketch, rebuilt after an
  /// initialisation or an edit.
  void Graph_Draw(int test_flg);
  /// Checks the rows (test_flg 1) and, when they pass, computes Area_Size.
  void Area_Calc();
  /// Captions columns 2 and 3 by ZB_Type: "经度(起标高)"/"纬度(止标高)" for geographic,
  /// "X_坐标(起标高)"/"Y_坐标(止标高)" for plane.
  void Coor_Select();
  /// Enables or disables the grid (disabled, it takes no input).
  void Flex_Enabled(bool T_F);
  /// Checks the rows with test_flg; the result is CheckZB().
  void Check_ZB(int test_flg);

  /// Read: the AreaCoord string built from the rows ("" without data rows); empty 性质 cells become
  /// "1". Values the clerk did not edit come back as they were stored.
  QString ZB_String();
  /// Write: keeps the stored string (converted to line text) for the next init_grid_graph; the grid
  /// itself does not change. A string that cannot be read gives an empty grid.
  void setZB_String(const QString& areaCoord);
  /// The net area of the last Area_Calc, "0.000" and a blank, in km²; "" before any.
  QString Area_Size() const { return mAreaText; }
  /// The coordinate type: 0 plane rectangular, 1 geographic. Writing changes nothing else (call
  /// Coor_Select for the captions); the checks use the new type at once.
  int ZB_Type() const { return mZbType; }
  void setZB_Type(int type) { mZbType = type; }
  /// The result of the last Check_ZB; false before any.
  bool CheckZB() const { return mCheckResult; }
  /// Shows the coordinate frame, as the button "坐 标" does, and emits FrameZB.
  void COORCOM();

  /// The printer the sketch is printed on; not owned (null: the system's default printer).
  void setPrinter(printing::ProgramPrinter* printer);

  QSize sizeHint() const override;

 signals:
  /// The clerk changed the grid's content.
  void ZBChanged();
  /// After a fill, each editing command and each start of a cell edit: true when the grid holds data.
  void EnableStatus(bool enabled);
  /// The coordinate type found by a fill or settled by a paste.
  void SetZBType(int zbType);
  /// The coordinate frame is shown again.
  void FrameZB();

 private:
  void buildWidgets();
  void setUpGrid();
  void Fill_Grid();
  void Show_Graph(int test_flg);
  bool Check_ZB_Rows(int test_flg);
  void Raise_EnableStatus();
  void markChanged();

  coords::grid::GridRows mRows;
  int mZbType = coords::grid::kPlaneType;
  QString mZbText;
  bool mGridChanged = false;
  bool mNeedRedraw = false;
  QString mAreaText;
  bool mCheckResult = false;
  coords::grid::GaussConversions mConversions;

  QFrame* mTxtFrame = nullptr;
  FlexGrid* mAreaFlex = nullptr;
  GridCellEditing* mEditing = nullptr;
  GridCommands* mCommands = nullptr;
  SketchFrame* mPicFrame = nullptr;
};

}  // namespace forms
