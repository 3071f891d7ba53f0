#pragma once
// Copies the rows of one table into another, between two connections (or within one): every column
// the two tables share by name. When both sides are database files SQLite copies file to file
// (the source attached to the target, one INSERT … SELECT), which keeps every stored value as it is;
// otherwise the rows are read one at a time and written by one prepared insert. The copy is all or
// nothing: it runs in a transaction of the target (the caller's, when one is open).

#include "common/core/db/Connection.h"

namespace db {

class TableCopy {
 public:
  enum class Method { None, SameFile, AttachedFile, RowByRow };

  TableCopy(Connection& source, Connection& target) : mSource(source), mTarget(target) {}

  /// Appends every row of sourceTable to targetTable (both must exist); targetTable empty: the same
  /// name. rowsAffected of the result gives the number of rows copied.
  DbResult copy(const QString& sourceTable, const QString& targetTable = {});
  /// How the last copy ran.
  Method lastMethod() const { return mMethod; }

 private:
  DbResult copyInsideSqlite(const QString& statement);
  DbResult copyRowByRow(const QString& select, const QString& insert, int columnCount);
  /// True when SQLite can copy between the two sides itself.
  bool bothFiles() const;
  bool sameFile() const;

  Connection& mSource;
  Connection& mTarget;
  Method mMethod = Method::None;
};

}  // namespace db
