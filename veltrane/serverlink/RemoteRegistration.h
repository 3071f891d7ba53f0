#pragma once
// Sending one registered mining right of the local register to the province's server: the local
// checks of the licence row, the server checks (licence number already there, mine name already
// there), and the write: the licence row under a new 申请序号, the row of its last change, extension
// or transfer under the same number, and after a change or extension the server's rows of the former
// licence moved into its archive. The write is one transaction on the server: a failure leaves the
// server as it was.

#include "common/core/db/ReadResults.h"
#include "common/core/db/Record.h"

#include <QDateTime>
#include <QString>
#include <optional>

class QWidget;

namespace db {
class Connection;
}

namespace serverlink {

/// The rows a send reads from the local register.
struct SendRows {
  db::Record licence;                      // 采矿申请登记 row of the licence
  std::optional<db::Record> registration;  // the row of its last change, extension or transfer
  QString registrationTable;  // 采矿变更登记, 采矿延续登记 or 采矿转让登记; empty for none
  int caseDigit = 0;          // the tens digit of 项目类型
};

/// Reads the licence row and, by the tens digit of its 项目类型, the registration row. Nothing when
/// the licence is not in the register; the failure when the rows cannot be read.
db::ReadResult<std::optional<SendRows>> readSendRows(db::Connection& local, const QString& licenceNo);

/// Check_Rec: the message of the first local check that fails, or an empty text when all pass.
QString Check_Rec(const db::Record& licence, const QDateTime& now);

/// Shows a failed read or write of the registration as its run-time error message ("错误代码: ", the
/// number, LF CR and the driver's text); gives false.
bool writeFailed(QWidget* parent, const db::DbResult& result);

/// RemoteDB_Check: true when the write may go on (asks about a mine name already on the server). A
/// failed read of the server is shown and stops the write.
bool RemoteDB_Check(QWidget* parent, db::Connection& server, const db::Record& licence);

/// Reg_Server: the write in one server transaction; false after its message ("错误代码: ...").
bool Reg_Server(QWidget* parent, db::Connection& server, db::Connection& local, const SendRows& rows);

}  // namespace serverlink
