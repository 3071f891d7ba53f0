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
// may also come from a source that is no connection (a file reader), through copyFrom. Rows written
// one at a time go through one prepared insert per column list.
//
// A mapped copy (copyMapped) states in SQL what the row hook does to an ordinary row, so that between
// two database files SQLite copies the rows itself and only the rows that need the hook take it.

#include "common/core/db/Connection.h"

#include <functional>
#include <memory>

namespace db {

class PreparedStatement;

class TableCopy {
 public:
  enum class Method { None, SameFile, AttachedFile, Mapped, RowByRow };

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

  /// What a mapped copy writes: each target column with the SQL expression over the source table's
  /// columns that gives what the row hook writes there for an ordinary row, and the condition (SQL
  /// over the source's columns; empty for none) that marks the rows the hook must see itself. The
  /// texts are the program's own, never user input.
  struct Mapping {
    QStringList columns;
    QStringList expressions;
    QString hookCondition;
  };
  /// Told how many source rows are done, rising, while a copy runs.
  using Progress = std::function<void(qint64 rowsDone)>;

  TableCopy(Connection& source, Connection& target);
  /// A copy whose rows come through copyFrom only.
  explicit TableCopy(Connection& target);
  ~TableCopy();
  TableCopy(const TableCopy&) = delete;
  TableCopy& operator=(const TableCopy&) = delete;

  void setRowHook(RowHook hook) { mHook = std::move(hook); }
  /// Without a handler the first refused row ends the copy, and nothing of it is kept.
  void setRefusedRow(RefusedRow refused) { mRefused = std::move(refused); }
  void setProgress(Progress progress) { mProgress = std::move(progress); }

  /// Appends every row of sourceTable to targetTable (both must exist); targetTable empty: the same
  /// name. rowsAffected of the result gives the number of rows copied.
  DbResult copy(const QString& sourceTable, const QString& targetTable = {});
  /// Appends the rows of a select on the source to targetTable (which must exist), by the columns
  /// they share by name; the select's values are bound. rowsAffected gives the rows copied.
  DbResult copySelect(const QString& select, const QVariantList& params, const QString& targetTable);
  /// Appends the rows read hands over to targetTable (which must exist), each through the row hook;
  /// the columns shared by name are those of the first row. rowsAffected gives the rows written.
  DbResult copyFrom(const RowReader& read, const QString& targetTable);
  /// Appends every row of sourceTable to targetTable (both must exist) as the row hook writes it; the
  /// hook must be set, and gets the source's whole row ("select *"). When the copy runs inside SQLite
  /// (copiesInsideSqlite, and the source is a table with row ids) the mapping gives the rows; the rows
  /// its condition marks, and a row the target refuses, go through the hook and the handler of
  /// refused rows in their place, with their number. Otherwise every row takes the hook. rowsAffected
  /// gives the rows written.
  DbResult copyMapped(const QString& sourceTable, const QString& targetTable, const Mapping& mapping);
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
  DbResult copyMappedInsideSqlite(const QString& sourceTable, const QString& target, const Mapping& mapping);
  /// The rows of the mapped source with row ids from first to last, through the hook.
  DbResult hookRows(const QString& sourceTable, qint64 first, qint64 last, const QString& target);
  /// Resets the state of a copy through the hook that starts into target.
  void startRun(const QString& target);
  /// One source row through the hook and into the target; false ends the copy (failure in mFailed).
  bool passRow(const Record& record, const QString& target);
  DbResult writeRow(const QString& target, const Row& row);
  void reportProgress(qint64 rowsDone);
  /// True when SQLite can copy between the two sides itself.
  bool bothFiles() const;
  bool sameFile() const;

  Connection& mSource;
  Connection& mTarget;
  Method mMethod = Method::None;
  RowHook mHook;
  RefusedRow mRefused;
  Progress mProgress;
  qint64 mReported = 0;  // the rows done last told to mProgress
  // The state of the copy that is running: source rows numbered, rows written, the failure that ended it.
  qint64 mNumber = 0;
  int mCopied = 0;
  std::vector<int> mSharedFrom;          // the source positions of the columns shared by name (first row)
  std::optional<QStringList> mSharedTo;  // and their target names
  QStringList mTargetColumns;
  DbResult mFailed;
  // The insert of the last column list written one row at a time.
  QString mInsertTarget;
  QStringList mInsertColumns;
  std::unique_ptr<PreparedStatement> mInsert;
};

}  // namespace db
