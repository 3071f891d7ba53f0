#include "common/core/db/OfficeScript.h"

#include "common/core/db/Connection.h"
#include "common/core/db/Schema.h"
#include "common/core/db/SchemaSql.h"
#include "common/core/db/SqlQuote.h"

namespace db {

namespace {

constexpr int kRowsPerInsert = 200;

QString role(const QString& name) {
  return quoteName(name);
}

// A value of the template as a PostgreSQL literal of the column's type.
QString literal(const Record& row, const ColumnDef& column) {
  const QVariant value = row.value(column.name);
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
  return quote(row.text(column.name));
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

QString officeScriptHeader() {
  return QStringLiteral(
             "-- The office register on a PostgreSQL server (generated from the template 采矿权.SYS; do not edit).\n"
             "-- Run once by the server's superuser, for example:\n"
             "--   psql -h <server> -U postgres -d postgres -f office_postgres.sql\n"
             "--   psql -h <server> -U postgres -d postgres -v dbname=<database> -f office_postgres.sql\n"
             "-- It makes the roles %1 (owner), %2 (the clerks' group) and the owners of its stores\n"
             "-- when missing, the database (%3 unless dbname is given) and the register in it; it stops\n"
             "-- on the first error, and a database of that name already there stops it before anything\n"
             "-- changes.\n"
             "\\set ON_ERROR_STOP on\n"
             "\\encoding UTF8\n"
             "\\if :{?dbname}\n"
             "\\else\n"
             "  \\set dbname %3\n"
             "\\endif\n")
      .arg(kOfficeOwnerRole, kOfficeClerksRole, kOfficeDefaultDatabase);
}

QString officeRolesSection(const std::vector<OfficeStore>& stores) {
  QString out = QStringLiteral("\n-- Section: roles.\n");
  QStringList names{kOfficeOwnerRole, kOfficeClerksRole};
  for (const OfficeStore& store : stores)
    if (!store.owner.isEmpty() && !names.contains(store.owner)) names << store.owner;
  for (const QString& name : names)
    out += QStringLiteral(
               "select format('create role %I nologin', '%1')\n"
               "  where not exists (select from pg_roles where rolname = '%1') \\gexec\n")
               .arg(name);
  return out;
}

QString officeDatabaseSection() {
  return QStringLiteral(
             "\n-- Section: database.\n"
             "create database :\"dbname\" owner %1 encoding 'UTF8' template template0;\n"
             "\\connect :\"dbname\"\n"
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
  QStringList schemas{QStringLiteral("public")};
  for (const OfficeStore& store : stores) schemas << store.schema;
  const QString clerks = role(kOfficeClerksRole);
  const QString owner = role(kOfficeOwnerRole);
  QString out = QStringLiteral(
                    "\n-- Section: rights.\n"
                    "revoke all on database :\"dbname\" from public;\n"
                    "grant connect, temporary on database :\"dbname\" to %1;\n")
                    .arg(clerks);
  for (const QString& schema : schemas) {
    const QString name = quoteName(schema);
    out +=
        QStringLiteral(
            "revoke create on schema %1 from public;\n"
            "grant usage on schema %1 to %2;\n"
            "grant select, insert, update, delete on all tables in schema %1 to %2;\n"
            "grant usage on all sequences in schema %1 to %2;\n"
            "alter default privileges for role %3 in schema %1 grant select, insert, update, delete on tables to %2;\n"
            "alter default privileges for role %3 in schema %1 grant usage on sequences to %2;\n")
            .arg(name, clerks, owner);
  }
  for (const OfficeStore& store : stores)
    if (!store.owner.isEmpty()) out += QStringLiteral("grant %1 to %2;\n").arg(role(store.owner), clerks);
  return out;
}

ReadResult<QString> officeScript(Connection& templateFile, const std::vector<OfficeStore>& stores) {
  const ReadResult<QString> registerSection = officeRegisterSection(templateFile);
  if (!registerSection.ok()) return registerSection.error();
  QString out = officeScriptHeader() + officeRolesSection(stores) + officeDatabaseSection() + *registerSection;
  for (const OfficeStore& store : stores) out += officeStoreSection(store);
  return out + officeRightsSection(stores);
}

}  // namespace db
