#pragma once
// The parts of a loaded report layout: the header (a row of tReport), the grid cells (rows of
// tReport_Grid) and the free text boxes (rows of tReport_Case), with the row and column geometry
// derived from the cells when the layout loads. All lengths are twips at scale 1.

#include <QString>
#include <QtGlobal>
#include <vector>

namespace report {

/// Source types of cells and boxes.
enum SourceType : int { SourceValueCode = 1, SourcePageNumber = 4, SourceNotPrinted = 5 };
constexpr int kMergedCell = 3;  // fCellType of a cell that spans fColS columns and fRowS rows

struct ReportHeader {
  qint32 ID = 0;
  QString fReportNote;  // the layout's name
  float fLeft = 0;      // position of the layout's top-left corner on the sheet
  float fTop = 0;
  float fWidth = 0;  // size of the whole layout
  float fHeight = 0;
  float fSideWidth = 0;
  qint32 fRowS = 0;  // grid rows and columns
  qint32 fColS = 0;
  quint8 fCLipMode = 0;  // 0 cut across and down, 1 down only, 2 across only, other: not cut
  QString fDataSource;
  QString fDataTable;
  QString fPicture;
  float fMapScale = 0;
  qint32 fCaseNumber = 0;  // number of text boxes
};

/// The text attributes that cells and boxes share.
struct ReportText {
  QString fSideStyle;     // border digits top, bottom, left, right: the line width in pixels, 0 none
  QString fText;          // the value code before binding, the text to print after
  quint8 fTextStyle = 0;  // alignment 0-9
  quint8 fTextClip = 0;
  float fTextAngle = 0;
  float fRowSpacing = 0;   // extra space between lines
  float fBrimSpacing = 0;  // inner margin on every side
  QString fFontName;
  QString fFontSize;  // points, a decimal number as text
  bool fFontBold = false;
  bool fFontItalic = false;
};

struct ReportCell : ReportText {
  qint32 ID = 0;
  quint8 fCellType = 0;
  QString fTag;  // after binding: the code of a list cell or the format of a page-number cell
  /// Not drawn: a cell under a merged cell (other than its first), or a part hidden on the licence
  /// copy's continuation pages.
  bool covered = false;
  qint32 fRowS = 0;  // span of a merged cell; on a covered cell, the merged cell's row and column
  qint32 fColS = 0;
  qint32 fHeight = 0;  // the cell's rectangle; a merged cell's covers its whole span
  qint32 fWidth = 0;
  qint32 fTop = 0;
  qint32 fLeft = 0;
  float fSideWidth = 0;
  quint8 fSourceType = 0;
};

struct ReportCase : ReportText {
  qint32 ID = 0;
  quint8 fCaseType = 0;
  QString fTag;
  bool hidden = false;  // the text is not drawn (its borders are)
  float fLeft = 0;
  float fTop = 0;
  float fWidth = 0;
  float fHeight = 0;
  float fSideWidth = 0;
  qint16 fSourceType = 0;
};

/// The layout's cells indexed (column, row), columns 0 to 2 × fColS and rows 0 to fRowS. The
/// layout's cells sit at columns 1 to fColS and rows 1 to fRowS; the rest stay empty.
class CellGrid {
 public:
  /// Empties the grid and gives it columns 0..maxColumn and rows 0..maxRow (none for negatives).
  void reset(int maxColumn, int maxRow);
  int maxColumn() const { return mMaxColumn; }
  int maxRow() const { return mMaxRow; }
  bool contains(int column, int row) const;
  /// The cell at (column, row); the position must lie in the grid.
  ReportCell& at(int column, int row);
  const ReportCell& at(int column, int row) const;

 private:
  int mMaxColumn = -1;
  int mMaxRow = -1;
  std::vector<ReportCell> mCells;
};

/// Left edge and width of the grid columns, top edge and height of the grid rows, from 1; index 0
/// and indices past the grid read 0.
class GridGeometry {
 public:
  void reset(int columns, int rows);
  double left(int column) const { return valueAt(mLeft, column); }
  double width(int column) const { return valueAt(mWidth, column); }
  double top(int row) const { return valueAt(mTop, row); }
  double height(int row) const { return valueAt(mHeight, row); }
  void setColumn(int column, double left, double width);
  void setRow(int row, double top, double height);

 private:
  static double valueAt(const std::vector<double>& v, int i) { return i >= 0 && i < int(v.size()) ? v[size_t(i)] : 0; }
  std::vector<double> mLeft, mWidth, mTop, mHeight;
};

}  // namespace report
