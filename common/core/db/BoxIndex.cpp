/*
 * Narrows the overlap query on the case tables with a spatial index and builds that index on first
 * use where it is missing. boxQuery asks ensureBoxIndex, which looks for the index and, when there
 * is none, has buildIndex run the statements of createBoxIndexSql in one transaction. The index
 * may yield too many rows but must not miss one, because boxCondition is applied to its candidates
 * afterwards. The bound expressions are therefore shared between the code that fills the index and
 * the code that queries it.
 */
#include "common/core/db/BoxIndex.h"

#include "common/core/db/Connection.h"
#include "common/core/db/SchemaNames.h"
#include "common/core/db/WriterLock.h"
#include "common/core/runtime/VbFormat.h"

namespace db {

namespace {

// An axis whose two values cannot both be compared as numbers spans everything in the index, so
// that the index never loses a row the exact condition would take.
const QString kLow = QStringLiteral("-1e30");
const QString kHigh = QStringLiteral("1e30");

struct Axis {
  QString from;
  QString to;
};

const Axis kEast{schema::kEastFrom, schema::kEastTo};
const Axis kNorth{schema::kNorthFrom, schema::kNorthTo};

bool hasBoxColumns(const TableDef& table) {
  return table.column(schema::kEastFrom) && table.column(schema::kEastTo) && table.column(schema::kNorthFrom) &&
         table.column(schema::kNorthTo);
}

// SQLite orders text above numbers, so a row with text in 东经止 can still pass a test such as 东经止 >
// 100; the typeof check gives such a row the widest span. With two arguments min and max are
// scalar functions, so stored values 102 and 99 give the bounds 99 and 102.
QString sqliteBound(const Axis& axis, const QString& prefix, bool low) {
  const QString a = prefix + axis.from, b = prefix + axis.to;
  return QStringLiteral(
             "case when typeof(%1) in ('integer','real') and typeof(%2) in ('integer','real') then %3(%1,%2) "
             "else %4 end")
      .arg(a, b, low ? QStringLiteral("min") : QStringLiteral("max"), low ? kLow : kHigh);
}

// The order must match the columns minX, maxX, minY, maxY of the index table. The prefix is "new."
// inside a trigger and empty when a select reads the rows.
QString sqliteValues(const QString& prefix) {
  return QStringList{sqliteBound(kEast, prefix, true), sqliteBound(kEast, prefix, false),
                     sqliteBound(kNorth, prefix, true), sqliteBound(kNorth, prefix, false)}
      .join(QLatin1Char(','));
}

// The null test has to come first, because least and greatest skip nulls in PostgreSQL:
// least(null,5) is 5, which would shrink an open axis to a point.
QString postgresBound(const Axis& axis, bool low) {
  return QStringLiteral("case when %1 is null or %2 is null then %3 else %4(%1,%2) end")
      .arg(axis.from, axis.to, low ? kLow : kHigh, low ? QStringLiteral("least") : QStringLiteral("greatest"));
}

// The indexed expression of PostgreSQL; queries repeat it exactly so that the planner matches it.
QString postgresBox() {
  return QStringLiteral("box(point(%1,%2),point(%3,%4))")
      .arg(postgresBound(kEast, true), postgresBound(kNorth, true), postgresBound(kEast, false),
           postgresBound(kNorth, false));
}

// The leading underscore makes Connection::tables() leave the index table out of its list.
QString rtreeName(const QString& table) {
  return QStringLiteral("_box_") + table;
}

QString triggerName(const QString& table, const QString& kind) {
  return rtreeName(table) + QLatin1Char('_') + kind;
}

QString gistName(const QString& table) {
  return QStringLiteral("bx_") + table;
}

const TableDef* declaredTable(const QString& name) {
  for (SchemaKind kind : {SchemaKind::Mining, SchemaKind::Exploration, SchemaKind::OilGas})
    for (const TableDef& t : schemaTables(kind))
      if (t.name == name) return &t;
  return nullptr;
}

// Looks for the insert trigger alone, which is enough because buildIndex creates all three
// triggers and fills the index in one transaction. A failed read comes back as an error, distinct
// from false.
ReadResult<bool> indexPresent(Connection& connection, const QString& table) {
  const auto found =
      connection.isFileDatabase()
          ? connection.scalar(QStringLiteral("select count(*) from sqlite_master where type='trigger' and name=?"),
                              {triggerName(table, QStringLiteral("ins"))})
          : connection.scalar(
                QStringLiteral("select count(*) from pg_indexes where indexname=? and schemaname=current_schema()"),
                {gistName(table)});
  if (!found) return found.error();
  return found->toInt() == 1;
}

DbResult buildIndex(Connection& connection, const TableDef& table) {
  const Dialect dialect = connection.isFileDatabase() ? Dialect::SQLite : Dialect::PostgreSQL;
  // An early return below rolls back through the destructor of tx, so a failed step does not leave
  // triggers beside an unfilled index.
  Transaction tx(connection);
  if (!tx.started()) return tx.startResult();
  if (dialect == Dialect::SQLite) {
    // A table dropped and made again loses its triggers but not the index table: start afresh.
    if (DbResult r = connection.execute(QStringLiteral("drop table if exists ") + rtreeName(table.name)); !r) return r;
  }
  for (const QString& sql : createBoxIndexSql(table, dialect))
    if (DbResult r = connection.execute(sql); !r) return r;
  if (dialect == Dialect::SQLite) {
    // The triggers only see later changes, so the rows already in the table are copied in once,
    // keyed by rowid.
    const QString fill = QStringLiteral("insert into %1 select rowid,%2 from %3")
                             .arg(rtreeName(table.name), sqliteValues(QString()), table.name);
    if (DbResult r = connection.execute(fill); !r) return r;
  }
  return tx.commit();
}

}  // namespace

QStringList createBoxIndexSql(const TableDef& table, Dialect dialect) {
  if (!hasBoxColumns(table)) return {};
  const QString& t = table.name;
  if (dialect == Dialect::PostgreSQL)
    return {QStringLiteral("create index %1 on %2 using gist ((%3))").arg(gistName(t), t, postgresBox())};
  const QString index = rtreeName(t);
  const QString insertNew =
      QStringLiteral("insert into %1 values (new.rowid,%2);").arg(index, sqliteValues(QStringLiteral("new.")));
  // The update trigger runs this delete before its insert, since the index accepts an id only
  // once; old.rowid also covers an update that changes the rowid.
  const QString deleteOld = QStringLiteral("delete from %1 where id=old.rowid;").arg(index);
  return {
      QStringLiteral("create virtual table %1 using rtree(id, minX, maxX, minY, maxY)").arg(index),
      QStringLiteral("create trigger %1 after insert on %2 begin %3 end")
          .arg(triggerName(t, QStringLiteral("ins")), t, insertNew),
      QStringLiteral("create trigger %1 after update on %2 begin %3 %4 end")
          .arg(triggerName(t, QStringLiteral("upd")), t, deleteOld, insertNew),
      QStringLiteral("create trigger %1 after delete on %2 begin %3 end")
          .arg(triggerName(t, QStringLiteral("del")), t, deleteOld),
  };
}

QString boxCondition(const StoredBox& box) {
  const QString e1 = vb::generalNumber(box.e1), e2 = vb::generalNumber(box.e2);
  const QString n1 = vb::generalNumber(box.n1), n2 = vb::generalNumber(box.n2);
  // For the box 100 to 101, a row 99 to 102 passes by the first arm and a row 99 to 100 by the
  // third, as between includes its ends. The values keep their given order: with e1 above e2 both
  // between arms match nothing. Each axis has its own parentheses, so boxQuery can append further
  // conditions with "and".
  return QStringLiteral(" where ((东经起 <") + e1 + QStringLiteral(" and 东经止 >") + e2 +
         QStringLiteral(") or (东经起 between ") + e1 + QStringLiteral(" and ") + e2 +
         QStringLiteral(") or (东经止 between ") + e1 + QStringLiteral(" and ") + e2 +
         QStringLiteral("))and((北纬起 <") + n1 + QStringLiteral(" and 北纬止 >") + n2 +
         QStringLiteral(") or (北纬起 between ") + n1 + QStringLiteral(" and ") + n2 +
         QStringLiteral(") or ( 北纬止 between ") + n1 + QStringLiteral(" and ") + n2 + QStringLiteral("))");
}

bool ensureBoxIndex(Connection& connection, const QString& table) {
  const TableDef* def = declaredTable(table);
  if (!def || !def->boxIndex || !hasBoxColumns(*def)) return false;
  if (!connection.isFileDatabase() && !isPostgres(connection)) return false;
  // The index's trigger or GiST index exists only beside its table: when present, nothing more to ask.
  // When that cannot be read nothing is built; the query without the index then meets the failure.
  const auto present = indexPresent(connection, table);
  if (!present.ok() || *present) return present.ok();
  if (!connection.tableExists(table)) return false;
  return bool(buildIndex(connection, *def));
}

QString boxQuery(Connection& connection, const QString& table, const StoredBox& box, const QString& columns) {
  const QString head = QStringLiteral("select ") + columns + QStringLiteral(" from ") + table;
  const QString condition = boxCondition(box);
  if (!ensureBoxIndex(connection, table)) return head + condition;
  // The index finds the candidates (edges touching count); the stored-box condition decides.
  const QString e1 = vb::cStr(qMin(box.e1, box.e2)), e2 = vb::cStr(qMax(box.e1, box.e2));
  // Unlike in the condition, the edges are sorted here, because a range test with its ends swapped
  // would miss candidates.
  const QString n1 = vb::cStr(qMin(box.n1, box.n2)), n2 = vb::cStr(qMax(box.n1, box.n2));
  if (connection.isFileDatabase())
    return head + condition +
           QStringLiteral(
               " and rowid in (select id from %1 where maxX>=%2 and minX<=%3 and maxY>=%4 and minY<=%5)"
               " order by rowid")
               .arg(rtreeName(table), e1, e2, n1, n2);
  return head + condition +
         QStringLiteral(" and %1 && box(point(%2,%3),point(%4,%5)) order by ctid").arg(postgresBox(), e1, n1, e2, n2);
}

}  // namespace db
