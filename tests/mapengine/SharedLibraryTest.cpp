// A map library written by several programs at once, as clerks share one (here several library
// objects on one library of either store, each with its own connection, or another process): a write
// waits for another's instead of failing, and begins from what the others committed: their figures,
// the id sequence, a layer they made anew.
#include "support/ChildTests.h"
#include "support/Reads.h"
#include "tests/mapengine/StoreFixture.h"

#include "common/core/db/BusyWait.h"
#include "common/core/db/Connection.h"
#include "mapengine/SqliteHandles.h"
#include "mapengine/UnitOfWork.h"

#include <QElapsedTimer>
#include <QSet>
#include <atomic>
#include <iostream>
#include <memory>
#include <thread>

namespace mapengine {
namespace {

using test::TempLibrary;

const QString kSharedLayer = QStringLiteral("采矿申请登记");
const char* const kRenewChildVariable = "MRR_RENEW_LAYER_CHILD";
constexpr int kRenewals = 150;

QSet<qint64> figuresOf(MapLibrary& library) {
  QSet<qint64> oids;
  for (qint64 oid : library.layer(kSharedLayer).entitiesOfType(EntityType::None)) oids.insert(oid);
  return oids;
}

class SharedLibraryTest : public test::StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    if (IsSkipped()) return;
    ASSERT_EQ(store->openAnother(other, otherConnection), MapError::None);
  }

  // A unit as a completion runs it: reads the case's rows first, then replaces its figure and row.
  bool replaceCase(MapLibrary& library, const QString& key, double x) {
    UnitOfWork unit(library);
    const std::optional<QList<qint64>> old = unit.figureIds(kSharedLayer, key);
    if (!old || !unit.deleteRows(kSharedLayer, key)) return false;
    for (qint64 oid : *old)
      if (library.deleteEntity(oid) != MapError::None) unit.fail(QStringLiteral("删除失败"));
    const qint64 oid = test::addSquare(library.layer(kSharedLayer), x, 39.5, 0.001);
    if (oid <= 0 || !unit.insertRows(kSharedLayer, {{oid, key}})) return false;
    return unit.commit().ok();
  }

  std::unique_ptr<db::Connection> otherConnection;  // on the server: the other program's own
  MapLibrary other;  // another program on the same library, opened before this one writes
};

TEST_P(SharedLibraryTest, AWriteBeginsFromWhatAnotherProgramCommitted) {
  test::StoreLibrary& temp = *store;
  const qint64 mine = test::addSquare(temp.library.layer(kSharedLayer), 117.0, 39.5, 0.01);
  const qint64 theirs = test::addSquare(other.layer(kSharedLayer), 117.1, 39.5, 0.01);
  ASSERT_GT(mine, 0);
  ASSERT_GT(theirs, 0);
  EXPECT_NE(mine, theirs);  // the sequence went on from this program's figure
  EXPECT_EQ(figuresOf(other), QSet<qint64>({mine, theirs}));
  // The other program deletes this one's figure; this one sees that once it looks again.
  EXPECT_EQ(other.deleteEntity(mine), MapError::None);
  temp.library.refresh();
  EXPECT_EQ(figuresOf(temp.library), QSet<qint64>({theirs}));
  EXPECT_FALSE(temp.library.entity(mine).isValid());
}

// The queries read the file through mapped pages and keep the layer's envelopes and figures between
// queries. What another program writes after a query, the file growing well past what was read, is
// found by this program's next queries once it looks again, and what the other deletes is gone from
// them; so is what this program writes itself. Each state is asked several times, so that the later
// queries answer from what was kept.
TEST_P(SharedLibraryTest, QueriesFindWhatAnotherProgramWroteOrDeletedSinceTheLastQuery) {
  test::StoreLibrary& temp = *store;
  const MapPoint centre{117.05, 39.5};
  const auto inRange = [&] {
    QSet<qint64> oids;
    for (qint64 oid : temp.library.layer(kSharedLayer).selectInRange(centre, 20000)) oids.insert(oid);
    for (int again = 0; again < 5; ++again) {
      QSet<qint64> later;
      for (qint64 oid : temp.library.layer(kSharedLayer).selectInRange(centre, 20000)) later.insert(oid);
      EXPECT_EQ(later, oids);
    }
    return oids;
  };
  const qint64 mine = test::addSquare(temp.library.layer(kSharedLayer), 117.05, 39.5, 0.001);
  ASSERT_GT(mine, 0);
  EXPECT_EQ(inRange(), QSet<qint64>({mine}));
  EXPECT_EQ(temp.library.layer(kSharedLayer).entityAt({117.0505, 39.5005}), mine);

  // Many small squares in one write of the other program, in a row south of this one's.
  std::vector<qint64> theirs;
  {
    MapLibrary::Batch batch(other);
    for (int i = 0; i < 2000; ++i)
      theirs.push_back(test::addSquare(other.layer(kSharedLayer), 117.0 + i * 0.00005, 39.45, 0.00004));
    ASSERT_EQ(batch.commit(), MapError::None);
  }
  const QSet<qint64> theirSet(theirs.begin(), theirs.end());
  ASSERT_FALSE(theirSet.contains(0));
  inRange();  // before it looks again: what is kept of the new file meets entities it does not know yet
  temp.library.refresh();
  EXPECT_EQ(inRange(), theirSet + QSet<qint64>({mine}));
  EXPECT_EQ(temp.library.layer(kSharedLayer).entityAt({117.0 + 1234 * 0.00005 + 0.00002, 39.45002}), theirs[1234]);

  EXPECT_EQ(other.deleteEntity(mine), MapError::None);
  inRange();
  temp.library.refresh();
  EXPECT_EQ(inRange(), theirSet);
  EXPECT_EQ(temp.library.layer(kSharedLayer).entityAt({117.0505, 39.5005}), 0);

  // This program's own writes: a square added near the centre, one of theirs deleted.
  const qint64 added = test::addSquare(temp.library.layer(kSharedLayer), 117.06, 39.5, 0.001);
  ASSERT_GT(added, 0);
  ASSERT_EQ(temp.library.deleteEntity(theirs[7]), MapError::None);
  EXPECT_EQ(inRange(), theirSet - QSet<qint64>({theirs[7]}) + QSet<qint64>({added}));
}

TEST_P(SharedLibraryTest, ALayerMadeAnewByAnotherProgramIsOpenedAgainBeforeTheNextUnit) {
  test::StoreLibrary& temp = *store;
  ASSERT_TRUE(replaceCase(temp.library, "1", 117.0));
  ASSERT_EQ(other.deleteLayer(kSharedLayer), MapError::None);
  ASSERT_EQ(other.createLayer(kSharedLayer, EntityType::Area, 1), MapError::None);
  const qint64 theirs = test::addSquare(other.layer(kSharedLayer), 117.2, 39.5, 0.01);
  ASSERT_GT(theirs, 0);
  // This program's unit opens the file again and writes into the new layer.
  ASSERT_TRUE(replaceCase(temp.library, "2", 117.1));
  EXPECT_EQ(figuresOf(temp.library).size(), 2);
  EXPECT_TRUE(figuresOf(temp.library).contains(theirs));
  other.refresh();
  EXPECT_EQ(figuresOf(other), figuresOf(temp.library));
}

TEST_P(SharedLibraryTest, ProgramsWritingAtOnceWaitForEachOtherAndNeverFail) {
  test::StoreLibrary& temp = *store;
  constexpr int kPrograms = 4;
  constexpr int kUnits = 15;
  other.close();
  // Each program's library object is opened here and then used by its own thread only.
  std::vector<std::unique_ptr<db::Connection>> connections(kPrograms);  // outlive the libraries
  std::vector<std::unique_ptr<MapLibrary>> libraries;
  for (int program = 0; program < kPrograms; ++program) {
    libraries.push_back(std::make_unique<MapLibrary>());
    ASSERT_EQ(temp.openAnother(*libraries.back(), connections[size_t(program)]), MapError::None);
  }
  std::atomic<int> failures{0};
  std::vector<std::thread> programs;
  for (int program = 0; program < kPrograms; ++program) {
    programs.emplace_back([&, program] {
      MapLibrary& library = *libraries[size_t(program)];
      for (int unit = 0; unit < kUnits; ++unit)
        if (!replaceCase(library, QStringLiteral("%1-%2").arg(program).arg(unit % 5), 100 + program + unit * 0.01))
          ++failures;
    });
  }
  for (std::thread& program : programs) program.join();
  EXPECT_EQ(failures.load(), 0);
  temp.library.refresh();
  const QSet<qint64> rows = temp.attributeOids(kSharedLayer);
  EXPECT_EQ(rows.size(), kPrograms * 5);  // one figure per case: the last one drawn
  EXPECT_EQ(figuresOf(temp.library), rows);
}

// While another program makes a layer anew again and again (one write each: the layer dropped, made
// again under a new id and given figures; now and then a layer of a new name besides), this one
// opens the file over and over: each open reads the catalogue whole, as one state of the file, never
// a layer from before a write beside figures from after it, and a layer made between GDAL's look at
// the file's tables and the read of the catalogue does not make the file look damaged.
TEST(SharedLibraryFile, AnOpenWhileAnotherProgramMakesALayerAnewReadsTheCatalogueWhole) {
  TempLibrary temp;
  ChildRun renewing;
  std::atomic<bool> renewed{false};
  std::thread runner([&] {
    renewing = runChildTests(QStringLiteral("SharedLibraryChild.RenewLayer"), kRenewChildVariable,
                             {temp.path() + u'|' + QString::number(kRenewals)}, 120000)
                   .front();
    renewed = true;
  });
  int opens = 0;
  QStringList failures;
  while (!renewed) {
    MapLibrary library;
    const MapOutcome error = library.open(temp.path());
    ++opens;
    if (error != MapError::None) failures << describe(error) + u' ' + error.message;
  }
  runner.join();
  EXPECT_TRUE(renewing.finished && renewing.exitCode == 0) << renewing.output.toStdString();
  EXPECT_TRUE(renewing.output.contains("renewed " + QByteArray::number(kRenewals))) << renewing.output.toStdString();
  EXPECT_GT(opens, 0);
  EXPECT_TRUE(failures.isEmpty()) << failures.size() << " of " << opens
                                  << " opens failed: " << failures.mid(0, 5).join(u'|').toStdString();
}

// A catalogue that names a layer whose table the file does not hold, while no program writes to the
// file, is damage: the open says so at once instead of waiting as for another program's new layer.
TEST(SharedLibraryFile, ACatalogueNamingAMissingTableIsDamageToldAtOnce) {
  TempLibrary temp;
  temp.library.close();
  {
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(temp.path().toUtf8().constData(), &raw), SQLITE_OK);
    const SqlitePtr db(raw);
    ASSERT_EQ(sqlite3_exec(raw, "UPDATE mapengine_layers SET name = '无此表'", nullptr, nullptr, nullptr), SQLITE_OK);
  }
  for (const MapLibrary::OpenMode mode : {MapLibrary::OpenMode::ReadWrite, MapLibrary::OpenMode::ReadOnly}) {
    SCOPED_TRACE(mode == MapLibrary::OpenMode::ReadOnly ? "read-only" : "read-write");
    QElapsedTimer took;
    took.start();
    MapLibrary library;
    EXPECT_EQ(library.open(temp.path(), mode), MapError::Damaged);
    EXPECT_LT(took.elapsed(), db::defaultBusyTimeoutMs() / 4);
    EXPECT_FALSE(library.isOpen());
  }
}

INSTANTIATE_TEST_SUITE_P(Stores, SharedLibraryTest, test::everyStore(), test::storeName);

// The other program of the stress test above: makes the shared layer anew the given number of times, and
// every fifth time a layer of a new name.
// Skipped unless started by that test.
TEST(SharedLibraryChild, RenewLayer) {
  const QStringList args = childValue(kRenewChildVariable).split(u'|');
  if (args.size() < 2) GTEST_SKIP() << "run by SharedLibraryTest only";
  MapLibrary library;
  ASSERT_EQ(library.open(args[0]), MapError::None);
  int renewed = 0;
  for (int i = 0; i < args[1].toInt(); ++i) {
    MapLibrary::Batch batch(library);
    ASSERT_EQ(library.deleteLayer(kSharedLayer), MapError::None);
    ASSERT_EQ(library.createLayer(kSharedLayer, EntityType::Area, 1), MapError::None);
    if (i % 5 == 0) {
      ASSERT_EQ(library.createLayer(QStringLiteral("新层%1").arg(i), EntityType::Area, 1), MapError::None);
    }
    for (int k = 0; k < 3; ++k)
      ASSERT_GT(test::addSquare(library.layer(kSharedLayer), 117.0 + k * 0.01, 39.5, 0.001), 0);
    ASSERT_EQ(batch.commit(), MapError::None);
    ++renewed;
  }
  std::cout << "renewed " << renewed << std::endl;
}

}  // namespace
}  // namespace mapengine
