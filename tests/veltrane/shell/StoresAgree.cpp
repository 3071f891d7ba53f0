/*
 * Compares three stores layer by layer: the figures in the map library, their attribute rows in
 * the map database and the cases in the register. Each rule yields up to two lines of
 * disagreement, one for figures against rows by OID and one for rows against register cases by
 * 申请序号. The expectStoresAgree overloads turn a non-empty list into one test failure.
 */
#include "tests/veltrane/shell/StoresAgree.h"
#include "common/core/db/SchemaNames.h"
#include "support/Reads.h"

#include <QSet>
#include <algorithm>

namespace {

struct LayerRule {
  QString layer;
  QString table;  // the register table whose rows have figures in the layer
  // Both bounds are excluded: 0 and 100 admit 1 to 99, while 1000 and 1 << 20 admit 1001 to
  // 1048575.
  int lowest;     // 项目类型 strictly between lowest and highest
  int highest;
};

const LayerRule kRules[] = {{QStringLiteral("采矿申请受理"), QStringLiteral("采矿申请登记"), 0, 100},
                            {schema::kRegisterTable, schema::kRegisterTable, 1000, 1 << 20},
                            {schema::kDelineationTable, schema::kDelineationTable, 1000, 1 << 20}};

}  // namespace

namespace {

// Sorted because a QSet has no fixed order; the failure text then stays the same from run to run.
QString joined(QList<QString> values) {
  std::sort(values.begin(), values.end());
  return values.join(u',');
}

}  // namespace

void expectStoresAgree(NewRegDatabase& data, NewRegMap& maps) {
  expectStoresAgree(data.conn(), maps.library, maps.mapDb);
}

void expectStoresAgree(db::Connection& registerDb, mapengine::MapLibrary& library, db::Connection& mapDb) {
  const QStringList disagreements = storesDisagreements(registerDb, library, mapDb);
  EXPECT_TRUE(disagreements.isEmpty()) << disagreements.join(u'\n').toStdString();
}

QStringList storesDisagreements(db::Connection& registerDb, mapengine::MapLibrary& library, db::Connection& mapDb) {
  QStringList disagreements;
  for (const LayerRule& rule : kRules) {
    // Sets are compared, so a case with several figures counts once among the keys.
    QSet<qint64> figures;
    for (qint64 oid : library.layer(rule.layer).entitiesOfType(mapengine::EntityType::None)) figures.insert(oid);
    QSet<qint64> rows;
    QSet<QString> keys;
    for (const db::Record& row :
         readRows(mapDb.query(QStringLiteral("select OID, 申请序号 from %1").arg(rule.layer)))) {
      rows.insert(qint64(row.number("OID")));
      keys.insert(row.text("申请序号"));
    }
    // The members are compared but the sizes are printed: OIDs {1, 2} against {1, 3} read "2
    // figures, 2 attribute rows".
    if (figures != rows)
      disagreements
          << QStringLiteral("%1: %2 figures, %3 attribute rows").arg(rule.layer).arg(figures.size()).arg(rows.size());
    QSet<QString> expected;
    for (const db::Record& row :
         readRows(registerDb.query(QStringLiteral("select 申请序号, 项目类型 from %1").arg(rule.table)))) {
      const int type = int(row.number("项目类型"));
      // The number is turned into text through qint64 so that it compares equal to the text key
      // read from the map database.
      if (type > rule.lowest && type < rule.highest) expected.insert(QString::number(qint64(row.number("申请序号"))));
    }
    // The two differences tell the direction of the fault: keys the register does not expect, then
    // expected cases with no row.
    if (keys != expected)
      disagreements << QStringLiteral(
                           "%1: figures of cases [%2] not in the register, register cases [%3] without figures")
                           .arg(rule.layer, joined((keys - expected).values()), joined((expected - keys).values()));
  }
  return disagreements;
}
