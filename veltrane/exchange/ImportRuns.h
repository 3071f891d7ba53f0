#pragma once
// The rows of one export table merged inside SQLite: the export file is attached to the register's
// connection, the rows to merge are numbered in the merge's order in a temporary table, and each run
// of rows between two that the merge's rules must see is written by one INSERT … SELECT, numbered on
// from the merge's next number where the table is numbered. The rows the rules must see go to the
// merge's row hook one by one, in their place; a run that the register refuses goes row by row
// through the hook too, so that the refused row is named and the clerk asked.
//
// Runs inside the import's transaction; the statements are the program's own texts.

#include "common/core/db/Connection.h"

#include <functional>

namespace upgrade {
class RunDisplay;
}

namespace exchange {

/// What the rows of a table become, in SQL over the export's table read as "s".
/// The column after the export's own that names a row of it (its row id in the export file), in the
/// rows the merge reads: the same row is named alike on both roads and in every pass.
inline const QString kSourceRowId = QStringLiteral("mrr_source_row");

struct ImportPlan {
  QString table;            // the table, of the same name in both files
  QString alias;            // of the export file attached to the register's connection
  QString where;            // the rows merged; "" for all
  QString orderBy;          // the merge's order (ties go by row id)
  QString skipCondition;    // rows passed over: nothing written, no number taken; "" for none
  QString hookCondition;    // rows the merge's rules see one by one; "" for none
  QStringList columns;      // the register's columns written, the first one the number where numbered
  QStringList expressions;  // their values (the first one left out where numbered)
  bool numbered = false;    // the first column takes the next number, row by row in the order
};

class ImportRuns {
 public:
  /// Gets a row (the export's columns, then kSourceRowId) that the rules must see; false ends the
  /// table's merge.
  using RowHook = std::function<bool(const db::Record& row)>;

  ImportRuns(db::Connection& main, ImportPlan plan, upgrade::RunDisplay& display);
  ~ImportRuns();
  ImportRuns(const ImportRuns&) = delete;
  ImportRuns& operator=(const ImportRuns&) = delete;

  /// Puts the rows in order; false when they cannot be merged this way (nothing is written then, and
  /// the merge reads them itself).
  bool prepare();
  /// Merges the rows prepared: runs written at once, the other rows through the hook, the progress
  /// stepped once a row. next is the number the next numbered row takes. A failure to read rows.
  db::DbResult run(qint32& next, const RowHook& hook);
  /// The rows written by the runs (the hook's not counted).
  qint64 copied() const { return mCopied; }

 private:
  /// Writes the rows from first to last in the order; false when the hook ended the merge.
  bool copyRun(qint64 first, qint64 last, qint32& next, const RowHook& hook);
  /// The rows from first to last through the hook, without stepping the progress for the first
  /// `stepped` of them; false when the hook ended the merge.
  bool hookRows(qint64 first, qint64 last, qint64 stepped, const RowHook& hook);
  QString joined() const;

  db::Connection& mMain;
  ImportPlan mPlan;
  upgrade::RunDisplay& mDisplay;
  bool mPrepared = false;
  qint64 mStepped = 0;  // rows the running statement has reached
  qint64 mCopied = 0;
  db::DbResult mReadFailure = db::DbResult::success();
};

}  // namespace exchange
