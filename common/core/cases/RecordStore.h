#pragma once
// Storing the record of a registration screen from its draft: a new case is inserted under the
// highest 申请序号 of its table plus 1, a saved case is read, rewritten with the draft's columns and
// updated. Each store is one statement (the insert runs inside the transaction that numbers it);
// every value is bound.

#include "common/core/cases/CaseDraft.h"
#include "common/core/db/Connection.h"
#include "common/core/ui/MessageService.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace casestore {

enum class SaveStatus {
  Saved,     // the row is stored
  NotFound,  // the application's row is gone: nothing written
  Refused,   // a value does not fit its column: nothing written; columns names them
  Failed     // the database refused: nothing written
};

struct SaveOutcome {
  SaveStatus status = SaveStatus::Failed;
  qint32 serial = 0;    // the application's 申请序号 (the new one after an insert)
  QStringList columns;  // Refused: the columns
  db::DbResult error;   // Failed: the driver's message
  /// The acceptance text the draft's acceptance box should show, decided by the store whether or not
  /// the row was stored; none when the draft has no acceptance box.
  std::optional<QString> acceptance;

  bool ok() const { return status == SaveStatus::Saved; }
  /// What to tell the user: "无法更新数据! ", "存记录时发现有非法数据。[column]", or "错误代码: " with the
  /// driver's number and text. An empty text when saved.
  ui::Message message() const;
};

/// Writes a draft into a row of table as stored (or a new one): the columns the row cannot take, in
/// the order met, then those of its values that do not fit their declared columns. Store nothing
/// when any comes back.
QStringList putDraft(const QString& table, const CaseDraft& draft, db::Record& row);

/// "错误代码: " with the driver's number, a line break and its text.
ui::Message driverErrorMessage(const db::DbResult& error);

class RecordStore {
 public:
  /// today is the day a new case is accepted on.
  RecordStore(db::Connection& connection, QString table, QDate today = QDate::currentDate());

  /// Stores a case draft, whole or not at all: a serial below 1 inserts a new row (every column the
  /// draft does not write Null) under a new 申请序号 taken inside the insert's transaction and tried
  /// again when another clerk took it first; a serial above 0 rewrites the stored row with the
  /// draft's columns. A new case whose acceptance text is no date is accepted today (the outcome's
  /// acceptance says what its box shows). Nothing is stored when the draft refuses a column, the row
  /// lacks one the draft writes, or a value of the row does not fit its declared column. Inside a
  /// transaction of the caller it joins that one.
  SaveOutcome save(qint32 serial, CaseDraft draft);

 private:
  SaveOutcome insertDraft(const CaseDraft& draft);
  SaveOutcome updateDraft(qint32 serial, const CaseDraft& draft);
  /// Stores every column of the row but the serial into the row of serial.
  db::DbResult write(qint32 serial, const db::Record& row);

  db::Connection& mConnection;
  QString mTable;
  QString mSerialColumn;
  QDate mToday;
};

}  // namespace casestore
