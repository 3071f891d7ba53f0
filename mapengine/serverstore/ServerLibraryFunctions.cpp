#include "mapengine/serverstore/ServerLibraryFunctions.h"

#include "common/core/db/Connection.h"
#include "common/core/db/SqlQuote.h"
#include "mapengine/AttributeDatabase.h"
#include "mapengine/LibraryNames.h"
#include "mapengine/serverstore/ServerMirror.h"
#include "mapengine/serverstore/ServerNames.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace mapengine::ServerLibrary {

namespace {

// Stand for the table's name and the qualified geometry type in the statements of a new layer's
// table, replaced inside the function (the table's name checked first).
const QString kTableMark = QStringLiteral("@table@");
const QString kGeometryMark = QStringLiteral("@geometry@");

struct Function {
  QString name;
  QString parameters;  // as declared
  QString types;       // the signature, for revoke and grant
  QString body;        // plpgsql, between begin and end (declarations first)
};

QString qualifiedFunction(const QString& schema, const QString& name) {
  return db::quoteName(schema) + u'.' + name;
}

// The statements a new layer's table needs, with the marks in place of its name and geometry type.
QStringList layerTableTemplate(const QString& schema) {
  const QString table = ServerNames::qualified(schema, kTableMark);
  return {QStringLiteral("create table %1 (\"OID\" bigint primary key, geom %2)").arg(table, kGeometryMark),
          spatialIndexSql(schema, kTableMark)};
}

// A PL/pgSQL array of the statements as text literals.
QString textArray(const QStringList& statements) {
  QStringList literals;
  for (const QString& sql : statements) literals << db::quote(sql);
  return QStringLiteral("array[%1]::text[]").arg(literals.join(QStringLiteral(",\n")));
}

// True (as SQL) when the variable names a feature table (ServerNames::featureTable's form).
QString isFeatureName(const QString& variable) {
  return QStringLiteral("(length(%1) = 42 and left(%1, 18) = 'mapengine_figures_' and substr(%1, 19) ~ '^[0-9a-f]+$')")
      .arg(variable);
}

QString refuse(const QString& what, const QString& variable) {
  return QStringLiteral("raise exception '%1: %', %2;").arg(what, variable);
}

QString featureNameCheck(const QString& variable) {
  return QStringLiteral("if %1 is null or not %2 then %3 end if;\n")
      .arg(variable, isFeatureName(variable), refuse(QStringLiteral("图层表名无效"), variable));
}

// An attribute table's (or index's) name: not the library's own or the server's, and no register
// table that the attribute connection would find in its place, the standard attribute tables aside.
QString attributeNameCheck(const QString& variable) {
  QStringList standard;
  for (const QString& name : EmptyLibrary::registrationLayers() + EmptyLibrary::districtLayers() +
                                 QStringList{AttributeDatabase::overlapTable()})
    standard << db::quote(serverAttributeName(name));
  return QStringLiteral(
             "if %1 is null or %1 = '' or octet_length(%1) > 63 or lower(%1) like 'mapengine\\_%' "
             "or lower(%1) like 'pg\\_%' or (to_regclass(format('public.%I', %1)) is not null "
             "and %1 <> all (array[%2]::text[])) then %3 end if;\n")
      .arg(variable, standard.join(u','), refuse(QStringLiteral("属性表名无效"), variable));
}

// The name of a layer's attribute table on the server (serverAttributeName) of an SQL expression.
QString attributeNameSql(const QString& expression) {
  return QStringLiteral("(case when %1 ~ '^[A-Za-z0-9_]+$' then lower(%1) else %1 end)").arg(expression);
}

QString columnNameCheck(const QString& variable) {
  return QStringLiteral("if %1 is null or %1 = '' or octet_length(%1) > 63 then %2 end if;\n")
      .arg(variable, refuse(QStringLiteral("字段名无效"), variable));
}

// A built-in type of the server, with a length or a precision and scale at most.
QString columnTypeCheck(const QString& variable) {
  return QStringLiteral(
             "if %1 is null or not (%1 ~* '^[a-z][a-z0-9_ ]*$' or %1 ~* '^[a-z][a-z0-9_ ]*\\([0-9]+\\)$' "
             "or %1 ~* '^[a-z][a-z0-9_ ]*\\([0-9]+, *[0-9]+\\)$') or not coalesce((select ty.typnamespace = "
             "'pg_catalog'::regnamespace from pg_catalog.pg_type ty where ty.oid = "
             "to_regtype(regexp_replace(%1, '\\(.*$', ''))), false) then %2 end if;\n")
      .arg(variable, refuse(QStringLiteral("字段类型无效"), variable));
}

// Reads into k the kind of the schema's relation of that name (null: none).
QString relationKind(const QString& schema, const QString& variable) {
  return QStringLiteral(
             "select rel.relkind into k from pg_catalog.pg_class rel join pg_catalog.pg_namespace ns on ns.oid = "
             "rel.relnamespace where ns.nspname = %1 and rel.relname = %2;\n")
      .arg(db::quote(schema), variable);
}

QString existingTable(const QString& schema, const QString& variable) {
  return relationKind(schema, variable) + QStringLiteral("if k is distinct from 'r' then %1 end if;\n")
                                              .arg(refuse(QStringLiteral("数据表不存在"), variable));
}

// Drops the table the variable names when it exists; a relation of another kind is refused.
QString droppedTable(const QString& schema, const QString& variable) {
  return relationKind(schema, variable) +
         QStringLiteral(
             "if k is null then return; end if;\nif k <> 'r' then %1 end if;\n"
             "execute format('drop table %s.%I', %2, %3);\n")
             .arg(refuse(QStringLiteral("不是数据表"), variable), db::quote(db::quoteName(schema)), variable);
}

std::vector<Function> functions(const QString& schema) {
  const QString s = db::quote(db::quoteName(schema));  // the schema as format() puts it before a name
  // A library made before the stamps (no list of deleted rows) makes its layers without them.
  const QString makeLayer =
      QStringLiteral("declare g text; s text; steps text[] := %1;\nbegin\n")
          .arg(textArray(layerTableTemplate(schema))) +
      featureNameCheck(QStringLiteral("p_table")) +
      QStringLiteral(
          "select format('%I.geometry', n.nspname) into g from pg_catalog.pg_extension e join "
          "pg_catalog.pg_namespace n on n.oid = e.extnamespace where e.extname = 'postgis';\n"
          "if g is null then raise exception '服务器数据库中没有PostGIS扩展'; end if;\n"
          "if to_regclass(%1) is not null then steps := steps || %2; end if;\n"
          "foreach s in array steps loop\n"
          "execute replace(replace(s, %3, p_table), %4, g);\nend loop;\n")
          .arg(db::quote(ServerNames::qualified(schema, QStringLiteral("mapengine_deleted"))),
               textArray(ServerMirror::stampSql(schema, kTableMark)), db::quote(kTableMark), db::quote(kGeometryMark));
  const QString makeAttribute =
      QStringLiteral("declare c jsonb; col_name text; col_type text; defs text := '';\nbegin\n") +
      attributeNameCheck(QStringLiteral("p_table")) +
      QStringLiteral(
          "for c in select value from jsonb_array_elements(cast(p_columns as jsonb)) loop\n"
          "col_name := c ->> 0; col_type := c ->> 1;\n") +
      columnNameCheck(QStringLiteral("col_name")) + columnTypeCheck(QStringLiteral("col_type")) +
      QStringLiteral(
          "defs := defs || case when defs = '' then '' else ', ' end || format('%I %s', col_name, col_type);\n"
          "end loop;\n"
          "if defs = '' then %1 end if;\n"
          "execute format('create table %s.%I (%s)', %2, p_table, defs);\n")
          .arg(refuse(QStringLiteral("属性表没有字段"), QStringLiteral("p_table")), s);
  const QString addColumn =
      QStringLiteral(
          "declare k \"char\";\nbegin\nif %1 then\n"
          "if p_type not in ('text', 'integer', 'bigint', 'double precision') then %2 end if;\nelse\n")
          .arg(isFeatureName(QStringLiteral("p_table")),
               refuse(QStringLiteral("字段类型无效"), QStringLiteral("p_type"))) +
      attributeNameCheck(QStringLiteral("p_table")) + columnTypeCheck(QStringLiteral("p_type")) +
      QStringLiteral("end if;\n") + columnNameCheck(QStringLiteral("p_column")) +
      existingTable(schema, QStringLiteral("p_table")) +
      QStringLiteral("execute format('alter table %s.%I add column %I %s', %1, p_table, p_column, p_type);\n").arg(s);
  const QString makeIndex =
      QStringLiteral("declare k \"char\";\nbegin\n") + attributeNameCheck(QStringLiteral("p_index")) +
      attributeNameCheck(QStringLiteral("p_table")) + columnNameCheck(QStringLiteral("p_column")) +
      existingTable(schema, QStringLiteral("p_table")) +
      QStringLiteral(
          "execute format('create %s index %I on %s.%I (%I)', case when p_unique then 'unique' else '' end, "
          "p_index, %1, p_table, p_column);\n")
          .arg(s);
  // An attribute table goes on its own only when no layer of the catalogue names it (as its own or as
  // a table its entities are bound to); a layer's table goes only with the layer (mapengine_drop_layer).
  const QString drop =
      QStringLiteral("declare k \"char\";\nbegin\nif coalesce(%1, false) then %2 end if;\n")
          .arg(isFeatureName(QStringLiteral("p_table")),
               refuse(QStringLiteral("图层表只能随图层删除"), QStringLiteral("p_table"))) +
      attributeNameCheck(QStringLiteral("p_table")) +
      QStringLiteral(
          "if exists (select from %1 l where %2 = p_table or exists (select from jsonb_each(cast("
          "coalesce(nullif(l.bindings, ''), '{}') as jsonb)) b where %3 = p_table)) then %4 end if;\n")
          .arg(ServerNames::qualified(schema, QStringLiteral("mapengine_layers")),
               attributeNameSql(QStringLiteral("l.name")), attributeNameSql(QStringLiteral("(b.value ->> 'table')")),
               refuse(QStringLiteral("图层的属性表只能随图层删除"), QStringLiteral("p_table"))) +
      droppedTable(schema, QStringLiteral("p_table"));
  // A layer's table with its rows in the catalogue (the entity index's and the layer's own), as the
  // programs drop a layer; a table of a layer's form that no layer lists (left by a failure) alone.
  const QString dropLayer =
      QStringLiteral("declare k \"char\"; layer bigint;\nbegin\n") + featureNameCheck(QStringLiteral("p_table")) +
      QStringLiteral(
          "select l.id into layer from %1 l where 'mapengine_figures_' || left(md5(lower(l.name)), 24) = p_table;\n"
          "if layer is not null then\ndelete from %2 where layer_id = layer;\ndelete from %1 where id = layer;\n"
          "end if;\n")
          .arg(ServerNames::qualified(schema, QStringLiteral("mapengine_layers")),
               ServerNames::qualified(schema, QStringLiteral("mapengine_entities"))) +
      droppedTable(schema, QStringLiteral("p_table"));
  // The library's write lock, held to the end of the caller's transaction, waiting at most the lesser of
  // the session's bound (an office's) and the program's: the clerks take the lock only through here.
  const QString lockWrite =
      QStringLiteral(
          "declare bound double precision := pg_catalog.date_part('epoch', "
          "pg_catalog.current_setting('lock_timeout')::pg_catalog.interval) * 1000;\nbegin\n"
          "if p_wait_ms is null or p_wait_ms < 1 then p_wait_ms := 1; end if;\n"
          "if bound = 0 or bound > p_wait_ms then perform pg_catalog.set_config('lock_timeout', p_wait_ms::text, "
          "true); end if;\n"
          "perform pg_catalog.pg_advisory_xact_lock(pg_catalog.hashtext(%1));\n")
          .arg(db::quote(writeLockKey(schema)));
  return {
      {QStringLiteral("mapengine_lock_write"), QStringLiteral("p_wait_ms integer"), QStringLiteral("integer"),
       lockWrite},
      {QStringLiteral("mapengine_make_layer_table"), QStringLiteral("p_table text"), QStringLiteral("text"), makeLayer},
      {QStringLiteral("mapengine_make_attribute_table"), QStringLiteral("p_table text, p_columns text"),
       QStringLiteral("text, text"), makeAttribute},
      {QStringLiteral("mapengine_add_column"), QStringLiteral("p_table text, p_column text, p_type text"),
       QStringLiteral("text, text, text"), addColumn},
      {QStringLiteral("mapengine_make_index"),
       QStringLiteral("p_index text, p_table text, p_column text, p_unique boolean"),
       QStringLiteral("text, text, text, boolean"), makeIndex},
      {QStringLiteral("mapengine_drop_table"), QStringLiteral("p_table text"), QStringLiteral("text"), drop},
      {QStringLiteral("mapengine_drop_layer"), QStringLiteral("p_table text"), QStringLiteral("text"), dropLayer},
  };
}

db::DbResult call(db::Connection& server, const QString& schema, const QString& function, const QVariantList& values) {
  QStringList marks;
  for (qsizetype i = 0; i < values.size(); ++i) marks << QStringLiteral("?");
  const db::ScalarResult r = server.scalar(
      QStringLiteral("select %1(%2)").arg(qualifiedFunction(schema, function), marks.join(QStringLiteral(", "))),
      values);
  return r.ok() ? db::DbResult::success() : r.error();
}

}  // namespace

QStringList functionSql(const QString& schema) {
  QStringList statements;
  for (const Function& f : functions(schema)) {
    const QString name = qualifiedFunction(schema, f.name);
    statements << QStringLiteral(
                      "create or replace function %1(%2) returns void language plpgsql security definer "
                      "set search_path = pg_catalog, pg_temp as $$\n%3end $$")
                      .arg(name, f.parameters, f.body)
               << QStringLiteral("revoke execute on function %1(%2) from public").arg(name, f.types);
  }
  return statements;
}

QStringList userRightsSql(const QString& schema, const QString& role, const QString& owner) {
  const QString s = db::quoteName(schema);
  const QString r = db::quoteName(role);
  // The library's own row table only has its values rewritten: no right that would let a clerk lock it
  // against the others' reads (a lock beyond a row's needs the table's update or delete).
  const QString library = ServerNames::qualified(schema, QStringLiteral("mapengine_library"));
  QStringList statements{
      QStringLiteral("grant usage on schema %1 to %2").arg(s, r),
      QStringLiteral("grant select, insert, update, delete on all tables in schema %1 to %2").arg(s, r),
      QStringLiteral("revoke update, delete on %1 from %2").arg(library, r),
      QStringLiteral("grant update (key, value) on %1 to %2").arg(library, r),
      QStringLiteral("alter default privileges for role %1 in schema %2 grant select, insert, update, delete on "
                     "tables to %3")
          .arg(db::quoteName(owner), s, r)};
  QStringList signatures;
  for (const Function& f : functions(schema))
    signatures << QStringLiteral("%1(%2)").arg(qualifiedFunction(schema, f.name), f.types);
  statements << QStringLiteral("grant execute on function %1 to %2").arg(signatures.join(QStringLiteral(", ")), r);
  return statements;
}

QString accessProblem(db::Connection& server, const QString& schema, const QString& user) {
  const db::ScalarResult postgis =
      server.scalar(QStringLiteral("select exists (select from pg_extension where extname = 'postgis')"));
  if (postgis.ok() && !postgis->toBool())
    return QStringLiteral("服务器数据库中没有安装 PostGIS 扩展，服务器图库【%1】不能使用！\r\n请与管理员联系。")
        .arg(schema);
  const db::ScalarResult there =
      server.scalar(QStringLiteral("select exists (select from pg_namespace where nspname = ?)"), {schema});
  if (!there.ok() || !there->toBool()) return {};
  if (const db::ScalarResult usable =
          server.scalar(QStringLiteral("select has_schema_privilege(?, 'usage')"), {schema});
      usable.ok() && !usable->toBool())
    return QStringLiteral("用户【%1】没有使用服务器图库【%2】的权限，不能登录！").arg(user, schema);
  // The first table whose rows, or function that, the role may not use.
  const db::ScalarResult missing = server.scalar(
      QStringLiteral(
          "select name from (select c.relname as name from pg_class c join pg_namespace n on n.oid = "
          "c.relnamespace where n.nspname = ? and c.relkind = 'r' and not (has_table_privilege(c.oid, 'select') "
          "and has_table_privilege(c.oid, 'insert') and has_any_column_privilege(c.oid, 'update') and "
          "(c.relname = 'mapengine_library' or has_table_privilege(c.oid, 'delete'))) union all select p.proname "
          "|| '()' from pg_proc p join "
          "pg_namespace n on n.oid = p.pronamespace where n.nspname = ? and p.prosecdef and not "
          "has_function_privilege(p.oid, 'execute')) m order by name limit 1"),
      {schema, schema});
  if (!missing.ok() || !missing->isValid() || missing->isNull()) return {};
  return QStringLiteral("用户【%1】没有使用服务器图库【%2】中【%3】的权限，不能登录！")
      .arg(user, schema, missing->toString());
}

QString serverColumnType(const QString& declared) {
  return ServerNames::attributeType(AttributeField::declared({}, declared));
}

QString spatialIndexSql(const QString& schema, const QString& table) {
  return QStringLiteral("create index %1 on %2 using gist (geom)")
      .arg(db::quoteName(table + QStringLiteral("_geom")), ServerNames::qualified(schema, table));
}

QString writeLockKey(const QString& schema) {
  return QStringLiteral("mapengine.") + schema;
}

db::DbResult makeLayerTable(db::Connection& server, const QString& schema, const QString& table) {
  return call(server, schema, QStringLiteral("mapengine_make_layer_table"), {table});
}

db::DbResult makeAttributeTable(db::Connection& server, const QString& schema, const QString& table,
                                const std::vector<AttributeColumn>& columns) {
  QJsonArray list;
  for (const auto& [name, type] : columns) list.append(QJsonArray{name, type});
  return call(server, schema, QStringLiteral("mapengine_make_attribute_table"),
              {table, QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact))});
}

db::DbResult addColumn(db::Connection& server, const QString& schema, const QString& table, const QString& column,
                       const QString& type) {
  return call(server, schema, QStringLiteral("mapengine_add_column"), {table, column, type});
}

db::DbResult makeIndex(db::Connection& server, const QString& schema, const QString& index, const QString& table,
                       const QString& column, bool unique) {
  return call(server, schema, QStringLiteral("mapengine_make_index"), {index, table, column, unique});
}

db::DbResult dropTable(db::Connection& server, const QString& schema, const QString& table) {
  return call(server, schema, QStringLiteral("mapengine_drop_table"), {table});
}

db::DbResult dropLayer(db::Connection& server, const QString& schema, const QString& table) {
  return call(server, schema, QStringLiteral("mapengine_drop_layer"), {table});
}

}  // namespace mapengine::ServerLibrary
