/*
 * Opens a remote database, by server login or from a file, and accepts it only if it holds the
 * expected tables. Both logins clear the shared table list, open a new connection and hand it to
 * finish(), which makes the checks and then publishes it in the RemoteLink. Until those checks
 * pass the earlier connection stays in the link, so a failed login does not replace it.
 */
#include "veltrane/serverlink/RemoteLogin.h"

#include "veltrane/serverlink/RemoteKinds.h"

#include "common/core/db/Connection.h"
#include "common/core/db/DbErrorText.h"
#include "common/core/db/SchemaNames.h"
#include "common/core/ui/MessageService.h"
#include "veltrane/session/RemoteLink.h"

#include <QFileInfo>

namespace serverlink {

namespace {

// The tables that listRemoteTables() puts at the front.
bool isMainTable(const QString& name) {
  static const QStringList names{schema::kRegisterTable, QStringLiteral("勘查项目登记"), QStringLiteral("油气Veltrane"),
                                 QStringLiteral("油气勘查登记")};
  return names.contains(name);
}

bool isKnownTable(const QString& name) {
  static const QStringList names{
      schema::kPlanningAreaTable, schema::kDelineationTable,     schema::kChangeTable,
      schema::kExtensionTable,    schema::kCancellationTable,    schema::kArchiveTable,
      schema::kPenaltyTable,      schema::kUseFeeTable,          QStringLiteral("勘查项目受理"),
      QStringLiteral("地质调查"), QStringLiteral("油气地质调查")};
  return names.contains(name);
}

void emptyListingMessage(QWidget* parent) {
  ui::notify(parent, QStringLiteral("没有发现可查询的数据表或者数据视图！\r请检查您的权限！"), ui::MsgIcon::Critical,
             QStringLiteral("错误"));
}

}  // namespace

// Main tables are prepended and so end up in reverse of the order met: 地质调查, 勘查项目登记, 油气勘查登记 is
// listed as 油气勘查登记, 勘查项目登记, 地质调查. Tables in neither set are left out, while views are added
// unfiltered at the end.
QStringList listRemoteTables(db::Connection& connection) {
  QStringList list;
  for (const QString& name : connection.tables()) {
    if (isMainTable(name))
      list.prepend(name);
    else if (isKnownTable(name))
      list.append(name);
  }
  list.append(connection.views());
  return list;
}

// A view counts as well, so a database may offer the required table as a view.
bool hasTableOrView(db::Connection& connection, const QString& name) {
  return connection.tables().contains(name) || connection.views().contains(name);
}

LoginOutcome RemoteLogin::loginServer(const ServerLoginInput& input) {
  // Cleared before the attempt, so after a failure the list is empty even if an earlier connection
  // is still held.
  mLink.gRemoteTableList.clear();
  auto connection = std::make_shared<db::Connection>();
  if (!connection->openOdbc(input.server, input.user, input.password, input.database)) {
    ui::notify(mParent, QStringLiteral("登录服务器失败...，请检查你的连接参数及访问授权！"), ui::MsgIcon::Warning,
               QStringLiteral("错误"));
    return LoginOutcome::Failed;
  }
  return finish(std::move(connection), input.kind, false,
                QStringLiteral("当前连接：【") + input.office + QStringLiteral("】--服务器名：") + input.server);
}

LoginOutcome RemoteLogin::loginFile(const FileLoginInput& input) {
  mLink.gRemoteTableList.clear();
  // Also turns away a folder, since isFile() is true only for files.
  if (input.path.trimmed().isEmpty() || !QFileInfo(input.path).isFile()) {
    ui::notify(mParent, QStringLiteral("数据库文件未找到！"), ui::MsgIcon::Critical, QStringLiteral("提示"));
    return LoginOutcome::FileNotFound;
  }
  auto connection = std::make_shared<db::Connection>();
  if (const db::DbResult opened = connection->openFile(input.path, input.password); !opened) {
    // These two codes share one message that names both causes; any other failure gets a text
    // built from the path and the result.
    const bool lockedOrPassword = opened.nativeCode == db::kWrongPasswordCode || opened.nativeCode == 5;
    ui::notify(mParent,
               lockedOrPassword ? QStringLiteral("数据库文件被其他用户独占打开，或数据库密码输入不正确！")
                                : db::fileRefusal(input.path, opened),
               ui::MsgIcon::Critical);
    return LoginOutcome::Failed;
  }
  return finish(std::move(connection), input.kind, true, QStringLiteral("【") + input.path + QStringLiteral("】"));
}

LoginOutcome RemoteLogin::finish(std::shared_ptr<db::Connection> connection, int kind, bool isFile,
                                 const QString& status) {
  // The order decides the message: a listing with nothing usable is reported as a question of
  // permissions, and only then is the kind's required table looked for.
  const QStringList tables = listRemoteTables(*connection);
  if (tables.isEmpty()) {
    emptyListingMessage(mParent);
    return LoginOutcome::EmptyListing;
  }
  const QString required = remoteKind(kind).requiredTable;
  if (!hasTableOrView(*connection, required)) {
    ui::notify(mParent, u'[' + required + QStringLiteral("]表不存在！数据库内容不完整。"), ui::MsgIcon::Critical,
               QStringLiteral("错误"));
    return LoginOutcome::MissingTable;
  }
  // In this mode the connection is kept in mOpened, and the link's connection, flag and status
  // text stay as they were.
  if (mKeepLink) {
    mOpened = std::move(connection);
    return LoginOutcome::Linked;
  }
  // Closed explicitly because the connection is shared: dropping this pointer would not close it
  // while another holder remains.
  if (mLink.gRemoteConn && mLink.gRemoteConn != connection) mLink.gRemoteConn->close();
  // These fields describe one connection and change together, after the last check that can fail.
  // The flag is cleared only once the connection is in place.
  mLink.gRemoteConn = std::move(connection);
  mLink.gRemoteTableList = tables;
  mLink.gRemoteNotLinked = false;
  mLink.gRemoteIsMdb = isFile;
  mLink.gRemoteStatusText = status;
  mLink.gRemoteDBKind = remoteKind(kind).kindText;
  return LoginOutcome::Linked;
}

}  // namespace serverlink
