#pragma once
// Reading an applicant's submission file of a new mining right (kind line "***Veltrane项目内容***")
// into a new pending application of 采矿申请登记: its key=value lines, continuation lines and
// coordinate block become one row, numbered highest 申请序号 + 1 inside the transaction that inserts
// it, with 项目类型 10 and today as 受理日期 when the file gives none. The row is written whole or not
// at all. Besides the combined key "开户银行及帐号" the reader takes the two lines "开户银行=" and
// "帐号=" that the system's own submission writer puts out, and joins them.

#include "common/core/db/Connection.h"
#include "common/core/db/Record.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

struct SubmitContext {
  QString useFeeRate;  // gUseFeeRate: yuan per km² and year
  /// The duplicate test of the mine name (KSMC_Exist with serial -1: every row counts).
  std::function<bool(const QString& name)> nameTaken;
  QDate today = QDate::currentDate();
  QWidget* parent = nullptr;  // owner of the messages
};

enum class SubmitStatus {
  Added,          // the new row is stored under serial
  NotSubmitFile,  // line 1 is not "[登记项目]"
  WrongKind,      // line 2 is not the kind line of a new mining right
  DuplicateName,  // the mine name is in 采矿申请登记 already
  Refused,        // a value does not fit its column (columns)
  Failed          // the file could not be read, or the database refused
};

struct SubmitOutcome {
  SubmitStatus status = SubmitStatus::Failed;
  qint32 serial = 0;
  QStringList columns;
  QString message;  // Failed: what was shown
};

/// The row a new-right submission file gives, from the line after the kind line on: the values of
/// its keys in the columns of `row` (which starts with every column Null). Shows the messages of the
/// coordinate reader and of the area computation. Stops at a duplicate mine name (status
/// DuplicateName, the rest of the file unread) and at a coordinate count beyond 32767 (Failed).
SubmitStatus Read_Data01(const QStringList& lines, qsizetype position, db::Record& row, const SubmitContext& context,
                         QString* failure = nullptr);

/// Readfile: checks the first two lines of the file at path and reads it into a new row. Every
/// refusal has been shown to the user when this returns.
SubmitOutcome Readfile(db::Connection& connection, const QString& path, const SubmitContext& context);
