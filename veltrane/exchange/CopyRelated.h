#pragma once
// Copies the rows of a related table (changes, fees, documents, ...) that belong to registered rights
// from the register into the same table of an extract database: the rows joined by a key column with
// the rights of the parent table and restricted to the rights the extract holds (their archive numbers
// are put in a temporary table of the register), copied column by column by position. When the
// columns line up by name the database copies the rows itself; otherwise, or when the extract refuses
// a row, they are written one at a time. Every failure is shown once ("提示"); a row the extract
// refuses is left out and the next one follows, any other failure ends the step where it is.

#include "common/core/db/Connection.h"
#include "common/core/db/TableCopy.h"

#include <functional>
#include <vector>

class QWidget;

namespace exchange {

/// A table whose rows belong to the rights of 采矿申请登记, with the column (of the same name in both
/// tables) that ties a row to its right.
struct RelatedTable {
  QString table;
  QString key;
};

/// The related tables in the order an extract copies them: changes, extensions, transfers, fees,
/// prices, archive, penalties (by 项目档案号) and documents (by 许可证号).
const std::vector<RelatedTable>& relatedTables();

/// Fills row with the source's values by position over the target's columns (count of them, all when
/// negative). A column 采矿权缴费.备注 whose text is empty is left out, so the new row keeps its
/// default. false when the source has fewer columns than are to be filled.
bool fillByPosition(const QString& table, const db::Record& source, const QStringList& targetColumns,
                    db::TableCopy::Row& row);

class CopyRelated {
 public:
  /// Rows are read from main and written to extract. odbc: main is a data source, whose rows are
  /// taken as they come and freed of repeated keys afterwards; a database file's rows are distinct.
  CopyRelated(db::Connection& main, db::Connection& extract, bool odbc, QWidget* parent)
      : mMain(main), mExtract(extract), mOdbc(odbc), mParent(parent) {}

  /// Replaces the rows of objectTable in the extract with those of the register whose objectKey equals
  /// the parentKey of a right of parentTable (项目类型 above 1000: of the related row for changes,
  /// extensions and transfers, of the right otherwise), then keeps only the rows whose 项目档案号 is
  /// Null or that of a right the extract's parentTable holds.
  void run(const QString& objectTable, const QString& parentTable, const QString& objectKey, const QString& parentKey);

  /// run() for every related table in order, for the rights of parentTable; status, when given, is
  /// told "导出<table>..." before each. The rows read are only those of the extract's rights.
  void runRelated(const QString& parentTable, const std::function<void(const QString&)>& status);

  /// Deletes, of every run of rows of the table that agree on each key column (in key order), all
  /// but the last. Two values agree when equal or both Null. A table without keys is left as it is.
  db::DbResult removeRepeated(const QString& table);

 private:
  bool copyRows(const QString& objectTable, const QString& parentTable, const QString& select);
  /// Copies the rows of select (on objectTable) by name when that is the same as by position; false
  /// when it cannot or the extract refused a row, with nothing of the table written.
  bool copyByName(const QString& objectTable, const QString& select);
  /// Puts the archive numbers of the extract's parentTable in a temporary table of the register;
  /// false (the rows are then trimmed afterwards) when the register refuses it.
  bool makeTickedKeys(const QString& parentTable);
  /// Puts in two more temporary tables those archive numbers that a right of parentTable in the
  /// register holds (any right; a completed one), so that the tables joined by the archive number
  /// look the rights up once; without them (the register refused them) each table joins the rights.
  void makeMatchedKeys(const QString& parentTable);
  void dropMatchedKeys();
  void dropTickedKeys();
  void report(const db::DbResult& failure) const;

  db::Connection& mMain;
  db::Connection& mExtract;
  bool mOdbc;
  QWidget* mParent;
  bool mTickedKeys = false;   // the temporary table of the extract's archive numbers exists
  bool mMatchedKeys = false;  // so do the tables of makeMatchedKeys
};

}  // namespace exchange
