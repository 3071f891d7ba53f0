#pragma once
// The coordinate grid `Area_Flex` of the tool's record editors (DC_Modify and DC_ModifyHD, one instance
// each): the forms library's grid with its floating editor `TxtEdit` and its commands, configured as
// the tool edits coordinates: plain-text cells, whole point numbers, the right-angle pre-fill, the
// coordinate-order warning and the pop-up menu `EDIT_MENU` ("编辑").
//
// Rows: row 0 the headings "序号", "拐点号", "X(起标高)"/"经度(起标高)", "Y(止标高)"/"纬度(止标高)",
// "矿体标识", "性质"; rows 1 to DataRows() the coordinate rows (a "*" row closes a ring and carries its
// 起标高, 止标高, 矿体标识 and 性质); one empty entry row last.
//
// A grid shown from a stored 区域坐标 gives back exactly the stored values of the cells nobody edited,
// and the editor writes 区域坐标 only when the grid was edited since the display (areaToSave()): a
// stored text the grid cannot read shows as an empty grid but is never erased by a save of another
// field.

#include "common/core/coords/grid/GridRows.h"

#include <QString>
#include <QVariant>
#include <QWidget>
#include <optional>

namespace forms {
class FlexGrid;
class GridCellEditing;
class GridCommands;
}  // namespace forms
class QMenu;

namespace veridane {

class AreaFlexGrid : public QWidget {
  Q_OBJECT
 public:
  explicit AreaFlexGrid(QWidget* parent = nullptr);
  ~AreaFlexGrid() override;

  /// Init_Area_Flex: lays the grid out and fills it from the record's 区域坐标 (Null, "" or a text the
  /// grid cannot read: no coordinate row). A filled grid takes its kind from row 1 (x and y both below
  /// 1000: 经纬坐标, index 1; else 直角坐标, index 0) and reports it by formatFound; an empty grid is
  /// headed by the last format index. The grid counts as unedited afterwards.
  void Init_Area_Flex(const QVariant& stored);
  /// Fills the grid from a coordinate string read from elsewhere (a file) as an edit: the grid counts as
  /// edited and reports MarkChanged. A string the grid cannot read leaves the grid as it was: false.
  bool readAreaText(const QString& stored);
  /// The click of the format list `AREACOM`: index 1 heads columns 2 and 3 "经度(起标高)"/"纬度(止标高)",
  /// any other "X(起标高)"/"Y(止标高)". The cells do not change.
  void AREACOM_Click(int index);
  int formatIndex() const { return mFormat; }

  /// Grid_To_Area_Str: the AreaCoord text of the rows ("" without coordinate rows). An empty 性质 of a
  /// "*" row becomes "1", in the text and in the cell.
  QString Grid_To_Area_Str();
  /// True when a cell, row or block was changed since the last Init_Area_Flex.
  bool edited() const { return mEdited; }
  /// The text to store in 区域坐标: Grid_To_Area_Str() when the grid was edited, else nullopt (the
  /// stored value stays as it is).
  std::optional<QString> areaToSave();

  /// The number of coordinate rows (DataRows).
  int DataRows() const { return mRows.dataRows(); }
  coords::grid::GridRows& rows() { return mRows; }
  forms::FlexGrid* flex() const { return mFlex; }
  forms::GridCellEditing* editing() const { return mEditing; }
  forms::GridCommands* commands() const { return mCommands; }
  QMenu* EDIT_MENU() const;

  /// The grid as laid out on its page: 6675 × 7215 twips.
  QSize sizeHint() const override;

 signals:
  /// The clerk changed the grid (MarkChanged is due).
  void MarkChanged();
  /// The kind found by a fill, as the index of `AREACOM`.
  void formatFound(int index);
  /// The sketch of the grid is to be drawn again.
  void sketchDue();

 private:
  void setUpGrid();
  void markEdited();

  coords::grid::GridRows mRows;
  int mZbType = coords::grid::kPlaneType;  // the degree mask is never used here
  int mFormat = 0;
  bool mEdited = false;
  forms::FlexGrid* mFlex = nullptr;
  forms::GridCellEditing* mEditing = nullptr;
  forms::GridCommands* mCommands = nullptr;
};

}  // namespace veridane
