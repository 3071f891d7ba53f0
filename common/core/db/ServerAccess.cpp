#include "common/core/db/ServerAccess.h"

#include "common/core/db/Connection.h"
#include "common/core/db/OfficeScript.h"
#include "common/core/db/Schema.h"
#include "common/core/db/SchemaNames.h"
#include "common/core/db/SqlQuote.h"
#include "common/core/db/WriterLock.h"

namespace db {

namespace {

// At most this many tables are named in a message; the rest are counted.
constexpr int kNamedTables = 3;

QString tableList(const QStringList& tables) {
  QStringList named;
  for (const QString& table : tables.mid(0, kNamedTables)) named << QStringLiteral("【%1】").arg(table);
  QString text = named.join(u'、');
  if (tables.size() > kNamedTables) text += QStringLiteral("等%1个数据表").arg(tables.size());
  return text;
}

// For each table of the structure the register holds: whether the role reads it, and whether it
// writes it as the clerks' work needs (true where it needs not).
QString rightsQuery() {
  const QStringList written = officeClerkWrittenTables();
  QStringList rows;
  for (const TableDef& table : schemaTables(SchemaKind::Mining))
    rows << QStringLiteral("(%1, %2)")
                .arg(quote(table.name),
                     written.contains(table.name) ? QStringLiteral("true") : QStringLiteral("false"));
  QStringList columns;
  for (const QString& column : officeClerkParameterColumns())
    columns << QStringLiteral("has_column_privilege(r, %1, 'update')").arg(quote(column));
  return QStringLiteral(
             "select name, has_table_privilege(r, 'select'), "
             "case when writes then has_table_privilege(r, 'insert') and has_table_privilege(r, 'update') and "
             "has_table_privilege(r, 'delete') when name = %1 then %2 else true end "
             "from (select name, writes, to_regclass(quote_ident(name)) as r from (values %3) t (name, writes)) v "
             "where r is not null")
      .arg(quote(schema::kParameterTable), columns.join(QStringLiteral(" and ")), rows.join(QStringLiteral(", ")));
}

}  // namespace

QString registerAccessProblem(Connection& connection, const QString& user) {
  if (!isPostgres(connection)) return {};
  const QueryResult rows = connection.query(rightsQuery());
  if (!rows) return {};
  QStringList unread;
  QStringList unwritten;
  for (const Record& row : rows) {
    if (!row.value(1).toBool())
      unread << row.text(0);
    else if (!row.value(2).toBool())
      unwritten << row.text(0);
  }
  if (unread.isEmpty() && unwritten.isEmpty()) return {};
  QStringList lines;
  if (!unread.isEmpty())
    lines << QStringLiteral("用户【%1】没有读取数据表%2的权限，不能登录！").arg(user, tableList(unread));
  if (!unwritten.isEmpty())
    lines << QStringLiteral("用户【%1】没有修改数据表%2的权限，不能登录！").arg(user, tableList(unwritten));
  const ScalarResult outside = connection.scalar(
      QStringLiteral("select exists (select from pg_roles where rolname = ?) and not pg_has_role(?, 'member')"),
      {kOfficeClerksRole, kOfficeClerksRole});
  if (outside.ok() && outside->toBool())
    lines << QStringLiteral("用户【%1】不是办事员组 %2 的成员，请管理员将其加入该组。").arg(user, kOfficeClerksRole);
  return lines.join(QStringLiteral("\r\n"));
}

QString loginRefusal(const QString& driverMessage, const QString& user, const QString& dataSource) {
  if (driverMessage.contains(QLatin1String("pg_hba.conf")))
    return QStringLiteral(
               "服务器不允许用户【%1】从本机连接数据源【%2】的数据库（服务器的 pg_hba.conf 中没有准许的设置）。\r\n"
               "请与管理员联系。")
        .arg(user, dataSource);
  if (driverMessage.contains(QLatin1String("permission denied for database")))
    return QStringLiteral(
               "用户【%1】没有连接数据源【%2】的数据库的权限。\r\n"
               "办公室的办事员须是办事员组 %3 的成员，请与管理员联系。")
        .arg(user, dataSource, kOfficeClerksRole);
  return {};
}

}  // namespace db
