#pragma once
// The rows of a query, read at once, with a cursor in the manner of the old recordsets
// (eof, moveNext) and plain iteration.

#include "common/core/db/Record.h"

#include <vector>

namespace db {

class QueryResult;

class Recordset {
 public:
  Recordset() = default;
  Recordset(std::shared_ptr<const Fields> fields, std::vector<Record> rows);
  // A query's result is not taken as plain rows: that would drop its failure unseen.
  Recordset(const QueryResult&) = delete;
  Recordset(QueryResult&&) = delete;
  Recordset& operator=(const QueryResult&) = delete;
  Recordset& operator=(QueryResult&&) = delete;
  Recordset(const Recordset&) = default;
  Recordset(Recordset&&) = default;
  Recordset& operator=(const Recordset&) = default;
  Recordset& operator=(Recordset&&) = default;

  const Fields& fields() const { return *mFields; }
  int rowCount() const { return int(mRows.size()); }
  bool isEmpty() const { return mRows.empty(); }

  bool eof() const { return mPosition >= rowCount(); }
  void moveFirst() { mPosition = 0; }
  void moveNext() { ++mPosition; }
  /// The row at the cursor; an empty record at eof.
  const Record& current() const;
  const Record& at(int row) const { return mRows.at(size_t(row)); }

  std::vector<Record>::const_iterator begin() const { return mRows.begin(); }
  std::vector<Record>::const_iterator end() const { return mRows.end(); }

 private:
  std::shared_ptr<const Fields> mFields = std::make_shared<Fields>();
  std::vector<Record> mRows;
  int mPosition = 0;
};

}  // namespace db
