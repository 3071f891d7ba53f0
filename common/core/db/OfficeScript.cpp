#include "common/core/db/OfficeScript.h"

#include "common/core/db/Connection.h"
#include "common/core/db/ParameterDefaults.h"
#include "common/core/db/Schema.h"
#include "common/core/db/SchemaNames.h"
#include "common/core/db/SchemaSql.h"
#include "common/core/db/SqlQuote.h"

#include <QRegularExpression>

namespace db {

namespace {

constexpr int kRowsPerInsert = 200;

// The office's roles as the script names them: psql variables set from the database's name.
const QString kOwner = QStringLiteral(":\"owner_role\"");
const QString kClerks = QStringLiteral(":\"clerks_role\"");
const QString kAdmin = QStringLiteral(":\"admin_role\"");
const QString kMapOwner = QStringLiteral(":\"map_owner_role\"");

// A value as a PostgreSQL literal of the column's type; text: the value as the column's text.
QString literal(const QVariant& value, const QString& text, const ColumnDef& column) {
  if (value.isNull()) return QStringLiteral("null");
  switch (column.type) {
    case ColumnType::Byte:
    case ColumnType::Integer:
    case ColumnType::Long:
    case ColumnType::AutoNumber:
      return QString::number(value.toLongLong());
    case ColumnType::Single:
    case ColumnType::Double:
    case ColumnType::Currency:
      return QString::number(value.toDouble(), 'g', 17);
    case ColumnType::Boolean:
      return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case ColumnType::Text:
    case ColumnType::Memo:
    case ColumnType::Date:
      break;
  }
  return quote(text);
}

// A value of the template as a PostgreSQL literal of the column's type.
QString literal(const Record& row, const ColumnDef& column) {
  return literal(row.value(column.name), row.text(column.name), column);
}

// A psql command that stops the run with the message (ON_ERROR_STOP).
QString stop(const QString& message) {
  return QStringLiteral("  do $$ begin raise exception %1; end $$;\n").arg(quote(message));
}

// psql lines that stop the run with the message unless the boolean psql variable is true.
QString unless(const QString& variable, const QString& message) {
  return QStringLiteral("\\if :%1\n\\else\n").arg(variable) + stop(message) + QStringLiteral("\\endif\n");
}

// A store's statement with the office's roles in place of the marks.
QString withOfficeRoles(QString statement) {
  return statement.replace(quoteName(kOfficeClerksMark), kClerks).replace(quoteName(kOfficeStoreOwnerMark), kMapOwner);
}

// The statements, each ended by a semicolon and a line break.
QString statementLines(const QStringList& statements) {
  QString out;
  for (const QString& statement : statements) {
    const QString text = statement.trimmed();
    if (!text.isEmpty()) out += text + (text.endsWith(u';') ? QStringLiteral("\n") : QStringLiteral(";\n"));
  }
  return out;
}

// The grants on the register's schema: every table read, rows written where the clerks' work writes
// them, 序号分配 only added to and raised, the administrator's own.
QString registerRights() {
  QStringList columns;
  for (const QString& column : officeClerkParameterColumns()) columns << quoteName(column);
  QStringList written;
  for (const QString& table : officeClerkWrittenTables()) written << quoteName(table);
  // What an earlier set-up gave is taken back first (rows of every table, default rights).
  return QStringLiteral(
             "revoke create on schema public from public;\n"
             "revoke all on all tables in schema public from %1, %2;\n"
             "alter default privileges for role %3 in schema public revoke all on tables from %1;\n"
             "grant usage on schema public to %1;\n"
             "grant select on all tables in schema public to %1;\n"
             "grant usage on all sequences in schema public to %1;\n"
             "alter default privileges for role %3 in schema public grant select on tables to %1;\n"
             "alter default privileges for role %3 in schema public grant usage on sequences to %1;\n"
             "grant insert, update, delete on table %4 to %1;\n"
             "grant update (%5) on table %6 to %1;\n"
             "grant insert on table %9 to %1;\n"
             "grant update (%10) on table %9 to %1;\n"
             "grant insert, update, delete on table %7 to %2;\n"
             "grant insert, update (%8) on table %6 to %2;\n")
      .arg(kClerks, kAdmin, kOwner, written.join(QStringLiteral(", ")), columns.join(QStringLiteral(", ")),
           quoteName(schema::kParameterTable), quoteName(schema::kUserTable), quoteName(kAuthorityColumn),
           quoteName(schema::kSerialTable), quoteName(schema::kSerialHighest));
}

// The grants on a store's schema when it names none of its own: its tables' rows and sequences.
QStringList storeRights(const OfficeStore& store) {
  if (!store.rights.isEmpty()) return store.rights;
  const QString name = quoteName(store.schema);
  return {QStringLiteral("grant usage on schema %1 to %2").arg(name, kClerks),
          QStringLiteral("grant select, insert, update, delete on all tables in schema %1 to %2").arg(name, kClerks),
          QStringLiteral("grant usage on all sequences in schema %1 to %2").arg(name, kClerks),
          QStringLiteral("alter default privileges for role %3 in schema %1 grant select, insert, update, delete on "
                         "tables to %2")
              .arg(name, kClerks, kMapOwner),
          QStringLiteral("alter default privileges for role %3 in schema %1 grant usage on sequences to %2")
              .arg(name, kClerks, kMapOwner)};
}

// The extensions a store's statements make.
QStringList extensionsOf(const OfficeStore& store) {
  static const QRegularExpression made(QStringLiteral("^create\\s+extension\\s+(?:if\\s+not\\s+exists\\s+)?(\\w+)"),
                                       QRegularExpression::CaseInsensitiveOption);
  QStringList names;
  for (const QString& statement : store.statements)
    if (const QRegularExpressionMatch m = made.match(statement.trimmed()); m.hasMatch()) names << m.captured(1);
  return names;
}

// The template's rows of one table as inserts of a few hundred rows each; "" for an empty table.
ReadResult<QString> tableRows(Connection& templateFile, const TableDef& table) {
  const auto rows =
      templateFile.query(QStringLiteral("select %1 from %2").arg(table.columnNames().join(u','), table.name));
  if (!rows) return rows.error();
  QString out;
  const QString head =
      QStringLiteral("insert into %1 (%2) values\n").arg(table.name, table.columnNames().join(QStringLiteral(", ")));
  int inStatement = 0;
  for (const Record& row : rows) {
    QStringList values;
    for (const ColumnDef& column : table.columns) values << literal(row, column);
    out += (inStatement == 0 ? head : QStringLiteral(",\n")) + u'(' + values.join(QStringLiteral(", ")) + u')';
    if (++inStatement == kRowsPerInsert) {
      out += QStringLiteral(";\n");
      inStatement = 0;
    }
  }
  if (inStatement > 0) out += QStringLiteral(";\n");
  // A counter column goes on after the rows the template brought.
  for (const ColumnDef& column : table.columns)
    if (column.type == ColumnType::AutoNumber && !out.isEmpty())
      out += QStringLiteral("select setval(pg_get_serial_sequence('%1', '%2'), max(%2)) from %1;\n")
                 .arg(table.name, column.name);
  return out;
}

// --- the parts both runs share ---

QString scriptHeader() {
  const OfficeRoles roles = officeRoles(kOfficeDefaultDatabase);
  return QStringLiteral(
             "-- The office register on a PostgreSQL server (generated from the template 采矿权.SYS; do not edit).\n"
             "-- Run once by the server's superuser, for example:\n"
             "--   psql -h <server> -p <port> -U postgres -d postgres -v authority=<code> -f office_postgres.sql\n"
             "--   psql -h <server> -p <port> -U postgres -d postgres -v dbname=<database> -v authority=<code> "
             "-f office_postgres.sql\n"
             "-- authority: the six-digit code (行政区代码) of the office's issuing authority.\n"
             "-- It makes the office's roles when missing, named after its database (%5 unless dbname is given:\n"
             "-- %1 the owner, %2 the clerks' group, %3 the administrators, %4 the map library's owner),\n"
             "-- the database and the register in it. It changes nothing when a database of that name exists;\n"
             "-- a run that stops leaves the roles and a work database <dbname>__unfinished, which the next run\n"
             "-- drops. A clerk's session is bounded: lock_timeout (a wait for a lock), idle_timeout (idle inside\n"
             "-- a transaction) and statement_timeout, by default 30s, 60s and 10min (-v lock_timeout=20s ...).\n"
             "-- -v upgrade=on brings an office an earlier script set up to this one, whole or not at all\n"
             "-- (-v authority=<code> sets the authority of an office that has none).\n"
             "\\set ON_ERROR_STOP on\n"
             "\\encoding UTF8\n"
             "\\if :{?dbname}\n"
             "\\else\n"
             "  \\set dbname %5\n"
             "\\endif\n"
             "\\set workdb :dbname __unfinished\n"
             "\\if :{?lock_timeout}\n\\else\n  \\set lock_timeout 30s\n\\endif\n"
             "\\if :{?idle_timeout}\n\\else\n  \\set idle_timeout 60s\n\\endif\n"
             "\\if :{?statement_timeout}\n\\else\n  \\set statement_timeout 10min\n\\endif\n"
             "-- The office's roles: the database's name, its ASCII letters in upper case, and the role's part.\n"
             "select upper(:'dbname' collate \"C\") as role_prefix \\gset\n"
             "select :'role_prefix' || '_OWNER' as owner_role, :'role_prefix' || '_CLERKS' as clerks_role,\n"
             "  :'role_prefix' || '_ADMIN' as admin_role, :'role_prefix' || '_MAP_OWNER' as map_owner_role \\gset\n")
      .arg(roles.owner, roles.clerks, roles.admin, roles.mapOwner, kOfficeDefaultDatabase);
}

// The checks both runs make first: the roles' names fit, the bounds are settings the server takes.
QString commonChecks() {
  return QStringLiteral("select octet_length(:'map_owner_role') <= 63 as roles_fit \\gset\n") +
         unless(QStringLiteral("roles_fit"), QStringLiteral("数据库名过长: 办公室的角色名超过63字节, 未作任何改动")) +
         QStringLiteral(
             "begin;\n"
             "set local lock_timeout = :'lock_timeout';\n"
             "set local idle_in_transaction_session_timeout = :'idle_timeout';\n"
             "set local statement_timeout = :'statement_timeout';\n"
             "rollback;\n");
}

// Each role of the office made when missing (two runs at once for one office: the second takes it).
QString rolesSection() {
  QString out = QStringLiteral("\n-- Section: roles.\n");
  for (const QString& variable : {QStringLiteral("owner_role"), QStringLiteral("clerks_role"),
                                  QStringLiteral("admin_role"), QStringLiteral("map_owner_role")})
    out += QStringLiteral(
               "select format('do $r$ begin create role %I nologin; exception when duplicate_object or "
               "unique_violation then null; end $r$', :'%1') where not exists (select from pg_roles where rolname "
               "= :'%1') \\gexec\n")
               .arg(variable);
  return out;
}

// The condition (SQL, over c.code) that the code names an authority of 行政区代码: the ministry, a
// province, or a prefecture or county of a province that is there.
QString authorityHolds() {
  return QStringLiteral(
             "c.code ~ '^[0-9]{6}$' and left(c.code, 2) not in ('20', '30') and (c.code = %1 and exists "
             "(select from %2 where left(代码, 2) = '10' and right(代码, 4) = '0000') or c.code <> %1 and exists "
             "(select from %2 where 代码 = c.code) and exists (select from %2 where 代码 = left(c.code, 2) || "
             "'0000') and (right(c.code, 2) = '00' or exists (select from %2 where 代码 = left(c.code, 4) || "
             "'00')))")
      .arg(quote(kMinistryCode), schema::kDistrictCodeTable);
}

// The authority text (SQL, over c.code) as the first-use dialog composes it: the code, a blank, and
// the names of the province, the prefecture and the county (as far as the code goes) joined; the
// ministry by its name.
QString authorityText() {
  return QStringLiteral(
             "c.code || ' ' || btrim(case when c.code = %1 then %2 else (select string_agg(d.名称, '' order by "
             "d.代码) from %3 d where d.代码 in (left(c.code, 2) || '0000', left(c.code, 4) || '00', c.code)) end)")
      .arg(quote(kMinistryCode), quote(kMinistryName), schema::kDistrictCodeTable);
}

// The first-run parameters after the authority: the columns and their values.
std::pair<QString, QString> firstRunRow() {
  const TableDef* parameters = schemaTable(schema::kParameterTable);
  QStringList columns{kAuthorityColumn};
  QStringList values;
  const QStringList names = firstRunParameterColumns();
  const QVariantList defaults = firstRunParameterValues();
  for (qsizetype i = 0; i < names.size(); ++i) {
    columns << names[i];
    const ColumnDef* column = parameters ? parameters->column(names[i]) : nullptr;
    values << (column ? literal(defaults[i], defaults[i].toString(), *column) : quote(defaults[i].toString()));
  }
  return {columns.join(QStringLiteral(", ")), values.join(QStringLiteral(", "))};
}

// The row of 参数表 from the authority variable, as the owner; where: a further condition.
QString authorityInsert(const QString& where = {}) {
  const auto [columns, values] = firstRunRow();
  return QStringLiteral(
             "set role %1;\n"
             "insert into %2 (%3)\n"
             "select %4, %5\n"
             "from (select cast(:'authority' as text) as code) c\n"
             "where %6%7;\n"
             "reset role;\n")
      .arg(kOwner, schema::kParameterTable, columns, authorityText(), values, authorityHolds(), where);
}

// A store's statements in its section: the extensions and its schema by the superuser (the owner
// may make neither), the rest as the store's owner in one transaction (transaction: false inside
// the upgrade's own).
QString storeSection(const OfficeStore& store, bool transaction = true) {
  QString asSuperuser;
  QStringList asOwner;
  for (const QString& statement : store.statements) {
    const QString text = statement.trimmed();
    if (text.startsWith(QLatin1String("create extension"), Qt::CaseInsensitive))
      asSuperuser += statementLines({text});
    else if (!text.startsWith(QLatin1String("create schema"), Qt::CaseInsensitive))
      asOwner << withOfficeRoles(text);
  }
  asSuperuser += QStringLiteral("create schema %1 authorization %2;\n").arg(quoteName(store.schema), kMapOwner);
  return QStringLiteral("\n-- Section: %1 (schema %2).\n").arg(store.title, store.schema) + asSuperuser +
         QStringLiteral("set role %1;\n").arg(kMapOwner) + (transaction ? QStringLiteral("begin;\n") : QString()) +
         statementLines(asOwner) + (transaction ? QStringLiteral("commit;\n") : QString()) +
         QStringLiteral("reset role;\n");
}

// What a session of the office's database may hold: bounded waits, transactions and statements; no
// advisory lock of its own (the library's write lock is its owner's function's) and no large object.
QString sessionBounds() {
  return QStringLiteral(
             "alter database :\"workdb\" set lock_timeout = :'lock_timeout';\n"
             "alter database :\"workdb\" set idle_in_transaction_session_timeout = :'idle_timeout';\n"
             "alter database :\"workdb\" set statement_timeout = :'statement_timeout';\n"
             "select format('revoke execute on function %s from public', p.oid::regprocedure) from pg_proc p\n"
             "  where p.pronamespace = 'pg_catalog'::regnamespace and (p.proname like 'lo\\_%' or p.proname in "
             "('loread', 'lowrite') or p.proname like 'pg\\_%advisory%') \\gexec\n"
             "grant execute on function pg_advisory_xact_lock(bigint) to %1;\n")
      .arg(kMapOwner);
}

QString rightsSection(const std::vector<OfficeStore>& stores) {
  QString out = QStringLiteral(
                    "\n-- Section: rights.\n"
                    "revoke all on database :\"workdb\" from public;\n"
                    "grant connect, temporary on database :\"workdb\" to %1;\n"
                    "select format('grant %I to %I', :'clerks_role', :'admin_role') where not "
                    "pg_has_role(:'admin_role', :'clerks_role', 'member') \\gexec\n")
                    .arg(kClerks);
  out += registerRights();
  for (const OfficeStore& store : stores) {
    // A group made a member of the store's owner by an earlier set-up would let the clerks change
    // the store's structure: it is taken back, as are the rows' rights before they are given anew.
    out += QStringLiteral(
               "select format('revoke %I from %I', :'map_owner_role', :'clerks_role') where "
               "pg_has_role(:'clerks_role', :'map_owner_role', 'member') \\gexec\n"
               "revoke all on all tables in schema %1 from %2, %3;\n")
               .arg(quoteName(store.schema), kClerks, kAdmin);
    QStringList rights;
    for (const QString& statement : storeRights(store)) rights << withOfficeRoles(statement);
    out += statementLines(rights);
  }
  return out + sessionBounds();
}

// --- the set-up run ---

QString checksSection(const QStringList& extensions) {
  QString out =
      QStringLiteral("\n-- Section: checks.\n\\if :{?authority}\n\\else\n") +
      stop(QStringLiteral("没有给出发证机关, 未作任何改动: psql -v authority=<发证机关的六位行政区代码> ...")) +
      QStringLiteral(
          "\\endif\n"
          "select current_database() as startdb \\gset\n"
          "select exists (select from pg_database where datname = :'dbname') as office_exists \\gset\n"
          "\\if :office_exists\n") +
      stop(QStringLiteral("数据库已存在, 未作任何改动")) + QStringLiteral("\\endif\n") + commonChecks();
  for (const QString& extension : extensions)
    out +=
        QStringLiteral("select exists (select from pg_available_extensions where name = %1) as has_extension \\gset\n")
            .arg(quote(extension)) +
        unless(QStringLiteral("has_extension"), QStringLiteral("服务器上没有安装扩展%1, 未作任何改动").arg(extension));
  return out + QStringLiteral(
                   "select format('drop database %I', :'workdb') where exists (select from pg_database where datname "
                   "= :'workdb') \\gexec\n");
}

QString databaseSection() {
  return QStringLiteral(
             "\n-- Section: database.\n"
             "create database :\"workdb\" owner %1 encoding 'UTF8' template template0;\n"
             "\\connect :\"workdb\"\n"
             "\\encoding UTF8\n")
      .arg(kOwner);
}

ReadResult<QString> registerSection(Connection& templateFile) {
  QString out = QStringLiteral("\n-- Section: register.\nset role %1;\nbegin;\n").arg(kOwner);
  out += postgresScript(SchemaKind::Mining);
  for (const TableDef& table : schemaTables(SchemaKind::Mining)) {
    const ReadResult<QString> rows = tableRows(templateFile, table);
    if (!rows.ok()) return rows.error();
    out += *rows;
  }
  out += QStringLiteral("commit;\nreset role;\n");
  return out;
}

QString authoritySection() {
  return QStringLiteral("\n-- Section: authority.\n") + authorityInsert() +
         QStringLiteral("select count(*) = 1 as authority_set from %1 \\gset\n").arg(schema::kParameterTable) +
         unless(QStringLiteral("authority_set"), QStringLiteral("发证机关代码无效: 行政区代码中没有这个六位代码"));
}

QString finishSection() {
  return QStringLiteral(
      "\n-- Section: finish.\n"
      "\\connect :\"startdb\"\n"
      "alter database :\"workdb\" rename to :\"dbname\";\n");
}

// --- the upgrade run ---

// Before anything changes: the office's database with a register in it, PostGIS where a store it
// lacks needs it, the authority (when given to an office without one) one of 行政区代码.
QString upgradeChecks(const std::vector<OfficeStore>& stores) {
  QString out =
      QStringLiteral(
          "\n-- Section: upgrade checks.\n"
          "\\set workdb :dbname\n"
          "select exists (select from pg_database where datname = :'dbname') as office_exists \\gset\n") +
      unless(QStringLiteral("office_exists"), QStringLiteral("数据库不存在, 未作任何改动")) + commonChecks() +
      QStringLiteral(
          "\\connect :\"workdb\"\n"
          "\\encoding UTF8\n"
          "-- The office's own bounds are for its clerks, not for this run.\n"
          "set lock_timeout = 0;\nset idle_in_transaction_session_timeout = 0;\nset statement_timeout = 0;\n"
          "select to_regclass('public.%1') is not null and to_regclass('public.%2') is not null as is_register "
          "\\gset\n")
          .arg(schema::kVersionTable, schema::kParameterTable) +
      unless(QStringLiteral("is_register"), QStringLiteral("数据库中没有登记库, 不是办公室的数据库, 未作任何改动"));
  for (const OfficeStore& store : stores)
    for (const QString& extension : extensionsOf(store))
      out += QStringLiteral(
                 "select to_regnamespace(%1) is not null or exists (select from pg_available_extensions where name "
                 "= %2) as has_extension \\gset\n")
                 .arg(quote(store.schema), quote(extension)) +
             unless(QStringLiteral("has_extension"),
                    QStringLiteral("服务器上没有安装扩展%1, 未作任何改动").arg(extension));
  out += QStringLiteral(
             "select not exists (select from %1 where coalesce(btrim(%2), '') <> '') as authority_missing \\gset\n"
             "\\if :{?authority}\n\\if :authority_missing\n"
             "select %3 as authority_valid from (select cast(:'authority' as text) as code) c \\gset\n")
             .arg(schema::kParameterTable, kAuthorityColumn, authorityHolds()) +
         unless(QStringLiteral("authority_valid"),
                QStringLiteral("发证机关代码无效: 行政区代码中没有这个六位代码, 未作任何改动")) +
         QStringLiteral("\\endif\n\\endif\n");
  return out;
}

// The groups an earlier set-up gave the office's rights to, other than its own roles: the clerks' (who
// connect), the administrators' (who change the authority), the library's users.
QString earlierGroups(const std::vector<OfficeStore>& stores) {
  QString out = QStringLiteral(
      "create temp table office_earlier_groups on commit drop as\n"
      "select distinct r.rolname, g.kind from (\n"
      "  select a.grantee, 'clerks' as kind from pg_database d, aclexplode(d.datacl) a\n"
      "    where d.datname = current_database() and a.privilege_type = 'CONNECT' and a.grantee <> d.datdba\n"
      "  union all select a.grantee, 'admin' from pg_attribute t, aclexplode(t.attacl) a\n"
      "    where t.attrelid = to_regclass('public.参数表') and t.attname = '发证机关' and a.privilege_type = "
      "'UPDATE'\n");
  for (const OfficeStore& store : stores)
    out += QStringLiteral(
               "  union all select a.grantee, 'clerks' from pg_namespace n, aclexplode(n.nspacl) a\n"
               "    where n.nspname = %1 and a.privilege_type = 'USAGE' and a.grantee <> n.nspowner\n")
               .arg(quote(store.schema));
  return out + QStringLiteral(
                   ") g join pg_roles r on r.oid = g.grantee\n"
                   "where not r.rolcanlogin and r.rolname not in (:'owner_role', :'clerks_role', :'admin_role', "
                   ":'map_owner_role');\n");
}

// The objects of a schema (its tables, views, sequences not owned by a table's column, functions)
// owned by another role than the variable's, a server extension's aside, given to that role.
QString ownedBy(const QString& schemaName, const QString& roleVariable) {
  const QString ns = QStringLiteral("to_regnamespace(%1)").arg(quote(schemaName));
  const QString notExtension = QStringLiteral(
      "not exists (select from pg_depend d where d.classid = '%1'::regclass and d.objid = %2 and d.deptype = 'e')");
  return QStringLiteral(
             "select format('alter table %s owner to %I', c.oid::regclass, :'%1') from pg_class c where "
             "c.relnamespace = %2 and c.relkind in ('r', 'p', 'v', 'm', 'f') and c.relowner <> (select oid from "
             "pg_roles where rolname = :'%1') "
             "and %3 \\gexec\n"
             "select format('alter sequence %s owner to %I', c.oid::regclass, :'%1') from pg_class c where "
             "c.relnamespace = %2 and c.relkind = 'S' and c.relowner <> (select oid from pg_roles where rolname = "
             ":'%1') and %3 and not exists "
             "(select from pg_depend d where d.classid = 'pg_class'::regclass and d.objid = c.oid and d.deptype in "
             "('a', 'i')) \\gexec\n"
             "select format('alter routine %s owner to %I', p.oid::regprocedure, :'%1') from pg_proc p where "
             "p.pronamespace = %2 and p.prokind in ('f', 'p') and p.proowner <> (select oid from pg_roles where "
             "rolname = :'%1') and %4 \\gexec\n")
      .arg(roleVariable, ns, notExtension.arg(QStringLiteral("pg_class"), QStringLiteral("c.oid")),
           notExtension.arg(QStringLiteral("pg_proc"), QStringLiteral("p.oid")));
}

// The office's database and objects given to its own roles (an earlier set-up's may be shared with
// other offices, or a clerk's program may have made a table as the clerk).
QString ownershipSection(const std::vector<OfficeStore>& stores) {
  QString out = QStringLiteral(
                    "\n-- Section: owners.\n"
                    "alter database :\"workdb\" owner to %1;\n")
                    .arg(kOwner) +
                ownedBy(QStringLiteral("public"), QStringLiteral("owner_role"));
  for (const OfficeStore& store : stores)
    out += QStringLiteral(
               "select format('alter schema %I owner to %I', n.nspname, :'map_owner_role') from pg_namespace n "
               "where n.nspname = %1 and n.nspowner <> (select oid from pg_roles where rolname = :'map_owner_role') "
               "\\gexec\n")
               .arg(quote(store.schema)) +
           ownedBy(store.schema, QStringLiteral("map_owner_role"));
  return out;
}

// The register's tables the office lacks made (with their indexes), its functions and guards made
// anew, as the owner.
QString registerUpgrade() {
  QString out = QStringLiteral("\n-- Section: register.\nset role %1;\n").arg(kOwner) + postgresJetFunctionsSql();
  for (const TableDef& table : schemaTables(SchemaKind::Mining)) {
    QString steps;
    for (const QString& sql :
         QStringList{createTableSql(table, Dialect::PostgreSQL)} + createIndexSql(table, Dialect::PostgreSQL))
      steps += QStringLiteral("execute %1; ").arg(quote(sql));
    out += QStringLiteral("do $t$ begin if to_regclass(%1) is null then %2end if; end $t$;\n")
               .arg(quote(QStringLiteral("public.") + table.name), steps);
    // A table kept from an earlier register gains the columns a newer register has (without their
    // not-null rules: its rows hold no value there).
    out += addMissingColumnsSql(table) + QStringLiteral(";\n");
    out += statementLines(tableGuardSql(table, Dialect::PostgreSQL));
  }
  return out + QStringLiteral("reset role;\n");
}

QString storesUpgrade(const std::vector<OfficeStore>& stores) {
  QString out;
  for (const OfficeStore& store : stores) {
    out += QStringLiteral("select to_regnamespace(%1) is null as store_missing \\gset\n\\if :store_missing\n")
               .arg(quote(store.schema)) +
           storeSection(store, false) + QStringLiteral("\\else\n");
    if (!store.upgrade.isEmpty()) {
      QStringList steps;
      for (const QString& statement : store.upgrade) steps << withOfficeRoles(statement);
      out += QStringLiteral("set role %1;\n").arg(kMapOwner) + statementLines(steps) + QStringLiteral("reset role;\n");
    }
    out += QStringLiteral("\\endif\n");
  }
  return out;
}

// The authority of an office that has none, when given: its row of 参数表, or the authority of a row
// without one.
QString authorityUpgrade() {
  return QStringLiteral("\n-- Section: authority.\n\\if :{?authority}\n\\if :authority_missing\n") +
         authorityInsert(QStringLiteral(" and not exists (select from %1)").arg(schema::kParameterTable)) +
         QStringLiteral(
             "set role %1;\n"
             "update %2 set %3 = t.authority from (select %4 as authority from (select cast(:'authority' as text) "
             "as code) c) t where coalesce(btrim(%2.%3), '') = '';\n"
             "reset role;\n"
             "\\endif\n\\endif\n")
             .arg(kOwner, schema::kParameterTable, kAuthorityColumn, authorityText());
}

// The members of the earlier groups made members of the office's own (a clerk of the administrators'
// group an administrator), and what those groups were given in the office's database taken back.
QString earlierGroupsMoved(const std::vector<OfficeStore>& stores) {
  const QString target = QStringLiteral("case g.kind when 'admin' then :'admin_role' else :'clerks_role' end");
  const QString members =
      QStringLiteral(
          "from office_earlier_groups g join pg_roles gr on gr.rolname = g.rolname join pg_auth_members am on "
          "am.roleid = gr.oid join pg_roles m on m.oid = am.member where "
          "m.rolcanlogin and not pg_has_role(m.oid, %1, 'member')")
          .arg(target);
  QString out = QStringLiteral(
                    "\n-- Section: the clerks of earlier groups.\n"
                    "select count(*) > 0 as clerks_moved %2 \\gset\n"
                    "\\if :clerks_moved\n"
                    "select m.rolname as \"办事员\", %1 as \"加入\" %2 order by 1;\n"
                    "\\endif\n"
                    "select format('grant %I to %I', %1, m.rolname) %2 \\gexec\n")
                    .arg(target, members);
  QStringList revokes{QStringLiteral("revoke all on database %I from %I', current_database(), g.rolname"),
                      QStringLiteral("revoke all on schema public from %I', g.rolname"),
                      QStringLiteral("revoke all on all tables in schema public from %I', g.rolname"),
                      QStringLiteral("revoke all on all sequences in schema public from %I', g.rolname")};
  for (const OfficeStore& store : stores) {
    const QString name = quoteName(store.schema).replace(u'%', QStringLiteral("%%"));
    revokes << QStringLiteral("revoke all on schema %1 from %I', g.rolname").arg(name)
            << QStringLiteral("revoke all on all tables in schema %1 from %I', g.rolname").arg(name)
            << QStringLiteral("revoke all on all sequences in schema %1 from %I', g.rolname").arg(name)
            << QStringLiteral("revoke all on all functions in schema %1 from %I', g.rolname").arg(name);
  }
  for (const QString& revoke : revokes)
    out += QStringLiteral("select format('%1) from (select distinct rolname from office_earlier_groups) g \\gexec\n")
               .arg(revoke);
  return out;
}

QString upgradeRun(const std::vector<OfficeStore>& stores) {
  return upgradeChecks(stores) + QStringLiteral("\nbegin;\n") + rolesSection() + earlierGroups(stores) +
         ownershipSection(stores) + registerUpgrade() + storesUpgrade(stores) + authorityUpgrade() +
         earlierGroupsMoved(stores) + rightsSection(stores) + QStringLiteral("commit;\n");
}

}  // namespace

OfficeRoles officeRoles(const QString& database) {
  // As the server's upper() under the C collation: ASCII letters only.
  QString prefix = database;
  for (QChar& c : prefix)
    if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - u'a' + u'A');
  return {prefix + QStringLiteral("_OWNER"), prefix + QStringLiteral("_CLERKS"), prefix + QStringLiteral("_ADMIN"),
          prefix + QStringLiteral("_MAP_OWNER")};
}

QStringList officeClerkWrittenTables() {
  // Read only: the structure version (changed by upgrades), the users and the authority (the
  // administrator's), and code tables no screen edits; 序号分配 is only added to and raised.
  const QStringList readOnly{schema::kVersionTable,
                             schema::kUserTable,
                             schema::kParameterTable,
                             schema::kMineralClassTable,
                             QStringLiteral("新旧图幅对照表"),
                             schema::kSerialTable};
  QStringList written;
  for (const TableDef& table : schemaTables(SchemaKind::Mining))
    if (!readOnly.contains(table.name)) written << table.name;
  return written;
}

QStringList officeClerkParameterColumns() {
  QStringList columns;
  for (const TableDef& table : schemaTables(SchemaKind::Mining))
    if (table.name == schema::kParameterTable)
      for (const QString& column : table.columnNames())
        if (column != kAuthorityColumn) columns << column;
  return columns;
}

ReadResult<QString> officeScript(Connection& templateFile, const std::vector<OfficeStore>& stores) {
  const ReadResult<QString> registerPart = registerSection(templateFile);
  if (!registerPart.ok()) return registerPart.error();
  QStringList extensions;
  for (const OfficeStore& store : stores) extensions << extensionsOf(store);
  extensions.removeDuplicates();
  QString out = scriptHeader() + QStringLiteral("\\if :{?upgrade}\n") + upgradeRun(stores) +
                QStringLiteral("\\else\n") + checksSection(extensions) + rolesSection() + databaseSection() +
                *registerPart + authoritySection();
  for (const OfficeStore& store : stores) out += storeSection(store);
  return out + rightsSection(stores) + finishSection() + QStringLiteral("\\endif\n");
}

}  // namespace db
