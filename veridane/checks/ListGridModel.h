#pragma once
// The item model of a project list grid: the list's rows and headings, the alignments of the layout
// and the row colours of the current colour setting.

#include "veridane/checks/ListGrid.h"

#include <QAbstractTableModel>

namespace veridane::checks {

class ListGridModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  /// The list stays owned by the caller and must outlive the model.
  explicit ListGridModel(const ListGrid& list, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

  void setColourMode(qint16 mode);
  /// Repaints after the list changed (rows, texts, layout).
  void reload();

 private:
  const ListGrid& mList;
  qint16 mColourMode = 0;
};

}  // namespace veridane::checks
