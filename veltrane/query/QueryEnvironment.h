#pragma once
// What the query windows take from the program: the connection, the code caches, the field flags
// and the few dialogs a test replaces (save dialog, format choice, condition builder).

#include "veltrane/query/PickerQuery.h"
#include "veltrane/query/Sel_OutFormat.h"

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace printing {
class ProgramPrinter;
}

namespace query {

struct BuiltQuery;

/// A database reached through the server login (网络对象): its connection, its tables and the status
/// text of the link.
struct RemoteDatabase {
  std::shared_ptr<db::Connection> connection;
  QStringList tables;  // the tables and views the login listed
  QString status;      // "当前连接：【office】--服务器名：server" or "【path】"
};

struct QueryEnvironment {
  db::Connection* connection = nullptr;  // the register
  CellCaches caches;
  FieldFlags* flags = nullptr;                  // the columns ticked for the query, kept between queries
  printing::ProgramPrinter* printer = nullptr;  // null: 打印输出 stays disabled
  bool paperManual = false;                     // the user handles the paper
  /// The save dialog of 文件输出 for a format: the chosen path, "" when cancelled. Empty: a file dialog.
  std::function<QString(QWidget* parent, OutFormat format)> chooseSaveFile;
  /// The format choice (Sel_OutFormat) with or without its third option. Empty: the dialog.
  std::function<OutFormat(QWidget* parent, bool offerDatabase)> chooseFormat;
  /// The condition builder on the table: nothing when cancelled. Empty: sql_exp.
  std::function<std::optional<BuiltQuery>(QWidget* parent, const QString& table)> buildCondition;
  /// The server login (Set_Remote_Server): the linked database, nothing when no table was found.
  /// Empty: 设置.. is disabled.
  std::function<std::optional<RemoteDatabase>(QWidget* parent)> remoteServer;
  /// Closes the link the server login made (falling back to 本机默认, or the screen closing; closing
  /// also offers to hang up a dial-up connection). Empty: nothing to close.
  std::function<void(QWidget* parent, bool closing)> releaseRemote;
};

}  // namespace query
