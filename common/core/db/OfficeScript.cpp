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

QString role(const QString& name) {
  return quoteName(name);
}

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

// The grants on the register's schema: every table read, rows written where the clerks' work writes
// them, the administrator's own.
QString registerRights() {
  const QString clerks = role(kOfficeClerksRole);
  const QString admin = role(kOfficeAdminRole);
  const QString owner = role(kOfficeOwnerRole);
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
             "grant insert, update, delete on table %7 to %2;\n"
             "grant update (%8) on table %6 to %2;\n")
      .arg(clerks, admin, owner, written.join(QStringLiteral(", ")), columns.join(QStringLiteral(", ")),
           quoteName(schema::kParameterTable), quoteName(schema::kUserTable), quoteName(kAuthorityColumn));
}

// The grants on a store's schema when it names none of its own: its tables' rows and sequences.
QStringList storeRights(const OfficeStore& store) {
  if (!store.rights.isEmpty()) return store.rights;
  const QString name = quoteName(store.schema);
  const QString clerks = role(kOfficeClerksRole);
  const QString owner = role(store.owner.isEmpty() ? kOfficeOwnerRole : store.owner);
  return {QStringLiteral("grant usage on schema %1 to %2").arg(name, clerks),
          QStringLiteral("grant select, insert, update, delete on all tables in schema %1 to %2").arg(name, clerks),
          QStringLiteral("grant usage on all sequences in schema %1 to %2").arg(name, clerks),
          QStringLiteral("alter default privileges for role %3 in schema %1 grant select, insert, update, delete on "
                         "tables to %2")
              .arg(name, clerks, owner),
          QStringLiteral("alter default privileges for role %3 in schema %1 grant usage on sequences to %2")
              .arg(name, clerks, owner)};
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

}  // namespace

QStringList officeClerkWrittenTables() {
  // Read only: the structure version (changed by upgrades), the users and the authority (the
  // administrator's), and code tables no screen edits.
  const QStringList readOnly{schema::kVersionTable, schema::kUserTable, schema::kParameterTable,
                             schema::kMineralClassTable, QStringLiteral("新旧图幅对照表")};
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

QString officeScriptHeader() {
  return QStringLiteral(
             "-- The office register on a PostgreSQL server (generated from the template 采矿权.SYS; do not edit).\n"
             "-- Run once by the server's superuser, for example:\n"
             "--   psql -h <server> -U postgres -d postgres -v authority=<code> -f office_postgres.sql\n"
             "--   psql -h <server> -U postgres -d postgres -v dbname=<database> -v authority=<code> -f "
             "office_postgres.sql\n"
             "-- authority: the six-digit code (行政区代码) of the office's issuing authority.\n"
             "-- It makes the roles %1 (owner), %2 (the clerks' group), %3 (the office's administrators)\n"
             "-- and the owners of its stores when missing, the database (%4 unless dbname is given) and the\n"
             "-- register in it. It changes nothing when a database of that name exists; a run that stops\n"
             "-- leaves the roles and a work database <dbname>__unfinished, which the next run drops.\n"
             "\\set ON_ERROR_STOP on\n"
             "\\encoding UTF8\n"
             "\\if :{?dbname}\n"
             "\\else\n"
             "  \\set dbname %4\n"
             "\\endif\n"
             "\\set workdb :dbname __unfinished\n")
      .arg(kOfficeOwnerRole, kOfficeClerksRole, kOfficeAdminRole, kOfficeDefaultDatabase);
}

QString officeChecksSection(const QStringList& extensions) {
  QString out =
      QStringLiteral("\n-- Section: checks.\n\\if :{?authority}\n\\else\n") +
      stop(QStringLiteral("没有给出发证机关, 未作任何改动: psql -v authority=<发证机关的六位行政区代码> ...")) +
      QStringLiteral(
          "\\endif\n"
          "select current_database() as startdb \\gset\n"
          "select exists (select from pg_database where datname = :'dbname') as office_exists \\gset\n"
          "\\if :office_exists\n") +
      stop(QStringLiteral("数据库已存在, 未作任何改动")) + QStringLiteral("\\endif\n");
  for (const QString& extension : extensions)
    out += QStringLiteral(
               "select exists (select from pg_available_extensions where name = %1) as has_extension \\gset\n"
               "\\if :has_extension\n\\else\n")
               .arg(quote(extension)) +
           stop(QStringLiteral("服务器上没有安装扩展%1, 未作任何改动").arg(extension)) + QStringLiteral("\\endif\n");
  return out + QStringLiteral(
                   "select format('drop database %I', :'workdb') where exists (select from pg_database where datname "
                   "= :'workdb') \\gexec\n");
}

QString officeRolesSection(const std::vector<OfficeStore>& stores) {
  QString out = QStringLiteral("\n-- Section: roles.\n");
  QStringList names{kOfficeOwnerRole, kOfficeClerksRole, kOfficeAdminRole};
  for (const OfficeStore& store : stores)
    if (!store.owner.isEmpty() && !names.contains(store.owner)) names << store.owner;
  // Offices on one server share these roles; two scripts run at once may both find a role missing, and
  // the one that comes second takes the other's role as its own.
  for (const QString& name : names)
    out += QStringLiteral(
               "do $$ begin\n"
               "  execute format('create role %I nologin', %1);\n"
               "exception when duplicate_object or unique_violation then null;\n"
               "end $$;\n")
               .arg(quote(name));
  return out;
}

QString officeDatabaseSection() {
  return QStringLiteral(
             "\n-- Section: database.\n"
             "create database :\"workdb\" owner %1 encoding 'UTF8' template template0;\n"
             "\\connect :\"workdb\"\n"
             "\\encoding UTF8\n")
      .arg(role(kOfficeOwnerRole));
}

ReadResult<QString> officeRegisterSection(Connection& templateFile) {
  QString out = QStringLiteral("\n-- Section: register.\nset role %1;\nbegin;\n").arg(role(kOfficeOwnerRole));
  out += postgresScript(SchemaKind::Mining);
  for (const TableDef& table : schemaTables(SchemaKind::Mining)) {
    const ReadResult<QString> rows = tableRows(templateFile, table);
    if (!rows.ok()) return rows.error();
    out += *rows;
  }
  out += QStringLiteral("commit;\nreset role;\n");
  return out;
}

QString officeAuthoritySection() {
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
  // The authority text as the first-use dialog composes it: the code, a blank, and the names of the
  // province, the prefecture and the county (as far as the code goes) joined; the ministry by its name.
  const QString districts = schema::kDistrictCodeTable;
  return QStringLiteral(
             "\n-- Section: authority.\n"
             "set role %1;\n"
             "insert into %2 (%3)\n"
             "select c.code || ' ' || btrim(case when c.code = %4 then %5 else (select string_agg(d.名称, '' order "
             "by d.代码) from %6 d where d.代码 in (left(c.code, 2) || '0000', left(c.code, 4) || '00', c.code)) "
             "end), %7\n"
             "from (select cast(:'authority' as text) as code) c\n"
             "where c.code ~ '^[0-9]{6}$' and left(c.code, 2) not in ('20', '30') and (c.code = %4 and exists "
             "(select from %6 where left(代码, 2) = '10' and right(代码, 4) = '0000') or c.code <> %4 and exists "
             "(select from %6 where 代码 = c.code) and exists (select from %6 where 代码 = left(c.code, 2) || "
             "'0000') and (right(c.code, 2) = '00' or exists (select from %6 where 代码 = left(c.code, 4) || "
             "'00')));\n"
             "reset role;\n"
             "select count(*) = 1 as authority_set from %2 \\gset\n"
             "\\if :authority_set\n\\else\n")
             .arg(role(kOfficeOwnerRole), schema::kParameterTable, columns.join(QStringLiteral(", ")),
                  quote(kMinistryCode), quote(kMinistryName), districts, values.join(QStringLiteral(", "))) +
         stop(QStringLiteral("发证机关代码无效: 行政区代码中没有这个六位代码")) + QStringLiteral("\\endif\n");
}

QString officeStoreSection(const OfficeStore& store) {
  const bool ownOwner = !store.owner.isEmpty();
  QString asSuperuser;
  QString asOwner;
  for (const QString& statement : store.statements) {
    const QString text = statement.trimmed();
    if (text.isEmpty()) continue;
    const QString line = text.endsWith(u';') ? text + u'\n' : text + QStringLiteral(";\n");
    if (text.startsWith(QLatin1String("create extension"), Qt::CaseInsensitive))
      asSuperuser += line;
    else if (!ownOwner || !text.startsWith(QLatin1String("create schema"), Qt::CaseInsensitive))
      asOwner += line;
  }
  // A store's own owner may not make a schema in the owner's database: the superuser makes it for it.
  if (ownOwner)
    asSuperuser +=
        QStringLiteral("create schema %1 authorization %2;\n").arg(quoteName(store.schema), role(store.owner));
  return QStringLiteral("\n-- Section: %1 (schema %2).\n").arg(store.title, store.schema) + asSuperuser +
         QStringLiteral("set role %1;\nbegin;\n").arg(role(ownOwner ? store.owner : kOfficeOwnerRole)) + asOwner +
         QStringLiteral("commit;\nreset role;\n");
}

QString officeRightsSection(const std::vector<OfficeStore>& stores) {
  const QString clerks = role(kOfficeClerksRole);
  QString out = QStringLiteral(
                    "\n-- Section: rights.\n"
                    "revoke all on database :\"workdb\" from public;\n"
                    "grant connect, temporary on database :\"workdb\" to %1;\n"
                    "do $$ begin\n"
                    "  grant %1 to %2;\n"
                    "exception when unique_violation then null;\n"  // granted meanwhile by a script run at once
                    "end $$;\n")
                    .arg(clerks, role(kOfficeAdminRole));
  out += registerRights();
  for (const OfficeStore& store : stores) {
    // A group made a member of a store's owner by an earlier set-up would let the clerks change
    // the store's structure: it is taken back.
    if (!store.owner.isEmpty())
      out += QStringLiteral(
                 "select format('revoke %I from %I', '%1', '%2') where pg_has_role('%2', '%1', 'member') \\gexec\n")
                 .arg(store.owner, kOfficeClerksRole);
    for (const QString& statement : storeRights(store)) out += statement + QStringLiteral(";\n");
  }
  return out;
}

QString officeFinishSection() {
  return QStringLiteral(
      "\n-- Section: finish.\n"
      "\\connect :\"startdb\"\n"
      "alter database :\"workdb\" rename to :\"dbname\";\n");
}

namespace {

// As the owner, in one transaction: each table of the register given the columns of a newer register
// that it lacks (an office set up by an earlier script keeps its rows; a table it lacks stops the run).
QString registerColumnsUpgrade() {
  QString out = QStringLiteral("set role %1;\nbegin;\n").arg(role(kOfficeOwnerRole));
  for (const TableDef& table : schemaTables(SchemaKind::Mining))
    out += addMissingColumnsSql(table) + QStringLiteral(";\n");
  return out + QStringLiteral("commit;\nreset role;\n");
}

}  // namespace

QString officeUpgradeSection(const std::vector<OfficeStore>& stores) {
  QString out = QStringLiteral(
                    "\n-- Section: upgrade.\n"
                    "\\set workdb :dbname\n"
                    "select exists (select from pg_database where datname = :'dbname') as office_exists \\gset\n"
                    "\\if :office_exists\n\\else\n") +
                stop(QStringLiteral("数据库不存在, 未作任何改动")) + QStringLiteral("\\endif\n");
  out += officeRolesSection(stores) + QStringLiteral("\\connect :\"workdb\"\n\\encoding UTF8\n");
  out += registerColumnsUpgrade();
  for (const OfficeStore& store : stores) {
    if (store.upgrade.isEmpty()) continue;
    out += QStringLiteral("set role %1;\nbegin;\n").arg(role(store.owner.isEmpty() ? kOfficeOwnerRole : store.owner));
    for (const QString& statement : store.upgrade) out += statement.trimmed() + QStringLiteral(";\n");
    out += QStringLiteral("commit;\nreset role;\n");
  }
  return out + officeRightsSection(stores);
}

ReadResult<QString> officeScript(Connection& templateFile, const std::vector<OfficeStore>& stores) {
  const ReadResult<QString> registerSection = officeRegisterSection(templateFile);
  if (!registerSection.ok()) return registerSection.error();
  QStringList extensions;
  for (const OfficeStore& store : stores) extensions << extensionsOf(store);
  extensions.removeDuplicates();
  QString out = officeScriptHeader() + QStringLiteral("\\if :{?upgrade}\n") + officeUpgradeSection(stores) +
                QStringLiteral("\\else\n") + officeChecksSection(extensions) + officeRolesSection(stores) +
                officeDatabaseSection() + *registerSection + officeAuthoritySection();
  for (const OfficeStore& store : stores) out += officeStoreSection(store);
  return out + officeRightsSection(stores) + officeFinishSection() + QStringLiteral("\\endif\n");
}

}  // namespace db
