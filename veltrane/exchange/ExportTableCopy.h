#pragma once
// Copies the rows one export step selects from the register into the same table of the export
// database, column by column by name, and then removes the rows the copy brought in twice. A date of
// a year from 100 to 1000 arrives as Null (both sides have the declared structure, so the type classes
// of a column agree). A row the export database refuses is reported and left out, the next row
// follows; a table that cannot be read is reported and copies nothing.

#include "common/core/db/Connection.h"
#include "veltrane/exchange/ExportSelection.h"

namespace upgrade {
class RunDisplay;
}
class QWidget;

namespace exchange {

class ExportTableCopy {
 public:
  ExportTableCopy(db::Connection& main, db::Connection& exportDb, upgrade::RunDisplay& display, QWidget* parent)
      : mMain(main), mExport(exportDb), mDisplay(display), mParent(parent) {}

  /// Runs one step; false when the table could not be copied (reported). Rows refused one by one do
  /// not make it fail.
  bool copy(const ExportStep& step);

  /// The key columns of the duplicate removal of a table; empty: the table keeps repeated rows.
  static QStringList duplicateKeys(const QString& table);
  /// Deletes from the export database's table every row whose key values equal those of the row
  /// before it in key order; the first row of each run stays.
  db::DbResult removeDuplicates(const QString& table);
  /// The first column of a row as the refusal messages name it: a number that is not negative with
  /// one leading blank.
  static QString firstColumnText(const db::Record& row);
  /// Deletes the rows of a database file's table by rowid, all or none.
  static db::DbResult deleteRows(db::Connection& connection, const QString& table, const std::vector<qint64>& rowIds);

 private:
  void reportFailure(const db::DbResult& failure);
  /// Copies the rows at once inside SQLite, then clears the dates it does not take.
  db::DbResult copyAtOnce(const QString& table, const BoundSql& select);
  /// Copies the rows one by one, dropping (and reporting) each row the export database refuses.
  db::DbResult copyRowByRow(const QString& table, const BoundSql& select);
  /// Sets to Null every date of the table with a year from 100 to 1000, as the row-by-row copy does.
  db::DbResult clearBadDates(const QString& table);

  db::Connection& mMain;
  db::Connection& mExport;
  upgrade::RunDisplay& mDisplay;
  QWidget* mParent;
};

}  // namespace exchange
