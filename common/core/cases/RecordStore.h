#pragma once
// Storing the record of a registration screen from its draft: a new case is inserted under the
// highest 申请序号 of its table plus 1, a saved case is read, rewritten with the draft's columns and
// updated. Each store is one statement (the insert runs inside the transaction that numbers it);
// every value is bound. The verification tool's editors read the rows they show here too, and write
// back only the columns their clerk edited (rewrite), into the rows they address by a RowKey.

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

/// The stored rows a read or a rewrite addresses: the rows with the serial and, when a licence is
/// given, only those of them with that 许可证号 (a Null one reads as ""): the archive may hold a
/// 申请序号 twice.
struct RowKey {
  qint32 serial = 0;
  std::optional<QString> licence;
};

/// How many stored rows a rewrite expects under its key; another count writes nothing (NotFound).
enum class KeyedRows {
  One,        // a case of its own
  AtLeastOne  // every row under the key (a table that may hold the serial twice)
};

/// A row found by one of its columns, or added.
struct FoundRow {
  qint32 serial = 0;   // its 申请序号
  bool added = false;  // a new row: only its 申请序号 and the column looked for are set
};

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

  /// The first stored row of the key, in the order of the column orderBy (the table's own order when
  /// empty; a column name of the program's own, never user input); nullopt when there is none.
  db::ReadResult<std::optional<db::Record>> read(const RowKey& key, const QString& orderBy = {}) const;

  /// Writes the draft's columns into the stored rows of the key, whole or not at all, every other column
  /// left as stored: Refused when the draft refuses a column, writes one the table does not declare,
  /// or holds a value that does not fit its declared column; NotFound when the key does not hold the
  /// rows `rows` asks for (nothing is written). A draft without columns writes nothing but is
  /// checked all the same. Inside a transaction of the caller it joins that one.
  SaveOutcome rewrite(const RowKey& key, const CaseDraft& draft, KeyedRows rows = KeyedRows::One);

  /// The first row (by 申请序号) whose column holds value, or when there is none a new row under a
  /// new 申请序号 holding value in the column and Null in every other. Before a row is added the table's writers are
  /// held off (until the outermost transaction ends) and the row looked for again, so two clerks adding it at once add
  /// one row between them. Inside a transaction of the caller it joins that one. column is a name of the program's own,
  /// never user input.
  db::ReadResult<FoundRow> findOrAdd(const QString& column, const QVariant& value);

 private:
  SaveOutcome insertDraft(const CaseDraft& draft);
  SaveOutcome updateDraft(qint32 serial, const CaseDraft& draft);
  /// Stores every column of values but the serial into the rows of the key.
  db::DbResult write(const RowKey& key, const db::Record& values);
  /// The condition that picks the rows of the key, with its parameters.
  struct Where {
    QString text;
    QVariantList params;
  };
  Where where(const RowKey& key) const;
  db::ReadResult<std::optional<qint32>> firstSerial(const QString& column, const QVariant& value) const;

  db::Connection& mConnection;
  QString mTable;
  QString mSerialColumn;
  QDate mToday;
};

}  // namespace casestore
