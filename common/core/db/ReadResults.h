#pragma once
// What a read gives: its rows or its value, or the failure that stopped it. A read that fails (a
// lock held beyond the busy timeout, a lost server, a statement the engine refuses) is not the same
// as no rows, so the caller looks at the result before its rows or value, and shows the failure or
// hands it on:
//
//   const auto rows = connection.query(sql, params);
//   if (!rows) return rows.error();
//   for (const db::Record& row : rows) ...

#include "common/core/db/DbError.h"
#include "common/core/db/Recordset.h"

#include <QVariant>
#include <type_traits>
#include <utility>

namespace db {

/// The rows of a query, read at once, or its failure (then no rows). It is the rows themselves
/// (eof, moveNext, iteration); it does not turn into a plain Recordset, which would drop the failure.
class [[nodiscard]] QueryResult : public Recordset {
 public:
  explicit QueryResult(Recordset rows) : Recordset(std::move(rows)) {}
  /// A failed read (no rows); handing on another read's failure.
  QueryResult(DbResult failure) : mStatus(std::move(failure)) {}

  bool ok() const { return mStatus.ok; }
  explicit operator bool() const { return mStatus.ok; }
  /// The failure (the driver's message and number); a success when the read went through.
  const DbResult& error() const { return mStatus; }

 private:
  DbResult mStatus;
};

/// A value read from the database, or the failure that kept it from being read (the value then is
/// T's default). Plain functions that read hand their failure on in one of these. A read whose value
/// itself tests true or false (a yes or no, a number, an optional) has no test of its own, as
/// `if (exists)` would read as the answer: it is asked ok().
template <class T>
class [[nodiscard]] ReadResult {
 public:
  ReadResult(T value) : mValue(std::move(value)) {}
  /// A failed read; handing on another read's failure.
  ReadResult(DbResult failure) : mStatus(std::move(failure)) {}

  bool ok() const { return mStatus.ok; }
  explicit operator bool() const requires(!std::is_constructible_v<bool, T>) { return mStatus.ok; }
  /// The failure (the driver's message and number); a success when the read went through.
  const DbResult& error() const { return mStatus; }

  const T& value() const { return mValue; }
  const T& operator*() const { return mValue; }
  const T* operator->() const { return &mValue; }

 private:
  T mValue{};
  DbResult mStatus;
};

/// The first column of the first row of a query, or its failure. A read that went through and found
/// no row gives an invalid value; a Null gives a null one.
using ScalarResult = ReadResult<QVariant>;

}  // namespace db
