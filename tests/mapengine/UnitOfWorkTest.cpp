// The unit of work over the map library, its attribute database and a register: figures and their
// attribute rows commit as one, nested units join the outer one, and a failure at any step boundary
// leaves no figure without its row and no row without its figure. The first tests run on both stores;
// the file library's own two commits (library, then register) and its journal follow.
#include "tests/mapengine/StoreFixture.h"

#include "common/core/db/Connection.h"
#include "mapengine/UnitOfWork.h"
#include "support/Reads.h"

#include <QSet>

namespace mapengine {
namespace {

using test::TempLibrary;

// Draws a square for key in the unit and adds its row (which a failed unit refuses); the figure's OID.
qint64 addCase(MapLibrary& library, UnitOfWork& unit, const QString& key, double x = 117.3) {
  const qint64 oid = test::addSquare(library.layer(test::kRightsLayer), x, 39.5, 0.01);
  unit.insertRows(test::kRightsLayer, {{oid, key}});
  return oid;
}

QSet<qint64> figuresOfTheRightsLayer(MapLibrary& library) {
  QSet<qint64> oids;
  for (qint64 oid : library.layer(test::kRightsLayer).entitiesOfType(EntityType::None)) oids.insert(oid);
  return oids;
}

class UnitOfWorkTest : public test::StoreTest {
 protected:
  qint64 addCase(UnitOfWork& unit, const QString& key, double x = 117.3) {
    return mapengine::addCase(library(), unit, key, x);
  }
  QSet<qint64> figures() { return figuresOfTheRightsLayer(library()); }
  QSet<qint64> rows() { return store->attributeOids(test::kRightsLayer); }
  void failAt(FaultPoint point) {
    ASSERT_TRUE(UnitOfWork::setFaultHook(library(), [point](FaultPoint asked) { return asked == point; }));
  }
};

TEST_P(UnitOfWorkTest, FiguresAndRowsCommitTogether) {
  UnitOfWork unit(library());
  ASSERT_TRUE(unit.started()) << unit.failure().toStdString();
  const qint64 oid = addCase(unit, "1");
  ASSERT_GT(oid, 0);
  EXPECT_TRUE(rows().isEmpty());  // not yet committed: another connection sees nothing
  ASSERT_TRUE(unit.commit().ok());
  EXPECT_TRUE(unit.commit().ok());  // a second commit reports the first, never "nothing stored"
  EXPECT_EQ(figures(), QSet<qint64>{oid});
  EXPECT_EQ(rows(), QSet<qint64>{oid});
  store->reopen();
  EXPECT_EQ(figures(), QSet<qint64>{oid});
}

TEST_P(UnitOfWorkTest, AFailureAtAnyStepBeforeTheCommitStoresNothing) {
  for (FaultPoint point : {FaultPoint::Begin, FaultPoint::AttributeWrite, FaultPoint::BeforeLibraryCommit}) {
    failAt(point);
    {
      UnitOfWork unit(library());
      if (unit.started()) addCase(unit, "1");
      const WorkOutcome outcome = unit.commit();
      EXPECT_EQ(outcome.status, WorkStatus::NothingStored) << int(point);
      EXPECT_FALSE(outcome.failure.isEmpty());
    }
    EXPECT_TRUE(figures().isEmpty()) << int(point);
    EXPECT_TRUE(rows().isEmpty()) << int(point);
  }
}

// The hook belongs to one library object: another program's object on the same library is not failed.
TEST_P(UnitOfWorkTest, TheFaultHookFailsOnlyTheUnitsOfItsLibrary) {
  std::unique_ptr<db::Connection> otherConnection;
  MapLibrary other;
  ASSERT_EQ(store->openAnother(other, otherConnection), MapError::None);
  failAt(FaultPoint::BeforeLibraryCommit);
  {
    UnitOfWork unaffected(other);
    const qint64 oid = test::addSquare(other.layer(test::kRightsLayer), 117.3, 39.5, 0.01);
    ASSERT_TRUE(unaffected.insertRows(test::kRightsLayer, {{oid, "1"}}));
    EXPECT_TRUE(unaffected.commit().ok());
    EXPECT_TRUE(other.entity(oid).isValid());
  }
  const QSet<qint64> before = rows();
  {
    UnitOfWork armed(library());
    addCase(armed, "2");
    EXPECT_EQ(armed.commit().status, WorkStatus::NothingStored);
    EXPECT_EQ(rows(), before);
  }
  // The hook goes with the library when it closes; a closed library takes none.
  store->reopen();
  {
    UnitOfWork reopened(library());
    addCase(reopened, "2");
    EXPECT_TRUE(reopened.commit().ok());
  }
  EXPECT_EQ(rows().size(), 2);
  library().close();
  EXPECT_FALSE(UnitOfWork::setFaultHook(library(), [](FaultPoint) { return true; }));
}

TEST_P(UnitOfWorkTest, AUnitLeftWithoutCommitRollsBackBothStores) {
  {
    UnitOfWork unit(library());
    addCase(unit, "1");
  }
  EXPECT_TRUE(figures().isEmpty());
  EXPECT_TRUE(rows().isEmpty());
}

TEST_P(UnitOfWorkTest, AnInnerUnitJoinsTheOuterAndItsFailureRollsAllBack) {
  UnitOfWork outer(library());
  addCase(outer, "1");
  {
    UnitOfWork inner(library());
    addCase(inner, "2", 117.4);
    EXPECT_TRUE(inner.commit().ok());  // joined: stored with the outer one
  }
  {
    UnitOfWork inner(library());
    inner.fail("图形有误");
  }
  const WorkOutcome outcome = outer.commit();
  EXPECT_EQ(outcome.status, WorkStatus::NothingStored);
  EXPECT_EQ(outcome.failure, "图形有误");
  EXPECT_EQ(outer.commit().failure, "图形有误");  // a second commit reports the same
  EXPECT_TRUE(figures().isEmpty());
  EXPECT_TRUE(rows().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Stores, UnitOfWorkTest, test::everyStore(), test::storeName);

// The file library with its attribute database file and a register file of its own.
class UnitOfWorkFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(attributes.openFile(temp.library.attributeDatabasePath()).ok);
    ASSERT_TRUE(registerDb.createFile(temp.folder() + "/register.db").ok);
    ASSERT_TRUE(registerDb.execute("create table 案件 (申请序号 integer, 状态 integer)").ok);
    ASSERT_TRUE(registerDb.execute("insert into 案件 values (1, 0)").ok);
  }

  qint64 addCase(UnitOfWork& unit, const QString& key, double x = 117.3) {
    return mapengine::addCase(temp.library, unit, key, x);
  }
  QSet<qint64> figures() { return figuresOfTheRightsLayer(temp.library); }
  QSet<qint64> rows() {
    QSet<qint64> oids;
    for (const db::Record& row :
         readRows(attributes.query(QStringLiteral("select OID from %1").arg(test::kRightsLayer))))
      oids.insert(qint64(row.number("OID")));
    return oids;
  }
  int registerState() { return readValue(registerDb.scalar("select 状态 from 案件 where 申请序号=1")).toInt(); }
  void failAt(FaultPoint point) {
    ASSERT_TRUE(UnitOfWork::setFaultHook(temp.library, [point](FaultPoint asked) { return asked == point; }));
  }

  TempLibrary temp;
  db::Connection attributes;
  db::Connection registerDb;
};

TEST_F(UnitOfWorkFileTest, ARowThatTheTableRefusesTakesTheFigureWithIt) {
  ASSERT_TRUE(attributes.execute(QStringLiteral("drop table %1").arg(test::kRightsLayer)).ok);
  ASSERT_TRUE(attributes
                  .execute(QStringLiteral("create table %1 (OID integer, 申请序号 text, 备注 text not null)")
                               .arg(test::kRightsLayer))
                  .ok);
  UnitOfWork unit(temp.library);
  const qint64 oid = test::addSquare(temp.library.layer(test::kRightsLayer), 117.3, 39.5, 0.01);
  ASSERT_GT(oid, 0);
  EXPECT_FALSE(unit.insertRows(test::kRightsLayer, {{oid, "1"}}));
  EXPECT_TRUE(unit.failure().contains("NOT NULL")) << unit.failure().toStdString();
  EXPECT_EQ(unit.commit().status, WorkStatus::NothingStored);
  EXPECT_TRUE(figures().isEmpty());
}

// The register commits after the library; what the register refuses is drawn again from it.
struct RegisterCase {
  const char* name;
  FaultPoint point;
  bool redrawFails;
  WorkStatus status;
  int registerState;  // 状态 afterwards
  bool figureStays;   // the case's figure and row afterwards
  bool journalLeft;   // an entry remains for the next start
};

class UnitOfWorkRegisterTest : public UnitOfWorkFileTest, public ::testing::WithParamInterface<RegisterCase> {};

TEST_P(UnitOfWorkRegisterTest, TheStoresAgreeAfterAFailureAtEachBoundary) {
  const RegisterCase& c = GetParam();
  failAt(c.point);
  QList<CaseRef> redrawn;
  // The "register" of this test: a case in state 1 has a figure, in state 0 none.
  UnitOfWork::Redraw redraw = [&](UnitOfWork& unit, const QList<CaseRef>& cases) -> QString {
    redrawn += cases;
    if (c.redrawFails) return QStringLiteral("重绘失败");
    const std::optional<QList<qint64>> ids = unit.figureIds(test::kRightsLayer, "1");
    if (!ids || !unit.deleteRows(test::kRightsLayer, "1")) return unit.failure();
    for (qint64 oid : *ids) temp.library.deleteEntity(oid);
    if (registerState() == 1) addCase(unit, "1");
    return {};
  };
  {
    UnitOfWork unit(temp.library, &registerDb, redraw, "案件1");
    EXPECT_EQ(unit.started(), c.point != FaultPoint::Begin) << unit.failure().toStdString();
    if (unit.started()) {
      ASSERT_TRUE(registerDb.execute("update 案件 set 状态=1 where 申请序号=1").ok);
      addCase(unit, "1");
    }
    unit.noteCases({{test::kRightsLayer, "1"}});
    const WorkOutcome outcome = unit.commit();
    EXPECT_EQ(outcome.status, c.status) << outcome.failure.toStdString();
    // A second commit reports what the first did, and changes nothing.
    const WorkOutcome again = unit.commit();
    EXPECT_EQ(again.status, outcome.status);
    EXPECT_EQ(again.failure, outcome.failure);
    EXPECT_EQ(again.registerError.ok, outcome.registerError.ok);
  }
  EXPECT_FALSE(registerDb.inTransaction());
  EXPECT_EQ(registerState(), c.registerState);
  EXPECT_EQ(figures(), rows());
  EXPECT_EQ(figures().size(), c.figureStays ? 1 : 0);
  const auto left = UnitOfWork::unfinished(temp.library);
  ASSERT_TRUE(left);
  EXPECT_EQ(left->size(), c.journalLeft ? 1 : 0);
  if (c.journalLeft) {
    EXPECT_EQ(left->first().label, "案件1");
    EXPECT_EQ(left->first().cases, (QList<CaseRef>{{test::kRightsLayer, "1"}}));
  }
  if (c.point == FaultPoint::BeforeRegisterCommit) {
    EXPECT_EQ(redrawn, (QList<CaseRef>{{test::kRightsLayer, "1"}}));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Boundaries, UnitOfWorkRegisterTest,
    ::testing::Values(
        RegisterCase{"Begin", FaultPoint::Begin, false, WorkStatus::NothingStored, 0, false, false},
        RegisterCase{"Rows", FaultPoint::AttributeWrite, false, WorkStatus::NothingStored, 0, false, false},
        RegisterCase{"LibraryCommit", FaultPoint::BeforeLibraryCommit, false, WorkStatus::NothingStored, 0, false,
                     false},
        RegisterCase{"RegisterCommit", FaultPoint::BeforeRegisterCommit, false, WorkStatus::RegisterRefused, 0, false,
                     false},
        RegisterCase{"RegisterCommitAndRedraw", FaultPoint::BeforeRegisterCommit, true, WorkStatus::RecoveryPending, 0,
                     true, true},
        RegisterCase{"JournalClear", FaultPoint::BeforeJournalClear, false, WorkStatus::Committed, 1, true, true}),
    [](const ::testing::TestParamInfo<RegisterCase>& info) { return std::string(info.param.name); });

TEST_F(UnitOfWorkFileTest, AnEntrySettledByAnotherStartBetweenTheCommitsIsDrawnAgain) {
  // The register's state 1 gives case 1 a figure, state 0 none; the other program sees 0 (its
  // connection does not see the uncommitted 1).
  bool settledByOther = false;
  bool inOtherProgram = false;
  UnitOfWork::Redraw redraw = [&](UnitOfWork& unit, const QList<CaseRef>&) -> QString {
    const std::optional<QList<qint64>> ids = unit.figureIds(test::kRightsLayer, "1");
    if (!ids || !unit.deleteRows(test::kRightsLayer, "1")) return unit.failure();
    for (qint64 oid : *ids) temp.library.deleteEntity(oid);
    if (!inOtherProgram && registerState() == 1) addCase(unit, "1");
    return {};
  };
  UnitOfWork::setFaultHook(temp.library, [&](FaultPoint point) {
    if (point != FaultPoint::BeforeRegisterCommit || settledByOther) return false;
    settledByOther = inOtherProgram = true;  // another program's start, before the register's commit
    const auto entries = UnitOfWork::unfinished(temp.library);
    EXPECT_EQ(entries->size(), 1);
    EXPECT_EQ(UnitOfWork::settleEntry(temp.library, redraw, entries->first()), QString());
    inOtherProgram = false;
    EXPECT_TRUE(figures().isEmpty());
    return false;
  });
  UnitOfWork unit(temp.library, &registerDb, redraw, "案件1");
  ASSERT_TRUE(registerDb.execute("update 案件 set 状态=1 where 申请序号=1").ok);
  addCase(unit, "1");
  unit.noteCases({{test::kRightsLayer, "1"}});
  EXPECT_TRUE(unit.commit().ok());
  EXPECT_TRUE(settledByOther);
  EXPECT_EQ(registerState(), 1);
  EXPECT_EQ(figures().size(), 1);
  EXPECT_EQ(figures(), rows());
  EXPECT_TRUE(UnitOfWork::unfinished(temp.library)->isEmpty());
}

TEST_F(UnitOfWorkFileTest, ARegisterAlreadyInATransactionIsRefused) {
  ASSERT_TRUE(registerDb.beginTransaction().ok);
  UnitOfWork unit(temp.library, &registerDb);
  EXPECT_FALSE(unit.started());
  EXPECT_EQ(unit.commit().status, WorkStatus::NothingStored);
  EXPECT_TRUE(registerDb.inTransaction());  // the caller's own transaction is left alone
  registerDb.rollback();
}

}  // namespace
}  // namespace mapengine
