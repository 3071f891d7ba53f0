#pragma once
// Reading an applicant's submission file into a new pending case, for every case screen: line 1
// "[登记项目]", line 2 the screen's kind line, then key=value lines, continuation lines of multi-line
// texts ("***" followed by the text) and the coordinate block. Each key is the submission key of a row
// of the screen's field table and goes into that row's column in the row's SubmitForm. The new row is
// numbered highest 申请序号 + 1 inside the transaction that inserts it, gets the screen's pending
// 项目类型 and, when the file gives none, today in the date column the format names. It is written
// whole or not at all.
//
// A screen supplies its SubmitFormat: the kind line, its field table and the few hooks of its own.

#include "common/core/db/Connection.h"
#include "common/core/db/Record.h"
#include "common/core/ui/MessageService.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

namespace forms {

class FieldTable;

struct SubmitFormat {
  QString kindLine;                    // line 2 ("***Veltrane项目内容***")
  const FieldTable* fields = nullptr;  // the keys and their columns; its table receives the row
  qint16 pendingType = 10;             // 项目类型 of the new row
  QString todayColumn;                 // set to today when the file gives no value for it ("" none)
  /// A continuation line belongs to the key line before it: a multi-line key with nothing after its
  /// "=" starts its text empty and takes the continuation lines that follow it, and after any other key
  /// line they are dropped. Without it, continuation lines go to the multi-line text read last.
  bool emptyKeySelectsText = false;
  /// Every key names a column of the table itself (exactly, blanks before the "=" included) and any
  /// value may go on over continuation lines; the field table's keys are not used. A value is stored
  /// as its column's type reads it; a continued value whose key names no column fails the file.
  bool keysAreColumns = false;

  /// MineName: whether another case bears the name; true stops the reading with duplicateMessage, a
  /// failed read fails it.
  std::function<db::ReadResult<bool>(const QString& name)> nameTaken;
  std::function<ui::Message(const QString& name)> duplicateMessage;
  /// Coordinates: after the area coordinate string and its extent (东经起 ... 北纬止) are in the row.
  std::function<void(const QString& coordinates, db::Record& row)> coordinatesRead;
  /// A key=value line whose key no row of the table has (hasValue: something follows the "=").
  std::function<void(const QString& key, const QString& value, bool hasValue)> otherKey;
  /// After every line is read, before the pending type and the default date are set.
  std::function<void(db::Record& row)> finish;
};

enum class SubmitStatus {
  Added,          // the new row is stored under serial
  NotSubmitFile,  // line 1 is not "[登记项目]"
  WrongKind,      // line 2 is not the screen's kind line
  DuplicateName,  // the mine name is taken already
  Refused,        // a value does not fit its column (columns)
  Failed          // the file could not be read, or the database refused
};

struct SubmitOutcome {
  SubmitStatus status = SubmitStatus::Failed;
  qint32 serial = 0;
  QStringList columns;
  QString message;  // Failed: what was shown
};

/// The row the lines of a submission file give from position on: the values of its keys in the
/// columns of `row` (which starts with every column Null). Asks ask to show the messages of the
/// coordinate reader and the duplicate name. Stops at a duplicate mine name (DuplicateName, the rest
/// unread) and at a coordinate count beyond 32767 (Failed). The generic column reader answers Refused
/// for a value its column's type cannot read. A Failed or Refused status comes with the message the
/// caller shows (the columns named for Refused).
ui::Refusable<SubmitStatus> readSubmitLines(const SubmitFormat& format, const QStringList& lines, qsizetype position,
                                            db::Record& row, const QDate& today, const ui::Ask& ask);

/// Checks the first two lines of the file at path and reads it into a new row of the format's table.
/// Every refusal has gone to ask when this returns.
SubmitOutcome readSubmitFile(db::Connection& connection, const SubmitFormat& format, const QString& path,
                             const QDate& today, const ui::Ask& ask);

}  // namespace forms
