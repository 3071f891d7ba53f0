#pragma once
// The rows of one code table (综合词表, 矿产代码词表, 行政区代码) in the glossary editor's grid, written to
// the database as they are edited: a changed cell updates its row at once, a new row (typed into
// the new-row line at the end) is inserted when the user leaves it, and deleted rows are removed.
// A row is found again by all the values it was read with. Writes that the database refuses are
// not shown; the grid then shows the row as stored. Works the same over a database file and ODBC.

#include "common/core/db/Connection.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <vector>

namespace veltrane {

class CodeTableModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit CodeTableModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

  /// Loads the result of the query. Its last column is hidden (the grid does not show it); the
  /// columns are written into `table` under their names (a name that occurs twice is written once).
  /// The failure when the rows cannot be read (the model is then empty).
  db::DbResult load(db::Connection& connection, const QString& table, const QString& sql,
                    const QVariantList& params = {});

  /// Edit mode: cells can be changed and the new-row line is shown.
  void setEditable(bool editable);
  bool isEditable() const { return mEditable; }

  /// The rows read or added (the new-row line not counted).
  int recordCount() const { return int(mRows.size()); }
  /// The last visible column (the one before the hidden one).
  int lastVisibleColumn() const { return int(mColumns.size()) - 2; }
  bool isNewRowLine(int row) const { return mEditable && row == recordCount(); }
  bool isPending(int row) const { return row >= 0 && row < recordCount() && mRows[size_t(row)].pending; }
  QVariant value(int row, int column) const;
  QStringList columnNames() const { return mColumns; }

  /// Sets a cell without writing the row yet (the glossary rule's hidden 类别).
  void setValueQuietly(int row, int column, const QVariant& value);
  /// Writes a row that is not in the database yet (a new row); false when refused.
  bool commitPending(int row);
  /// Deletes rows from the database and the grid (rows refused by the database stay).
  void removeRecords(QList<int> rows);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

 signals:
  /// A cell of the last visible column was changed by the user.
  void lastVisibleEdited(int row);
  /// A row was started in the new-row line.
  void rowStarted(int row);

 private:
  struct Row {
    std::vector<QVariant> values;
    std::vector<QVariant> stored;  // as read or last written; empty while pending
    bool pending = false;
  };
  QVariant typed(int column, const QVariant& value) const;
  QString whereStored(const Row& row, QVariantList& params) const;
  QList<int> distinctColumns() const;
  bool writeRow(Row& row);
  db::Connection* mConnection = nullptr;
  QString mTable;
  QStringList mColumns;
  std::vector<Row> mRows;
  bool mEditable = false;
};

}  // namespace veltrane
