#pragma once
// Rows of result values kept compactly for a listing that shows them later: from a database file the
// values as SQLite hands them (numbers as they are, text as UTF-8), the rows packed one after the other
// into large blocks, without a QVariant or an allocation of their own and never moved once written; from a data source
// the driver's values as read. value() gives each value typed as the data layer reads it (SqliteValues::column), so
// that a text made from it when it is shown is the text a record of the same row would give.

#include <QVariant>
#include <memory>
#include <vector>

struct sqlite3_stmt;

namespace db {

class ValueRows {
 public:
  ValueRows() = default;
  ValueRows(const ValueRows&) = delete;
  ValueRows& operator=(const ValueRows&) = delete;
  /// The rows move with their blocks; the rows moved from are left empty.
  ValueRows(ValueRows&& other) noexcept;
  ValueRows& operator=(ValueRows&& other) noexcept;

  /// Drops every row.
  void clear();

  int rows() const { return int(mStarts.size()); }
  /// Appends the first `columns` values of the statement's current row (after a step that gave
  /// SQLITE_ROW).
  void append(sqlite3_stmt* statement, int columns);
  /// Appends a row of values read from a data source, kept as they are (none: a row of no values).
  void append(const std::vector<QVariant>& values);

  /// The values of a row.
  int columns(int row) const;
  /// A value, as SqliteValues::column types it (Null a null QString); an invalid QVariant for an
  /// unknown row or column.
  QVariant value(int row, int column) const;

 private:
  /// Room for a row of bytes at the end of the last block (or of a new one); the row's start.
  char* place(size_t bytes);

  /// Gives a block back to the system.
  struct FreeBlock {
    void operator()(char* block) const;
  };
  std::vector<std::unique_ptr<char, FreeBlock>> mBlocks;  // per row: its count of values, then per value its
                                                          // type and bytes
  char* mNext = nullptr;                                  // the free end of the last block
  size_t mFree = 0;                                       // and its bytes
  std::vector<const char*> mStarts;                       // per row: where it begins
  std::vector<QVariant> mVariants;                        // a data source's values, which the rows refer to
};

}  // namespace db
