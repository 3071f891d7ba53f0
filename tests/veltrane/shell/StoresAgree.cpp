#include "tests/veltrane/shell/StoresAgree.h"
#include "common/core/db/SchemaNames.h"
#include "support/Reads.h"

#include <QSet>

namespace {

struct LayerRule {
  QString layer;
  QString table;  // the register table whose rows have figures in the layer
  int lowest;     // 项目类型 strictly between lowest and highest
  int highest;
};

const LayerRule kRules[] = {{QStringLiteral("采矿申请受理"), QStringLiteral("采矿申请登记"), 0, 100},
                            {schema::kRegisterTable, schema::kRegisterTable, 1000, 1 << 20},
                            {schema::kDelineationTable, schema::kDelineationTable, 1000, 1 << 20}};

}  // namespace

void expectStoresAgree(NewRegDatabase& data, NewRegMap& maps) {
  expectStoresAgree(data.conn(), maps.library, maps.mapDb);
}

void expectStoresAgree(db::Connection& registerDb, mapengine::MapLibrary& library, db::Connection& mapDb) {
  for (const LayerRule& rule : kRules) {
    QSet<qint64> figures;
    for (qint64 oid : library.layer(rule.layer).entitiesOfType(mapengine::EntityType::None)) figures.insert(oid);
    QSet<qint64> rows;
    QSet<QString> keys;
    for (const db::Record& row :
         readRows(mapDb.query(QStringLiteral("select OID, 申请序号 from %1").arg(rule.layer)))) {
      rows.insert(qint64(row.number("OID")));
      keys.insert(row.text("申请序号"));
    }
    EXPECT_EQ(figures, rows) << rule.layer.toStdString();
    QSet<QString> expected;
    for (const db::Record& row :
         readRows(registerDb.query(QStringLiteral("select 申请序号, 项目类型 from %1").arg(rule.table)))) {
      const int type = int(row.number("项目类型"));
      if (type > rule.lowest && type < rule.highest) expected.insert(QString::number(qint64(row.number("申请序号"))));
    }
    EXPECT_EQ(keys, expected) << rule.layer.toStdString();
  }
}
