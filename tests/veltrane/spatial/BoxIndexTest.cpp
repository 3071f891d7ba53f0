// The register's box index gives exactly the rows of the stored-box condition, on both engines, when
// the index came with the database, when it is built on first use for an older one, and after rows
// were added, changed and deleted through the triggers.

#include "SpatialFixture.h"

#include "common/core/db/BoxIndex.h"
#include "common/core/db/SchemaNames.h"

#include <QSet>

namespace {

class BoxIndexTest : public SpatialFixture {
 protected:
  // Rows around the query box [10, 20] × [30, 40]: serial → 东经起, 东经止, 北纬起, 北纬止 (Null: nan).
  void addRows() {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
      qint32 serial;
      double e1, e2, n1, n2;
    } rows[] = {
        {1, 12, 14, 32, 34},     // inside
        {2, 5, 25, 25, 45},      // encloses
        {3, 5, 10, 32, 34},      // touches the west edge
        {4, 12, 14, 41, 45},     // one axis only
        {5, nan, 15, 32, 34},    // Null 东经起, 东经止 inside
        {6, nan, 25, 32, 34},    // Null 东经起, 东经止 outside
        {7, 18, 12, 32, 34},     // stored the wrong way round
        {8, 50, 60, 70, 80},     // far away
        {9, 20, 30, 40, 50},     // corner on corner
        {10, 5, 9.999, 30, 40},  // just short of the edge
    };
    for (const auto& r : rows) {
      const auto value = [](double v) { return std::isnan(v) ? QVariant() : QVariant(v); };
      data.insert(schema::kRegisterTable, {{QStringLiteral("申请序号"), r.serial},
                                           {QStringLiteral("东经起"), value(r.e1)},
                                           {QStringLiteral("东经止"), value(r.e2)},
                                           {QStringLiteral("北纬起"), value(r.n1)},
                                           {QStringLiteral("北纬止"), value(r.n2)}});
    }
  }

  QList<qint32> serials(const QString& sql) {
    QList<qint32> out;
    const db::DbResult r = data.conn().forEachRow(sql, [&](const db::Record& row) {
      out << qint32(row.number(QStringLiteral("申请序号")));
      return true;
    });
    EXPECT_TRUE(r.ok) << r.message.toStdString() << "\n" << sql.toStdString();
    return out;
  }

  // The indexed query against the plain condition, for a few boxes.
  void expectSameRows() {
    const db::StoredBox boxes[] = {
        {10, 20, 30, 40}, {12.5, 13, 33, 33.5}, {0, 100, 0, 100}, {20, 25, 40, 45}, {9.999, 10, 30, 40}};
    for (const db::StoredBox& box : boxes) {
      const QString plain = QStringLiteral("select * from ") + schema::kRegisterTable + db::boxCondition(box);
      const QList<qint32> expected = serials(plain);
      const QList<qint32> indexed = serials(db::boxQuery(data.conn(), schema::kRegisterTable, box));
      EXPECT_EQ(QSet<qint32>(indexed.begin(), indexed.end()), QSet<qint32>(expected.begin(), expected.end()))
          << box.e1 << " " << box.e2 << " " << box.n1 << " " << box.n2;
    }
  }

  void dropIndex() {
    db::Connection& c = data.conn();
    if (c.isFileDatabase()) {
      for (const char* kind : {"ins", "upd", "del"})
        ASSERT_TRUE(c.execute(QStringLiteral("drop trigger if exists _box_采矿申请登记_") + QLatin1String(kind)));
      ASSERT_TRUE(c.execute(QStringLiteral("drop table if exists _box_采矿申请登记")));
    } else {
      ASSERT_TRUE(c.execute(QStringLiteral("drop index if exists bx_采矿申请登记")));
    }
  }
};

TEST_P(BoxIndexTest, TheIndexOfANewDatabaseGivesTheRowsOfTheStoredBoxCondition) {
  ASSERT_TRUE(db::ensureBoxIndex(data.conn(), schema::kRegisterTable));
  addRows();
  expectSameRows();
  EXPECT_EQ(serials(db::boxQuery(data.conn(), schema::kRegisterTable, {10, 20, 30, 40})),
            (QList<qint32>{1, 2, 3, 5, 7, 9}));  // in the order of the table
}

TEST_P(BoxIndexTest, AnOlderDatabaseGetsItsIndexOnFirstUseAndTheTriggersKeepItUp) {
  dropIndex();
  addRows();
  expectSameRows();  // built here, from the rows already stored
  ASSERT_TRUE(db::ensureBoxIndex(data.conn(), schema::kRegisterTable));
  db::Connection& c = data.conn();
  ASSERT_TRUE(c.execute(QStringLiteral("update ") + schema::kRegisterTable +
                        QStringLiteral(" set 东经起=11, 东经止=13 where 申请序号=8")));
  ASSERT_TRUE(c.execute(QStringLiteral("update ") + schema::kRegisterTable +
                        QStringLiteral(" set 北纬起=60, 北纬止=61 where 申请序号=1")));
  ASSERT_TRUE(c.execute(QStringLiteral("delete from ") + schema::kRegisterTable + QStringLiteral(" where 申请序号=2")));
  expectSameRows();
}

TEST_P(BoxIndexTest, ATableWithoutADeclaredIndexIsQueriedByTheConditionAlone) {
  EXPECT_FALSE(db::ensureBoxIndex(data.conn(), schema::kChangeTable));
  const QString sql = db::boxQuery(data.conn(), schema::kChangeTable, {1, 2, 3, 4});
  EXPECT_EQ(sql, QStringLiteral("select * from ") + schema::kChangeTable + db::boxCondition({1, 2, 3, 4}));
}

TEST(BoxConditionTest, TheConditionWritesTheBoxInGeneralForm) {
  EXPECT_EQ(
      db::boxCondition({116.5, 117.25, 0.5, 40}),
      QStringLiteral(" where ((东经起 <116.5 and 东经止 >117.25) or (东经起 between 116.5 and 117.25) or (东经止 "
                     "between 116.5 and 117.25))and((北纬起 <.5 and 北纬止 >40) or (北纬起 between .5 and 40) or ( "
                     "北纬止 between .5 and 40))"));
}

INSTANTIATE_TEST_SUITE_P(Engines, BoxIndexTest, bothEngines(), engineParamName);

}  // namespace
