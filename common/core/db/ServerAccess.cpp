/*
 * Asks a PostgreSQL server's catalogue what the connected role may do and turns missing rights
 * into messages for the user. registerAccessProblem and authorityWriteProblem run on an open
 * connection and look up the office's groups only once a right proves missing, to say who can
 * help. loginRefusal has no connection to ask, so it works from the driver's message alone. An
 * empty text means there is nothing to report, which includes the case where the rights could not
 * be read, so it is no proof that the rights are there.
 */
#include "common/core/db/ServerAccess.h"

#include "common/core/db/Connection.h"
#include "common/core/db/OfficeScript.h"
#include "common/core/db/ParameterDefaults.h"
#include "common/core/db/Schema.h"
#include "common/core/db/SchemaNames.h"
#include "common/core/db/SqlQuote.h"
#include "common/core/db/WriterLock.h"

#include <QRegularExpression>

namespace db {

namespace {

// At most this many tables are named in a message; the rest are counted.
constexpr int kNamedTables = 3;

// The number in the suffix is the total, not the remainder: five tables give the first three names
// followed by 等5个数据表, and three tables give no suffix.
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
  // These tables need insert, update and delete together; the flag travels with each name in the
  // values list.
  const QStringList written = officeClerkWrittenTables();
  QStringList rows;
  for (const TableDef& table : schemaTables(SchemaKind::Mining))
    rows << QStringLiteral("(%1, %2)")
                .arg(quote(table.name),
                     written.contains(table.name) ? QStringLiteral("true") : QStringLiteral("false"));
  // One test per column, joined with "and" below, so a single missing column right makes 参数表 count
  // as unwritable. The list must not be empty, or the "then" of the query would have no
  // expression.
  QStringList columns;
  for (const QString& column : officeClerkParameterColumns())
    columns << QStringLiteral("has_column_privilege(r, %1, 'update')").arg(quote(column));
  // to_regclass gives null for a table the search path does not find, and the last condition drops
  // that row. The case takes its first match, so a table flagged as written is held to the full
  // set of rights. 序号分配 needs only insert and the update of 最大序号, which fits its guard trigger:
  // its records are never deleted by clerks.
  return QStringLiteral(
             "select name, has_table_privilege(r, 'select'), "
             "case when writes then has_table_privilege(r, 'insert') and has_table_privilege(r, 'update') and "
             "has_table_privilege(r, 'delete') when name = %1 then %2 when name = %4 then has_table_privilege(r, "
             "'insert') and has_column_privilege(r, %5, 'update') else true end "
             "from (select name, writes, to_regclass(quote_ident(name)) as r from (values %3) t (name, writes)) v "
             "where r is not null")
      .arg(quote(schema::kParameterTable), columns.join(QStringLiteral(" and ")), rows.join(QStringLiteral(", ")),
           quote(schema::kSerialTable), quote(schema::kSerialHighest));
}

}  // namespace

QString registerAccessProblem(Connection& connection, const QString& user) {
  if (!isPostgres(connection)) return {};
  const QueryResult rows = connection.query(rightsQuery());
  // A failed query is not reported as a missing right.
  if (!rows) return {};
  QStringList unread;
  QStringList unwritten;
  for (const Record& row : rows) {
    // Column 1 is the right to read and column 2 the right to write. A table that cannot be read
    // is listed only as unread, so no table appears in both lines.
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
  // The group only adds a hint. When the lookup fails or finds none, the lines above are still
  // returned.
  const ReadResult<QString> clerks = officeClerksGroup(connection);
  if (clerks.ok() && !clerks->isEmpty()) {
    // Without a role argument pg_has_role tests the current user, and 'member' also accepts
    // membership through another group.
    const ScalarResult outside = connection.scalar(QStringLiteral("select not pg_has_role(?, 'member')"), {*clerks});
    if (outside.ok() && outside->toBool())
      lines << QStringLiteral("用户【%1】不是办事员组 %2 的成员，请管理员将其加入该组。").arg(user, *clerks);
  }
  return lines.join(QStringLiteral("\r\n"));
}

// Roles that can log in are left out, so a right granted to a single user is not taken for a
// group, and a grant to PUBLIC drops out because it has no row in pg_roles. Should several groups
// qualify, min picks the first by name.
ReadResult<QString> officeClerksGroup(Connection& connection) {
  // The group the database lets in: the one given the right to connect, beside its owner.
  const ScalarResult group = connection.scalar(QStringLiteral(
      "select min(r.rolname) from pg_database d cross join aclexplode(d.datacl) a join pg_roles r on r.oid = "
      "a.grantee where d.datname = current_database() and a.privilege_type = 'CONNECT' and a.grantee <> "
      "d.datdba and not r.rolcanlogin"));
  if (!group.ok()) return group.error();
  // min returns one row even when nothing matched, holding null; that becomes the empty name.
  return group->isNull() ? QString() : group->toString();
}

// Reads the rights granted on the column itself (attacl). A group that may update the whole table,
// without a grant on this column, is not found here.
ReadResult<QString> officeAdminGroup(Connection& connection) {
  // The group given the authority of 参数表 to change.
  const ScalarResult group = connection.scalar(
      QStringLiteral("select min(r.rolname) from pg_attribute t cross join aclexplode(t.attacl) a join pg_roles r "
                     "on r.oid = a.grantee where t.attrelid = to_regclass(quote_ident(?)) and t.attname = ? and "
                     "a.privilege_type = 'UPDATE' and not r.rolcanlogin"),
      {schema::kParameterTable, kAuthorityColumn});
  if (!group.ok()) return group.error();
  return group->isNull() ? QString() : group->toString();
}

QString authorityWriteProblem(Connection& connection) {
  if (!isPostgres(connection)) return {};
  // With a row in 参数表 the authority is set by updating its column; with an empty table a row must
  // first be inserted, so the right tested changes. The table in "from" cannot be a bound
  // parameter and is therefore quoted into the text, while the function arguments are bound.
  const ScalarResult writes = connection.scalar(
      QStringLiteral("select case when exists (select from %1) then has_column_privilege(quote_ident(?), ?, "
                     "'update') else has_table_privilege(quote_ident(?), 'insert') end")
          .arg(quoteName(schema::kParameterTable)),
      {schema::kParameterTable, kAuthorityColumn, schema::kParameterTable});
  if (!writes.ok() || writes->toBool()) return {};
  const ReadResult<QString> admin = officeAdminGroup(connection);
  const ScalarResult database = connection.scalar(QStringLiteral("select current_database()"));
  // The administrators' group and the database name are both optional in the message: without the
  // first the parenthesis is left out, without the second the placeholder <数据库> stands for the
  // user to fill in.
  const QString who = admin.ok() && !admin->isEmpty() ? QStringLiteral("（%1 组的成员）").arg(*admin) : QString();
  return QStringLiteral(
             "本办公室尚未指定发证机关，办事员不能指定。\r\n"
             "请办公室的管理员%1用本程序登录一次，在本窗口中指定发证机关；或请服务器的管理员运行：\r\n"
             "psql -v dbname=%2 -v upgrade=on -v authority=<发证机关的六位行政区代码> -f office_postgres.sql")
      .arg(who, database.ok() ? database->toString() : QStringLiteral("<数据库>"));
}

// The file name pg_hba.conf stays the same whatever language the server writes in, but the second
// test needs the English wording; a translated message falls through to the empty result.
QString loginRefusal(const QString& driverMessage, const QString& user, const QString& dataSource) {
  if (driverMessage.contains(QLatin1String("pg_hba.conf")))
    return QStringLiteral(
               "服务器不允许用户【%1】从本机连接数据源【%2】的数据库（服务器的 pg_hba.conf 中没有准许的设置）。\r\n"
               "请与管理员联系。")
        .arg(user, dataSource);
  // The office's groups are named after its database, which the server's message names.
  static const QRegularExpression deniedDatabase(QStringLiteral("permission denied for database \"?([^\"\\s]+)"));
  // From: permission denied for database "office1", the pattern captures office1, with or without
  // the quotes, and officeRoles derives the clerks' group from that name.
  if (const QRegularExpressionMatch denied = deniedDatabase.match(driverMessage); denied.hasMatch())
    return QStringLiteral(
               "用户【%1】没有连接数据源【%2】的数据库的权限。\r\n"
               "办公室的办事员须是办事员组 %3 的成员，请与管理员联系。")
        .arg(user, dataSource, officeRoles(denied.captured(1)).clerks);
  return {};
}

}  // namespace db
