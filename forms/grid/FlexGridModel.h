#pragma once
// The item model behind the coordinate grid's view: the grid rows (the header row is the view's
// header), the column headers and alignments, and the colours of the fixed column, the selection and
// the current cell, which the grid control tracks itself.

#include "common/core/coords/grid/GridClipBlock.h"
#include "common/core/coords/grid/GridRows.h"

#include <QAbstractTableModel>
#include <QStringList>

namespace forms {

class FlexGridModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  /// The rows stay owned by the caller and must outlive the model. Model row t shows grid row t + 1.
  explicit FlexGridModel(const coords::grid::GridRows& rows, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  void setHeader(int column, const QString& text);
  QString header(int column) const { return mHeaders.value(column); }

  /// The selection rectangle and the current cell in grid numbering, for the colours.
  void setHighlight(const coords::grid::CellRange& selection, int currentRow, int currentColumn);

  /// Brings the model's rows in step with the grid rows (rows come and go at the end, as the grid's row
  /// count changes) and repaints every cell.
  void sync();

 private:
  const coords::grid::GridRows& mRows;
  int mShownRows = 1;
  QStringList mHeaders;
  coords::grid::CellRange mSelection;
  int mCurrentRow = 1;
  int mCurrentColumn = 1;
};

}  // namespace forms
