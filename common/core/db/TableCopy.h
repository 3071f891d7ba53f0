#pragma once
// Copies the rows of one table into another, between two connections (or within one): every column
// the two tables share by name. When both sides are database files SQLite copies file to file
// (the source attached to the target, one INSERT … SELECT), which keeps every stored value as it is;
// otherwise the rows are read one at a time and written by one prepared insert. The copy is all or
// nothing: it runs in a transaction of the target (the caller's, when one is open).
//
// The rows of a select on the source copy the same way: with two files the target is attached to
// the source, so that the select reads the source's tables by their own names.
//
// A row hook sees every row before it is written and may change or leave it out (which makes the
// copy run row by row); a handler of refused rows may drop a row the target refuses and go on. Rows
// may also come from a source that is no connection (a file reader), through copyFrom.

#include "common/core/db/Connection.h"

#include <functional>

namespace db {

class TableCopy {
 public:
  enum class Method { None, SameFile, AttachedFile, RowByRow };

  /// The row written for one source row: target columns and their values, in the same order.
  struct Row {
    QStringList columns;
    QVariantList values;
  };
  /// Gets the source row, numbered from 1, and the target row filled with the columns the two
  /// sides share; may change the row. false leaves the row out.
  using RowHook = std::function<bool(qint64 number, const Record& source, Row& row)>;
  /// Gets a row the target refused: true drops it and goes on, false ends the copy with the failure.
  using RefusedRow = std::function<bool(qint64 number, const DbResult& failure)>;
  /// Hands the rows of a source that is no connection to visit, one at a time.
  using RowReader = std::function<DbResult(const std::function<bool(const Record&)>& visit)>;

  TableCopy(Connection& source, Connection& target) : mSource(source), mTarget(target) {}
  /// A copy whose rows come through copyFrom only.
  explicit TableCopy(Connection& target) : mSource(target), mTarget(target) {}

  void setRowHook(RowHook hook) { mHook = std::move(hook); }
  /// Without a handler the first refused row ends the copy, and nothing of it is kept.
  void setRefusedRow(RefusedRow refused) { mRefused = std::move(refused); }

  /// Appends every row of sourceTable to targetTable (both must exist); targetTable empty: the same
  /// name. rowsAffected of the result gives the number of rows copied.
  DbResult copy(const QString& sourceTable, const QString& targetTable = {});
  /// Appends the rows of a select on the source to targetTable (which must exist), by the columns
  /// they share by name; the select's values are bound. rowsAffected gives the rows copied.
  DbResult copySelect(const QString& select, const QVariantList& params, const QString& targetTable);
  /// Appends the rows read hands over to targetTable (which must exist), each through the row hook;
  /// the columns shared by name are those of the first row. rowsAffected gives the rows written.
  DbResult copyFrom(const RowReader& read, const QString& targetTable);
  /// True when a copy without hooks runs inside SQLite: both sides are distinct database files and
  /// neither holds an open transaction.
  bool copiesInsideSqlite() const;
  /// How the last copy ran.
  Method lastMethod() const { return mMethod; }

 private:
  DbResult copyInsideSqlite(const QString& statement);
  DbResult copySelectInsideSqlite(const QString& select, const QVariantList& params, const QString& target);
  DbResult checkTarget(const QString& target);
  DbResult copyRowByRow(const QString& select, const QString& insert, int columnCount);
  DbResult copyThroughHook(const RowReader& read, const QString& target);
  DbResult writeRow(const QString& target, const Row& row);
  /// True when SQLite can copy between the two sides itself.
  bool bothFiles() const;
  bool sameFile() const;

  Connection& mSource;
  Connection& mTarget;
  Method mMethod = Method::None;
  RowHook mHook;
  RefusedRow mRefused;
  QStringList mCheckedColumns;  // the last column list found plain
};

}  // namespace db
