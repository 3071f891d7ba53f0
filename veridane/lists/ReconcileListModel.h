#pragma once
// The item model of the reconciliation list: its rows and headings, the alignments of the layout and
// the row colours of the colour mode.

#include "veridane/lists/ReconcileList.h"

#include <QAbstractTableModel>

namespace lists {

class ReconcileListModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  /// The list stays owned by the caller and must outlive the model.
  explicit ReconcileListModel(ReconcileList& list, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

  void setColourMode(qint16 mode);
  /// Repaints after the list changed (rows, texts, layout).
  void reload();

 private:
  ReconcileList& mList;
  qint16 mColourMode = 0;
};

}  // namespace lists
