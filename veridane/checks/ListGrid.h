#pragma once
// The rows of texts behind the tool's two project grids (the check list and the reconciliation
// list): the column layout of the kind, one row per project (row 0 here is grid row 1), the ticks in
// column 0 and the sort. Each list fills its rows and colours them in its own way.

#include "veridane/checks/ListRows.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

namespace veridane::checks {

struct ListColumn {
  QString heading;  // a two-line heading holds a carriage return
  double widthMm = 0;
  Qt::Alignment alignment = Qt::AlignHCenter;  // of the data cells
  bool dates = false;                          // the cells hold dates as "yyyy.mm.dd"
};

class ListGrid {
 public:
  /// selectionKey: the column whose text names a ticked row in the selection line.
  explicit ListGrid(int selectionKey) : mSelectionKey(selectionKey) {}
  virtual ~ListGrid() = default;

  qint16 kind() const { return mKind; }
  bool delineation() const { return mKind == 2; }
  const QList<ListColumn>& columns() const { return mColumns; }
  int columnCount() const { return int(mColumns.size()); }

  int rowCount() const { return int(mRows.size()); }
  const QList<QStringList>& rows() const { return mRows; }
  const QStringList& row(int r) const { return mRows.at(r); }
  QString cell(int r, int c) const { return mRows.at(r).value(c); }
  void setCell(int r, int c, const QString& text) { mRows[r][c] = text; }
  void clear() { mRows.clear(); }

  /// Count_Checked_Rows: the rows whose column 0 is exactly the tick.
  int checkedCount() const { return countTickedRows(mRows); }
  bool ticked(int r) const { return mRows.at(r).value(0) == kTick; }
  void setTicked(int r, bool on) { mRows[r][0] = on ? kTick : QString(); }

  /// 全选 (0) ticks every row, 全选 without the done rows (1) only the rows whose markColumn holds
  /// unmarked, 全不选 (2) none.
  void tickRows(int mode, int markColumn, const QString& unmarked) {
    for (int r = 0; r < rowCount(); ++r) {
      if (mode == 0) setTicked(r, true);
      if (mode == 1) setTicked(r, cell(r, markColumn) == unmarked);
      if (mode == 2) setTicked(r, false);
    }
  }

  /// The key of every ticked row, each followed by "," (the selection-state line).
  QString selectionLine() const { return checks::selectionLine(mRows, mSelectionKey); }
  /// Ticks every row whose key followed by "," occurs in the line; unticks the others.
  void applySelectionLine(const QString& line) { checks::applySelectionLine(mRows, mSelectionKey, line); }

  /// Sorts the rows by a column: numbers as numbers (before texts), other texts as texts.
  void sortBy(int column, bool ascending) { sortRows(mRows, column, ascending); }

  /// The back colour of a data row by 颜色属性 (0 white; 1 and 2 as the list defines them).
  virtual QColor rowColour(int r, qint16 colourMode) const = 0;

 protected:
  qint16 mKind = 1;
  QList<ListColumn> mColumns;
  QList<QStringList> mRows;

 private:
  int mSelectionKey;
};

}  // namespace veridane::checks
