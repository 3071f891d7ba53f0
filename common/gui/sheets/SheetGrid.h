#pragma once
// The grid a printed sheet (statistics, fee notices, Veridane lists) is printed from: sizes, texts, merge flags, fonts
// and alignments, held without a widget so that a printout can be laid out and checked in plain code.

#include <QString>
#include <QVector>

namespace sheets {

/// A printer font: family as the printouts name it (宋体, 黑体; substituted when drawn), size in
/// points, bold.
struct SheetFont {
  QString name = QStringLiteral("宋体");
  float size = 10.5f;
  bool bold = false;
};

/// Cell alignment codes: 0-2 left (top, centre, bottom), 3-5 centre, 6-8 right, in the same order.
enum SheetAlignment : int {
  LeftTop = 0,
  LeftCentre,
  LeftBottom,
  CentreTop,
  CentreCentre,
  CentreBottom,
  RightTop,
  RightCentre,
  RightBottom
};

/// A rows × columns grid. Widths and heights in twips; `left` and `top` are the grid's top-left
/// corner on the page (twips, may hold a fraction). Cells outside the grid read as empty; writes to them are
/// ignored.
class SheetGrid {
 public:
  SheetGrid() = default;
  SheetGrid(int rows, int cols);

  /// Resizes the grid; kept cells keep their contents, new ones are empty with the grid's font.
  void resize(int rows, int cols);
  int rows() const { return mRows; }
  int cols() const { return mCols; }

  double left = 0;
  double top = 0;
  SheetFont font;

  qint32 rowHeight(int row) const;
  void setRowHeight(int row, qint32 twips);
  qint32 colWidth(int col) const;
  void setColWidth(int col, qint32 twips);
  /// Sums of every row height and every column width, twips.
  qint32 height() const;
  qint32 width() const;

  QString text(int row, int col) const;
  void setText(int row, int col, const QString& text);

  bool mergeRow(int row) const;
  void setMergeRow(int row, bool merge);
  bool mergeCol(int col) const;
  void setMergeCol(int col, bool merge);

  int colAlignment(int col) const;
  void setColAlignment(int col, int alignment);
  /// A cell's own font and alignment; a new cell has the grid's font and alignment 0.
  SheetFont cellFont(int row, int col) const;
  void setCellFont(int row, int col, const SheetFont& font);
  int cellAlignment(int row, int col) const;
  void setCellAlignment(int row, int col, int alignment);

  /// Empties every text; sizes, flags, fonts and alignments stay.
  void clearTexts();

 private:
  struct Cell {
    QString text;
    SheetFont font;
    int alignment = 0;
  };
  bool inside(int row, int col) const { return row >= 0 && row < mRows && col >= 0 && col < mCols; }
  int index(int row, int col) const { return row * mCols + col; }

  int mRows = 0;
  int mCols = 0;
  QVector<qint32> mRowHeights;
  QVector<qint32> mColWidths;
  QVector<bool> mMergeRows;
  QVector<bool> mMergeCols;
  QVector<int> mColAlignments;
  QVector<Cell> mCells;
};

}  // namespace sheets
