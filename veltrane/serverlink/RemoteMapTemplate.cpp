/*
 * Builds the empty extraction tables from one fixed list that pairs a kind's code with a table of
 * that kind's schema. The name list and the creation walk the same array, so both keep its order.
 * Columns are taken from the schema definition at run time, so a column added there appears here
 * as well.
 */
#include "veltrane/serverlink/RemoteMapTemplate.h"

#include "common/core/db/Connection.h"
#include "common/core/db/SchemaSql.h"

namespace serverlink {

namespace {

struct Mirror {
  const char* code;
  db::SchemaKind kind;
  const char* table;
};

const Mirror kMirrors[] = {
    {"ck", db::SchemaKind::Mining, "采矿申请登记"},      {"ck", db::SchemaKind::Mining, "国家规划区域"},
    {"ck", db::SchemaKind::Mining, "划定矿区范围"},      {"tk", db::SchemaKind::Exploration, "勘查项目登记"},
    {"tk", db::SchemaKind::Exploration, "勘查项目受理"}, {"tk", db::SchemaKind::Exploration, "国家规划区域"},
    {"tk", db::SchemaKind::Exploration, "地质调查"},     {"yq", db::SchemaKind::OilGas, "油气勘查登记"},
    {"yq", db::SchemaKind::OilGas, "油气Veltrane"},
};

const db::TableDef* mirrored(const Mirror& m) {
  // Table names repeat across kinds (国家规划区域 stands under both ck and tk), so the search stays
  // within the schema of the entry's own kind.
  for (const db::TableDef& t : db::schemaTables(m.kind))
    if (t.name == QString::fromUtf8(m.table)) return &t;
  return nullptr;
}

}  // namespace

QStringList remoteMapTables() {
  QStringList names;
  for (const Mirror& m : kMirrors) names << QString::fromUtf8(m.code) + QString::fromUtf8(m.table);
  return names;
}

db::DbResult createRemoteMapTemplate(db::Connection& file) {
  db::Transaction transaction(file);
  for (const Mirror& m : kMirrors) {
    const db::TableDef* source = mirrored(m);
    // Returning here, or after a failed create below, leaves the function without the commit.
    if (!source) return db::DbResult::failure(QStringLiteral("没有表 %1").arg(QString::fromUtf8(m.table)));
    // Rows are copies: no keys or unique columns of the register, Oid last.
    db::TableDef table{QString::fromUtf8(m.code) + source->name, source->columns, {}, false};
    for (db::ColumnDef& c : table.columns) c.unique = c.notNull = c.indexed = false;
    table.columns.push_back({QStringLiteral("Oid"), db::ColumnType::Long});
    if (db::DbResult r = file.execute(db::createTableSql(table, db::Dialect::SQLite)); !r) return r;
  }
  return transaction.commit();
}

}  // namespace serverlink
