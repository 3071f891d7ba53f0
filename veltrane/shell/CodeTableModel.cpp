/*
 * Keeps each row of a query twice, as shown and as last known to be in the database, and turns
 * grid edits into SQL. setData updates an existing row at once through writeRow, while a new row
 * stays pending until commitPending inserts it. Updates and deletes find their row through
 * whereStored, so no key column is needed. load must come first, since it sets the connection and
 * table that the writes use.
 */
#include "veltrane/shell/CodeTableModel.h"

#include "common/core/db/Schema.h"
#include "common/core/runtime/VbNumbers.h"

#include <algorithm>

namespace veltrane {

// Only a pointer to the connection is kept, so the connection must outlive the editing of the
// loaded rows.
db::DbResult CodeTableModel::load(db::Connection& connection, const QString& table, const QString& sql,
                                  const QVariantList& params) {
  beginResetModel();
  mConnection = &connection;
  mTable = table;
  mRows.clear();
  const auto rows = connection.query(sql, params);
  mColumns = rows.fields().names();
  for (const db::Record& record : rows) mRows.push_back({record.values(), record.values(), false});
  endResetModel();
  return rows.error();
}

void CodeTableModel::setEditable(bool editable) {
  if (editable == mEditable) return;
  // The new-row line appears or vanishes with the mode, which changes the row count. The reset
  // tells the views, and it also clears their current cell and selection.
  beginResetModel();
  mEditable = editable;
  endResetModel();
}

int CodeTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : recordCount() + (mEditable ? 1 : 0);
}

int CodeTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(mColumns.size());
}

QVariant CodeTableModel::value(int row, int column) const {
  // The new-row line lies at recordCount(), so it is out of range here and reads as an empty
  // value.
  if (row < 0 || row >= recordCount() || column < 0 || column >= columnCount()) return {};
  return mRows[size_t(row)].values[size_t(column)];
}

QVariant CodeTableModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
  const QVariant v = value(index.row(), index.column());
  return v.isNull() ? QVariant(QString()) : v;
}

QVariant CodeTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Horizontal) return section < mColumns.size() ? mColumns[section] : QVariant();
  return isNewRowLine(section) ? QVariant(QStringLiteral("*")) : QVariant(section + 1);
}

Qt::ItemFlags CodeTableModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = QAbstractTableModel::flags(index);
  if (mEditable) f |= Qt::ItemIsEditable;
  return f;
}

// Turns typed text into the value to store. Blank text becomes null; in a column that the schema
// gives a type other than Text or Memo, "12" becomes the number 12. Text that cannot be read as a
// number, or a column the schema does not know, stays text.
QVariant CodeTableModel::typed(int column, const QVariant& value) const {
  const QString text = value.toString();
  if (text.trimmed().isEmpty()) return {};
  const db::TableDef* table = db::schemaTable(mTable);
  const db::ColumnDef* def = table ? table->column(mColumns[column]) : nullptr;
  if (def && def->type != db::ColumnType::Text && def->type != db::ColumnType::Memo) {
    if (const std::optional<double> number = vb::cDbl(text)) return *number;
  }
  return text;
}

// Keeps the first column of each name: 代码, 名称, 代码 gives 0 and 1. SQL refuses an insert or update
// that names a column twice.
QList<int> CodeTableModel::distinctColumns() const {
  QList<int> out;
  QStringList seen;
  for (int c = 0; c < mColumns.size(); ++c) {
    if (seen.contains(mColumns[c], Qt::CaseInsensitive)) continue;
    seen << mColumns[c];
    out << c;
  }
  return out;
}

QString CodeTableModel::whereStored(const Row& row, QVariantList& params) const {
  QStringList terms;
  for (int c : distinctColumns()) {
    // A comparison "=?" with null is never true in SQL, so null values need their own term and add
    // no parameter.
    if (row.stored[size_t(c)].isNull()) {
      terms << mColumns[c] + QStringLiteral(" is null");
    } else {
      terms << mColumns[c] + QStringLiteral("=?");
      params << row.stored[size_t(c)];
    }
  }
  return terms.join(QStringLiteral(" and "));
}

bool CodeTableModel::writeRow(Row& row) {
  QStringList assignments;
  QVariantList params;
  for (int c : distinctColumns()) {
    assignments << mColumns[c] + QStringLiteral("=?");
    params << row.values[size_t(c)];
  }
  // The where values must be appended after the set values, because the placeholders are filled
  // from left to right.
  const QString where = whereStored(row, params);
  const db::DbResult result = mConnection->execute(
      QStringLiteral("update %1 set %2 where %3").arg(mTable, assignments.join(u','), where), params);
  if (!result) {
    // A refused update puts the stored values back, so the row again matches what whereStored will
    // look for.
    row.values = row.stored;
    return false;
  }
  row.stored = row.values;
  return true;
}

// Neither writes to the database nor emits dataChanged; the caller sees to both.
void CodeTableModel::setValueQuietly(int row, int column, const QVariant& value) {
  if (row < 0 || row >= recordCount() || column < 0 || column >= columnCount()) return;
  mRows[size_t(row)].values[size_t(column)] = value;
  // A hidden column that repeats a visible one (a second 代码 or 矿类) follows it.
  for (int c = 0; c < mColumns.size(); ++c)
    if (c != column && mColumns[c].compare(mColumns[column], Qt::CaseInsensitive) == 0)
      mRows[size_t(row)].values[size_t(c)] = value;
}

bool CodeTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::EditRole || !mEditable || !index.isValid() || !mConnection) return false;
  int row = index.row();
  if (isNewRowLine(row)) {
    // The line being typed into already exists in the view, so the inserted one is the fresh
    // new-row line below it. With 5 records, typing in row 5 makes it the sixth record, and row 6
    // becomes the new-row line.
    beginInsertRows({}, row + 1, row + 1);
    mRows.push_back({std::vector<QVariant>(mColumns.size()), {}, true});
    endInsertRows();
    emit rowStarted(row);
  }
  setValueQuietly(row, index.column(), typed(index.column(), value));
  // Emitted before the write so that a directly connected listener can still fill the hidden
  // column with setValueQuietly and have it saved in the same update.
  if (index.column() == lastVisibleColumn()) emit lastVisibleEdited(row);
  Row& target = mRows[size_t(row)];
  if (!target.pending) writeRow(target);
  // The whole row is announced, because a refused update may have reverted it and repeated columns
  // may have changed too.
  emit dataChanged(this->index(row, 0), this->index(row, columnCount() - 1));
  return true;
}

bool CodeTableModel::commitPending(int row) {
  // A row that is not pending counts as done, so callers may pass any row number, even -1 for no
  // current row.
  if (!isPending(row)) return true;
  Row& target = mRows[size_t(row)];
  QStringList columns;
  QVariantList values;
  for (int c : distinctColumns()) {
    columns << mColumns[c];
    values << target.values[size_t(c)];
  }
  if (mConnection->insertRow(mTable, columns, values)) {
    target.stored = target.values;
    target.pending = false;
    return true;
  }
  // A refused new row exists nowhere in the database, so it is taken out of the grid, and the rows
  // below it move up.
  beginRemoveRows({}, row, row);
  mRows.erase(mRows.begin() + row);
  endRemoveRows();
  return false;
}

void CodeTableModel::removeRecords(QList<int> rows) {
  // Working from the bottom up keeps the remaining row numbers valid, and repeats are dropped: 2,
  // 5, 5 is handled as 5, then 2. The new-row line is skipped as out of range.
  std::sort(rows.begin(), rows.end(), std::greater<int>());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  for (int row : rows) {
    if (row < 0 || row >= recordCount()) continue;
    // A pending row has no database record yet, so it is only taken out of the grid.
    if (!mRows[size_t(row)].pending) {
      QVariantList params;
      const QString where = whereStored(mRows[size_t(row)], params);
      if (!mConnection->execute(QStringLiteral("delete from %1 where %2").arg(mTable, where), params)) continue;
    }
    beginRemoveRows({}, row, row);
    mRows.erase(mRows.begin() + row);
    endRemoveRows();
  }
}

}  // namespace veltrane
