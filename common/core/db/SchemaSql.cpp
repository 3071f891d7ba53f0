/*
 * Turns the declared tables into SQL text for either dialect and, on an open connection, runs it.
 * A table passes through createTableSql first, then createIndexSql, then tableGuardSql, since
 * indexes and triggers need the table to exist. postgresScript joins the statements into one text
 * with the Jet functions in front, while createSchema executes them one by one and leaves the Jet
 * functions out. Names go into the SQL unquoted, so a declared name must be valid as a bare
 * identifier. The create table statement has no "if not exists", so both paths expect a database
 * without these tables.
 */
#include "common/core/db/SchemaSql.h"

#include "common/core/db/BoxIndex.h"
#include "common/core/db/Connection.h"
#include "common/core/db/SchemaNames.h"

namespace db {

namespace {

// The declared type for one column. SQLite derives only an affinity from it and does not enforce a
// length, so varchar(20) limits the text on PostgreSQL alone. A Text column declared without a
// size becomes varchar(255).
QString columnType(const ColumnDef& c, Dialect d) {
  const bool pg = d == Dialect::PostgreSQL;
  switch (c.type) {
    case ColumnType::Text:
      return QStringLiteral("varchar(%1)").arg(c.size > 0 ? c.size : 255);
    case ColumnType::Memo:
      return QStringLiteral("text");
    // PostgreSQL has no one-byte integer, so Byte shares smallint with Integer; the range 0..255
    // is not enforced there.
    case ColumnType::Byte:
    case ColumnType::Integer:
      return pg ? QStringLiteral("smallint") : QStringLiteral("integer");
    case ColumnType::Long:
      return QStringLiteral("integer");
    case ColumnType::Single:
      return pg ? QStringLiteral("real") : QStringLiteral("float");
    case ColumnType::Double:
      return pg ? QStringLiteral("double precision") : QStringLiteral("double");
    case ColumnType::Currency:
      // Exact to four decimals on PostgreSQL, but a binary floating-point number on SQLite, so
      // amounts read from a file database may need rounding.
      return pg ? QStringLiteral("numeric(19,4)") : QStringLiteral("double");
    case ColumnType::Date:
      // SQLite: "yyyy/mm/dd" text (see Connection); declared as text so that it is never coerced.
      return pg ? QStringLiteral("timestamp(0)") : QStringLiteral("date_text");
    case ColumnType::Boolean:
      return QStringLiteral("boolean");
    case ColumnType::AutoNumber:
      // serial brings its own sequence. On SQLite a column declared exactly "integer" numbers
      // itself only when it is the table's sole primary key column, as it is then the rowid.
      return pg ? QStringLiteral("serial") : QStringLiteral("integer");
  }
  return QStringLiteral("text");
}

}  // namespace

// For a column a of Text 20, not null and the key, this gives "create table T (a varchar(20) not
// null, primary key (a))". Unique columns are not marked here; createIndexSql makes their indexes.
QString createTableSql(const TableDef& table, Dialect dialect) {
  QStringList parts;
  for (const ColumnDef& c : table.columns) {
    QString line = c.name + QLatin1Char(' ') + columnType(c, dialect);
    if (c.notNull) line += QStringLiteral(" not null");
    parts << line;
  }
  if (!table.primaryKey.isEmpty()) parts << QStringLiteral("primary key (%1)").arg(table.primaryKey.join(','));
  return QStringLiteral("create table %1 (%2)").arg(table.name, parts.join(QStringLiteral(", ")));
}

// n counts the indexed columns, not the column positions, and runs on across both kinds. With a
// unique, b plain and c indexed, the names are ux_T_1 on a and ix_T_2 on c. Declaring another
// indexed column before c would therefore change the name of c's index. The table name is part of
// the index name because index names must differ across the whole schema.
QStringList createIndexSql(const TableDef& table, Dialect dialect) {
  QStringList out;
  int n = 0;
  for (const ColumnDef& c : table.columns) {
    // unique is tested first, so a column with both flags gets only the unique index, which serves
    // lookups as well.
    if (c.unique)
      out << QStringLiteral("create unique index ux_%1_%2 on %3 (%4)").arg(table.name).arg(++n).arg(table.name, c.name);
    else if (c.indexed)
      out << QStringLiteral("create index ix_%1_%2 on %3 (%4)").arg(table.name).arg(++n).arg(table.name, c.name);
  }
  if (table.boxIndex) out << createBoxIndexSql(table, dialect);
  return out;
}

// The function must come before the trigger that names it. For a role that is not a member of the
// owner, raising the highest number from 12 to 15 or writing 12 again passes, while 12 to 11
// raises an exception, as does changing 表名 or deleting the record. For the owner the function
// returns coalesce(new, old), because new is null on a delete and a null result from a before
// trigger would silently skip the row.
QStringList tableGuardSql(const TableDef& table, Dialect dialect) {
  if (dialect != Dialect::PostgreSQL || table.name != schema::kSerialTable) return {};
  // The trigger's function lies beside the table (the first schema of the search path). The table's
  // owner (and the server's superuser, for a register's upkeep) is not held by it.
  return {
      QStringLiteral("create or replace function serial_record_rises() returns trigger language plpgsql as $$ begin "
                     "if pg_catalog.pg_has_role(current_user, (select c.relowner from pg_catalog.pg_class c where "
                     "c.oid = tg_relid), 'member') then return coalesce(new, old); end if; "
                     "if tg_op = 'DELETE' then raise exception '%1的记录不能删除'; end if; "
                     "if new.表名 is distinct from old.表名 or new.%2 < old.%2 then "
                     "raise exception '%1的%2只能增大'; end if; return new; end $$")
          .arg(schema::kSerialTable, schema::kSerialHighest),
      QStringLiteral("create or replace trigger serial_record_rises before update or delete on %1 for each row "
                     "execute function serial_record_rises()")
          .arg(schema::kSerialTable)};
}

// One alter statement adds all the columns, so they are added together or not at all. A column
// that already exists is left as it is, even when its type differs from the declared one. Keys and
// indexes are not made here.
QString addMissingColumnsSql(const TableDef& table) {
  QStringList columns;
  for (const ColumnDef& c : table.columns)
    columns << QStringLiteral("add column if not exists %1 %2").arg(c.name, columnType(c, Dialect::PostgreSQL));
  return QStringLiteral("alter table %1 %2").arg(table.name, columns.join(QStringLiteral(", ")));
}

// val reads the leading number after dropping spaces and tabs: "12.5 km" gives 12.5, while "abc",
// an empty text and null give 0. mid raises a start below 1 to 1 and a negative length to 0.
QString postgresJetFunctionsSql() {
  // datevalue turns 年, 月 and / into dashes and drops 日, so "2024年3月5日" becomes 2024-3-5; a time
  // after a blank is cut off. Text of another shape, or an impossible day such as 2024-2-30, gives
  // null instead of an error.
  return QStringLiteral(R"SQL(
create or replace function mid(s text, start integer) returns text
  language sql immutable as $$ select substr(s, greatest(start, 1)) $$;
create or replace function mid(s text, start integer, n integer) returns text
  language sql immutable as $$ select substr(s, greatest(start, 1), greatest(n, 0)) $$;
create or replace function len(s text) returns integer
  language sql immutable as $$ select length(s) $$;
create or replace function val(s text) returns double precision
  language sql immutable as $$
    select coalesce(nullif(substring(replace(replace(coalesce(s, ''), ' ', ''), chr(9), '')
                   from '^[+-]?(?:[0-9]+\.?[0-9]*|\.[0-9]+)(?:[eEdD][+-]?[0-9]+)?'), '')::double precision, 0) $$;
create or replace function val(n numeric) returns double precision
  language sql immutable as $$ select coalesce(n, 0)::double precision $$;
create or replace function datevalue(s text) returns date
  language plpgsql immutable as $$
  declare t text;
  begin
    t := replace(replace(replace(replace(trim(s), '年', '-'), '月', '-'), '日', ''), '/', '-');
    if t !~ '^[0-9]{4}-[0-9]{1,2}-[0-9]{1,2}' then return null; end if;
    return make_date(split_part(t, '-', 1)::int, split_part(t, '-', 2)::int, split_part(split_part(t, '-', 3), ' ', 1)::int);
  exception when others then return null;
  end $$;
create or replace function datevalue(d timestamp) returns date
  language sql immutable as $$ select d::date $$;
create or replace function datevalue(d date) returns date
  language sql immutable as $$ select d $$;
create or replace function isnull(x anyelement) returns boolean
  language sql immutable as $$ select x is null $$;
create or replace function iif(c boolean, a anyelement, b anyelement) returns anyelement
  language sql immutable as $$ select case when c then a else b end $$;
create or replace function iif(c boolean, a text, b text) returns text
  language sql immutable as $$ select case when c then a else b end $$;
create or replace function ucase(s text) returns text
  language sql immutable as $$ select upper(s) $$;
create or replace function lcase(s text) returns text
  language sql immutable as $$ select lower(s) $$;
)SQL");
}

QString postgresScript(SchemaKind kind) {
  QString out = QStringLiteral("-- Registration database for PostgreSQL, generated from the declared schema.\n");
  out += postgresJetFunctionsSql();
  for (const TableDef& t : schemaTables(kind)) {
    out += createTableSql(t, Dialect::PostgreSQL) + QStringLiteral(";\n");
    // The guards come last, after the table and its indexes; for most tables that list is empty.
    for (const QString& ix : createIndexSql(t, Dialect::PostgreSQL) + tableGuardSql(t, Dialect::PostgreSQL))
      out += ix + QStringLiteral(";\n");
  }
  return out;
}

DbResult createSchema(Connection& connection, SchemaKind kind) {
  // Whatever is not a file database is addressed as PostgreSQL.
  const Dialect dialect = connection.isFileDatabase() ? Dialect::SQLite : Dialect::PostgreSQL;
  Transaction tx(connection);
  // Without a started transaction nothing is created, since a later failure could then leave half
  // a schema behind.
  if (!tx.started()) return tx.startResult();
  for (const TableDef& t : schemaTables(kind)) {
    DbResult r = connection.execute(createTableSql(t, dialect));
    // The table's name is put before the database's message, and the native code is kept for the
    // caller. Every return inside this loop leaves before tx.commit().
    if (!r) return DbResult::failure(t.name + QStringLiteral(": ") + r.message, r.nativeCode);
    for (const QString& ix : createIndexSql(t, dialect) + tableGuardSql(t, dialect))
      if (DbResult ri = connection.execute(ix); !ri) return ri;
  }
  return tx.commit();
}

}  // namespace db
