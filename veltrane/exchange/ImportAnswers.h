#pragma once
// The clerk's answers of one import, asked before its unit of work opens: nobody waits on a person
// while the register's transaction and the map library's write lock are held. A first pass over the
// export file puts each row whose key the register holds to the clerk (ImportMerge::askFirst); the
// merge inside the unit then takes each such row as answered. Rows are named by their row id in the
// export file, which stays as it is between the passes. When the merge meets a row the answers
// do not cover (another clerk added or removed its key meanwhile, or its write was refused), it stops,
// the unit is given up, and the import asks afresh (or asks whether to go on past the refused row) and
// runs again.

#include "common/core/db/DbError.h"
#include "common/core/db/Record.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <optional>

namespace exchange {

/// What is done with a row of the export file.
enum class RowDecision {
  Overwrite,  // the register's row with its key takes it
  LeaveOut,   // it is not imported
  EndTable    // neither it nor the rows after it of its table are imported
};

/// Why the answer was given.
enum class AnswerOrigin {
  Overwrite,  // the register held the row's key: "...已存在!是否进行覆盖？"
  Failure     // its write was refused: "...该记录未被导入。...继续导入数据吗？"
};

struct RowAnswer {
  RowDecision decision = RowDecision::LeaveOut;
  AnswerOrigin origin = AnswerOrigin::Overwrite;
  QString key;  // the row's key as the merge compares it (upper case)
};

/// A row the merge met that the answers did not cover.
struct UnansweredRow {
  enum class Kind {
    Changed,  // its key came into the register or left it since the clerk was asked
    Refused   // its write was refused: the clerk is asked whether to go on
  };
  Kind kind = Kind::Changed;
  QString table;
  QString row;           // its name: its row id in the export file
  QString key;           // its key as the merge compares it
  db::Record record;     // the row as read, for the question
  db::DbResult failure;  // Refused: the database's refusal
};

class ImportAnswers {
 public:
  /// The answer for a row; nullopt when none was given.
  std::optional<RowAnswer> answer(const QString& table, const QString& row) const;
  void set(const QString& table, const QString& row, RowAnswer answer);
  void forget(const QString& table, const QString& row);
  /// The keys of the rows of the table with an answer: the merge meets each such row itself.
  QSet<QString> keysIn(const QString& table) const;
  /// Notes the clerk's answer after a refused row: goOn leaves it out, else its table ends there.
  void answerRefusal(const UnansweredRow& row, bool goOn);

 private:
  QHash<QString, QHash<QString, RowAnswer>> mAnswers;  // table -> row name -> answer
};

}  // namespace exchange
