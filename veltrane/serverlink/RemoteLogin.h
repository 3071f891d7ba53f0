#pragma once
// The logins of the server dialog: to a province's server (服务器名 names the ODBC data source,
// 数据库名 the database on it) or to a shared database file, each checked for the tables it offers
// and the table its kind requires. A successful login replaces the link of the RemoteLink; a failed
// one leaves the previous link as it was (still open) or, when there was none, none. Messages go
// through the message service in the dialog's words.

#include <QString>
#include <QStringList>
#include <memory>

class QWidget;
namespace session {
struct RemoteLink;
}

namespace db {
class Connection;
}

namespace serverlink {

struct ServerLoginInput {
  QString office;  // the office list's text, for the status text
  QString server;
  QString database;
  QString user;
  QString password;
  int kind = 0;  // the kind option index
};

struct FileLoginInput {
  QString path;
  QString password;
  int kind = 0;
};

enum class LoginOutcome { Linked, FileNotFound, Failed, EmptyListing, MissingTable };

/// The tables and views of a database in the order the query screen offers them: the main
/// registration tables first, the other known tables after them, then the views; other tables are
/// left out.
QStringList listRemoteTables(db::Connection& connection);

/// True when the database holds a table or view of exactly that name.
bool hasTableOrView(db::Connection& connection, const QString& name);

class RemoteLogin {
 public:
  explicit RemoteLogin(session::RemoteLink& link, QWidget* parent = nullptr) : mLink(link), mParent(parent) {}

  /// 确 认 of the server tab. Linked: the link holds the new connection, not marked as a database file, and
  /// the status "当前连接：【office】--服务器名：server".
  LoginOutcome loginServer(const ServerLoginInput& input);
  /// 确定 of the shared-file tab. Linked: marked as a database file, the status "【path】".
  LoginOutcome loginFile(const FileLoginInput& input);

  /// The connection of the last Linked login when the link was not to be replaced (the extraction,
  /// which works on a connection of its own and leaves the link alone).
  std::shared_ptr<db::Connection> takeConnection() { return std::move(mOpened); }
  /// Extraction mode: a successful login does not touch the link; takeConnection() gives it.
  void setKeepLink(bool keep) { mKeepLink = keep; }

 private:
  LoginOutcome finish(std::shared_ptr<db::Connection> connection, int kind, bool isFile, const QString& status);

  session::RemoteLink& mLink;
  QWidget* mParent;
  bool mKeepLink = false;
  std::shared_ptr<db::Connection> mOpened;
};

}  // namespace serverlink
