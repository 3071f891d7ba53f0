#include "relmor/LibraryCopyCommand.h"

#include "common/core/db/Connection.h"
#include "common/core/db/ServerAccess.h"
#include "common/core/db/WriterLock.h"
#include "common/core/helpers/RudIni.h"
#include "mapengine/MapLibrary.h"
#include "relmor/copy/LibraryCopy.h"

#include <memory>

namespace relmor {

namespace {

const QString kCommand = QStringLiteral("--copy-map-library");

/// The server connection of the command, opened once for every server side.
struct ServerLogin {
  std::unique_ptr<db::Connection> connection;
  QString failure;
};

ServerLogin openServer(QTextStream& in, QTextStream& out) {
  const config::RudIni settings = config::readRudIni(config::rudIniPath());
  if (!settings.isOdbc || settings.dsn.isEmpty())
    return {nullptr, QStringLiteral("rud.ini 没有设置ODBC数据源, 不能连接服务器上的图库!")};
  out << "用户名: " << Qt::flush;
  // Server role names are upper case, as the programs' login passes them.
  const QString user = in.readLine().trimmed().toUpper();
  out << "密码: " << Qt::flush;
  const QString password = in.readLine();
  auto connection = std::make_unique<db::Connection>();
  if (const db::DbResult r = connection->openOdbc(settings.dsn, user, password); !r) {
    if (QString refusal = db::loginRefusal(r.message, user, settings.dsn); !refusal.isEmpty())
      return {nullptr, refusal};
    return {nullptr, QStringLiteral("登录服务器失败...，请检查你的连接参数及访问授权！") + u'\n' + r.message};
  }
  // The copy is one long transaction of the administrator's: the bounds an office sets on its
  // sessions for the clerks (a statement's length, idle time inside a transaction) are lifted for it.
  if (db::isPostgres(*connection))
    if (const db::DbResult r =
            connection->setSessionSetup({QStringLiteral("set statement_timeout = 0"),
                                         QStringLiteral("set idle_in_transaction_session_timeout = 0")});
        !r)
      return {nullptr, QStringLiteral("登录服务器失败...，请检查你的连接参数及访问授权！") + u'\n' + r.message};
  return {std::move(connection), {}};
}

}  // namespace

bool isLibraryCopyCommand(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (QString::fromLocal8Bit(argv[i]) == kCommand) return true;
  return false;
}

std::optional<int> runLibraryCopyCommand(const QStringList& arguments, QTextStream& in, QTextStream& out) {
  const qsizetype at = arguments.indexOf(kCommand);
  if (at < 0) return std::nullopt;
  if (at + 2 >= arguments.size()) {
    out << "用法: relmor --copy-map-library <源图库> <目标图库>\n";
    return 2;
  }
  LibraryEnd ends[2];
  bool needServer = false;
  for (int i = 0; i < 2; ++i) {
    const QString text = arguments.at(at + 1 + i);
    const std::optional<mapengine::LibraryLocation> where = mapengine::LibraryLocation::parse(text);
    if (!where || text.isEmpty()) {
      out << QStringLiteral("图库名称无效: %1 (服务器上的图库写作 odbc:<模式名>, 模式名只含字母、数字和下划线)")
                 .arg(text)
          << "\n";
      return 2;
    }
    ends[i].where = *where;
    needServer = needServer || mapengine::MapLibrary::needsConnection(*where);
  }
  ServerLogin server;
  if (needServer) {
    server = openServer(in, out);
    if (!server.connection) {
      out << server.failure << "\n";
      return 1;
    }
    // A library file takes no connection; one kept in the server's database is reached through it.
    for (LibraryEnd& end : ends) end.where.connection = server.connection.get();
  }
  LibraryCopy copy;
  copy.setProgress([&out](const QString& line) { out << line << "\n" << Qt::flush; });
  if (const QString refusal = copy.copy(ends[0], ends[1]); !refusal.isEmpty()) {
    out << refusal << "\n";
    return 1;
  }
  const LibraryCopy::Totals& totals = copy.totals();
  out << QStringLiteral("图库复制完成: %1 个图层, %2 个图元, %3 个复合图, %4 个属性表, %5 条属性记录。")
             .arg(totals.layers)
             .arg(totals.entities)
             .arg(totals.maps)
             .arg(totals.tables)
             .arg(totals.rows)
      << "\n";
  if (totals.orphanRows > 0)
    out << QStringLiteral("其中 %1 条属性记录的图元在源图库中已不存在, 其OID置为空。").arg(totals.orphanRows) << "\n";
  return 0;
}

}  // namespace relmor
