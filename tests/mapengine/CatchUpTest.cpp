// A clerk's library catching up with what other clerks committed, without a write of its own, on both
// stores: a new figure, a deletion and a change come in at refresh and at the layer queries, also in
// a program that only reads; the store lists exactly the entities changed since a count; a library
// file made before the list still opens and catches up; a clerk behind the kept changes reads the
// catalogue whole; a change of a compound entity's members keeps their order; and the distance
// queries find figures drawn anew at their new place.
#include "tests/mapengine/StoreFixture.h"

#include "mapengine/ChangeCounter.h"
#include "mapengine/LibraryAccess.h"
#include "mapengine/serverstore/ServerMirror.h"
#include "support/ChildTests.h"

#include <sqlite3.h>
#include <QSet>
#include <iostream>

namespace mapengine {
namespace {

using test::Store;
using test::StoreTest;

const QString kCatchUpLayer = QStringLiteral("采矿申请登记");

QSet<qint64> entitiesOf(const MapLibrary& library) {
  QSet<qint64> oids;
  for (qint64 oid : library.layer(kCatchUpLayer).entitiesOfType(EntityType::None)) oids.insert(oid);
  return oids;
}

/// What another clerk committed, each in a commit of its own.
struct TheirWork {
  qint64 added = 0;     // a new figure
  qint64 replaced = 0;  // a case's figure, deleted with its row ...
  qint64 redrawn = 0;   // ... and drawn anew in the same unit (a change of the right)
  qint64 compound = 0;  // two new figures grouped
  QVector<qint64> members;
};

/// The other clerk's commits on the figures `doomed` (deleted), `renamed` (text rewritten) and the
/// case "1" (its figure `replaced`, drawn anew).
TheirWork commitAsAnotherClerk(MapLibrary& other, qint64 doomed, qint64 renamed, qint64 replaced) {
  TheirWork work;
  MapLayer layer = other.layer(kCatchUpLayer);
  work.added = test::addSquare(layer, 117.3, 39.3, 0.01);
  EXPECT_EQ(other.deleteEntity(doomed), MapError::None);
  EXPECT_EQ(other.setEntityText(renamed, QStringLiteral("新名")), MapError::None);
  {
    UnitOfWork unit(other);
    EXPECT_TRUE(unit.deleteRows(kCatchUpLayer, QStringLiteral("1")));
    EXPECT_EQ(other.deleteEntity(replaced), MapError::None);
    work.redrawn = test::addSquare(layer, 117.4, 39.3, 0.02);
    EXPECT_TRUE(unit.insertRows(kCatchUpLayer, {{work.redrawn, QStringLiteral("1")}}));
    EXPECT_TRUE(unit.commit().ok());
  }
  work.replaced = replaced;
  const qint64 a = test::addSquare(layer, 117.5, 39.3, 0.01);
  const qint64 b = test::addSquare(layer, 117.6, 39.3, 0.01);
  work.members = {a, b};
  work.compound = layer.createCompound(OidList{a, b}).first();
  EXPECT_GT(work.compound, 0);
  return work;
}

class CatchUpTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    if (IsSkipped()) return;
    MapLayer layer = library().layer(kCatchUpLayer);
    kept = test::addSquare(layer, 117.0, 39.0, 0.01);
    doomed = test::addSquare(layer, 117.1, 39.0, 0.01);
    renamed = layer.addFigure(test::squareArea(117.2, 39.0, 0.01), QStringLiteral("旧名")).first();
    replaced = test::addSquare(layer, 117.4, 39.0, 0.01);
    UnitOfWork unit(library());
    ASSERT_TRUE(unit.insertRows(kCatchUpLayer, {{replaced, QStringLiteral("1")}}));
    ASSERT_TRUE(unit.commit().ok());
  }

  /// The library as it must stand once it caught up with theirs (and more figures of theirs).
  void expectCaughtUp(const MapLibrary& mine, const TheirWork& theirs, const QSet<qint64>& more = {}) {
    EXPECT_EQ(entitiesOf(mine), (QSet<qint64>{kept, renamed, theirs.added, theirs.redrawn, theirs.compound} + more));
    EXPECT_EQ(mine.entity(theirs.added).figure(), test::squareArea(117.3, 39.3, 0.01));
    EXPECT_FALSE(mine.entity(doomed).isValid());
    EXPECT_FALSE(mine.entity(theirs.replaced).isValid());
    EXPECT_EQ(mine.entity(renamed).text(), QStringLiteral("新名"));
    EXPECT_EQ(mine.entity(theirs.compound).members(), OidList(theirs.members));
    MapLayer layer = mine.layer(kCatchUpLayer);
    EXPECT_EQ(layer.entityAt({117.305, 39.305}), theirs.added);
    EXPECT_EQ(layer.entityAt({117.105, 39.005}), 0);
    EXPECT_EQ(layer.entityAt({117.405, 39.005}), 0);
    EXPECT_EQ(layer.entityAt({117.41, 39.31}), theirs.redrawn);
    EXPECT_EQ(layer.entityAt({117.605, 39.305}), theirs.compound);
    EXPECT_EQ(layer.selectInRange({117.35, 39.3}, 20000).count(), 3);
  }

  qint64 kept = 0, doomed = 0, renamed = 0, replaced = 0;
};

TEST_P(CatchUpTest, AnotherClerksNewFigureDeletionAndChangeComeInAtRefresh) {
  MapLibrary other;
  std::unique_ptr<db::Connection> otherConnection;
  const MapOutcome opened = store->openAnother(other, otherConnection);
  ASSERT_EQ(opened, MapError::None) << opened.message.toStdString();
  const TheirWork theirs = commitAsAnotherClerk(other, doomed, renamed, replaced);
  const MapLibrary::CatchUp caught = library().refresh();
  EXPECT_TRUE(caught.ok()) << caught.error.message.toStdString();
  EXPECT_TRUE(caught.changed);
  expectCaughtUp(library(), theirs);
  EXPECT_EQ(store->attributeOids(kCatchUpLayer), QSet<qint64>{theirs.redrawn});
  const MapLibrary::CatchUp again = library().refresh();
  EXPECT_TRUE(again.ok());
  EXPECT_FALSE(again.changed);
  // Both write on from there.
  EXPECT_GT(test::addSquare(library().layer(kCatchUpLayer), 117.0, 39.5, 0.01), theirs.compound);
}

TEST_P(CatchUpTest, TheLayerQueriesCatchUpByThemselves) {
  library().setCatchUpInterval(0);
  EXPECT_EQ(entitiesOf(library()).size(), 4);
  MapLibrary other;
  std::unique_ptr<db::Connection> otherConnection;
  const MapOutcome opened = store->openAnother(other, otherConnection);
  ASSERT_EQ(opened, MapError::None) << opened.message.toStdString();
  const TheirWork theirs = commitAsAnotherClerk(other, doomed, renamed, replaced);
  MapLayer layer = library().layer(kCatchUpLayer);
  EXPECT_EQ(layer.entityAt({117.305, 39.305}), theirs.added);  // the first read after their commits
  expectCaughtUp(library(), theirs);
  QSet<qint64> drawn;
  EXPECT_TRUE(layer.forEachFigure([&](qint64 oid, const Figure&) { drawn.insert(oid); }));
  EXPECT_EQ(drawn, (QSet<qint64>{kept, renamed, theirs.added, theirs.redrawn, theirs.members[0], theirs.members[1]}));
}

// The distance queries keep the figures they measured, in degrees and in metres on the query's
// plane: a figure another clerk drew anew elsewhere, and one this program drew anew, are found at
// their new place and no longer at their old one. The figures lie across the 5 km circle about the
// query points, so that their kept figures (not their envelopes) decide.
TEST_P(CatchUpTest, TheDistanceQueryFindsFiguresDrawnAnewAtTheirNewPlace) {
  library().setCatchUpInterval(0);
  MapLayer layer = library().layer(kCatchUpLayer);
  // About 4.3 km west of `kept` (117.00-117.01) and of `replaced` (117.40-117.41): each lies 4.3 to
  // 5.2 km from its point.
  const MapPoint west{116.95, 39.005}, east{117.35, 39.005};
  const auto within = [&](const MapPoint& centre) {
    QSet<qint64> oids;
    for (int round = 0; round < 5; ++round) {  // the envelopes and the figures kept after the first
      oids.clear();
      for (qint64 oid : layer.selectInRange(centre, 5000)) oids.insert(oid);
    }
    return oids;
  };
  EXPECT_EQ(within(west), QSet<qint64>{kept});
  EXPECT_EQ(within(east), QSet<qint64>{replaced});

  MapLibrary other;
  std::unique_ptr<db::Connection> otherConnection;
  const MapOutcome opened = store->openAnother(other, otherConnection);
  ASSERT_EQ(opened, MapError::None) << opened.message.toStdString();
  qint64 theirs = 0;
  {
    UnitOfWork unit(other);
    ASSERT_EQ(other.deleteEntity(replaced), MapError::None);
    theirs = test::addSquare(other.layer(kCatchUpLayer), 116.89, 39.0, 0.01);  // 4.3 km west of `west`
    ASSERT_TRUE(unit.commit().ok());
  }
  EXPECT_EQ(within(east), QSet<qint64>{});
  EXPECT_EQ(within(west), (QSet<qint64>{kept, theirs}));

  ASSERT_EQ(library().deleteEntity(kept), MapError::None);
  const qint64 mine = test::addSquare(library().layer(kCatchUpLayer), 117.40, 39.0, 0.01);
  EXPECT_EQ(within(west), QSet<qint64>{theirs});
  EXPECT_EQ(within(east), QSet<qint64>{mine});
  EXPECT_EQ(layer.entityAt({117.405, 39.005}), mine);
  EXPECT_EQ(layer.entityAt({117.005, 39.005}), 0);
}

// What the store says changed since a count: each entity once, with its row as it stands now.
TEST_P(CatchUpTest, TheStoreListsTheEntitiesChangedSinceACount) {
  LibraryState* state = LibraryAccess::state(library());
  ASSERT_NE(state, nullptr);
  const qint64 before = state->tracking.seenCount();
  MapLibrary other;
  std::unique_ptr<db::Connection> otherConnection;
  ASSERT_EQ(store->openAnother(other, otherConnection), MapError::None);
  const TheirWork theirs = commitAsAnotherClerk(other, doomed, renamed, replaced);
  const db::ReadResult<ChangeCounter::Head> head = ChangeCounter::head(*state);
  ASSERT_TRUE(head);
  EXPECT_TRUE(head->lists(before));
  EXPECT_EQ(head->counter, before + 7);  // seven commits
  const db::ReadResult<std::vector<ChangeCounter::Changed>> changed = ChangeCounter::since(*state, before);
  ASSERT_TRUE(changed);
  QMap<qint64, std::optional<EntityRecord>> rows;
  for (const ChangeCounter::Changed& entity : *changed) {
    EXPECT_FALSE(rows.contains(entity.oid)) << entity.oid;
    rows.insert(entity.oid, entity.row);
  }
  // The renamed figure's row is the same; on the file its figure's change is listed as well.
  rows.remove(renamed);
  EXPECT_EQ(QSet<qint64>(rows.keyBegin(), rows.keyEnd()),
            (QSet<qint64>{doomed, replaced, theirs.added, theirs.redrawn, theirs.compound, theirs.members[0],
                          theirs.members[1]}));
  EXPECT_FALSE(rows.value(doomed));
  EXPECT_FALSE(rows.value(replaced));
  ASSERT_TRUE(rows.value(theirs.added));
  EXPECT_EQ(rows.value(theirs.added)->layerId, library().layer(kCatchUpLayer).id());
  ASSERT_TRUE(rows.value(theirs.compound));
  EXPECT_TRUE(rows.value(theirs.compound)->compound);
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(rows.value(theirs.members[i]));
    EXPECT_EQ(rows.value(theirs.members[i])->parent, theirs.compound);
    EXPECT_EQ(rows.value(theirs.members[i])->ordinal, i);
  }
  const db::ReadResult<std::vector<ChangeCounter::Changed>> none = ChangeCounter::since(*state, head->counter);
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->empty());
}

const char* const kReaderChildVariable = "MRR_CATCHUP_CLERK_CHILD";

// A program that only reads (opened read-only, never writing) sees what a clerk of another process
// commits, at its queries and at refresh.
TEST_P(CatchUpTest, AProgramThatOnlyReadsSeesAnotherProcesssCommits) {
  MapLibrary reader;
  std::unique_ptr<db::Connection> readerConnection;
  const MapOutcome opened = store->openAnother(reader, readerConnection, MapLibrary::OpenMode::ReadOnly);
  ASSERT_EQ(opened, MapError::None) << opened.message.toStdString();
  reader.setCatchUpInterval(0);
  EXPECT_EQ(entitiesOf(reader).size(), 4);
  const QString join = store->joinText() + QStringLiteral("|%1|%2|%3").arg(doomed).arg(renamed).arg(replaced);
  const std::vector<ChildRun> runs =
      runChildTests(QStringLiteral("CatchUpChild.CommitsAsAnotherClerk"), kReaderChildVariable, {join}, 120000);
  ASSERT_EQ(runs.size(), 1u);
  ASSERT_TRUE(runs[0].finished && runs[0].exitCode == 0) << runs[0].output.toStdString();
  TheirWork theirs;
  for (const QByteArray& line : runs[0].output.split('\n'))
    if (line.startsWith("THEIRS ")) {
      const QList<QByteArray> values = line.mid(7).trimmed().split(' ');
      ASSERT_EQ(values.size(), 6);
      theirs = {values[0].toLongLong(),
                replaced,
                values[1].toLongLong(),
                values[2].toLongLong(),
                {values[3].toLongLong(), values[4].toLongLong()}};
    }
  ASSERT_GT(theirs.compound, 0) << runs[0].output.toStdString();
  EXPECT_EQ(reader.layer(kCatchUpLayer).entityAt({117.305, 39.305}), theirs.added);
  expectCaughtUp(reader, theirs);
  EXPECT_TRUE(reader.refresh().ok());
  EXPECT_TRUE(reader.isReadOnly());
}

TEST(CatchUpChild, CommitsAsAnotherClerk) {
  const QString join = childValue(kReaderChildVariable);
  if (join.isEmpty()) GTEST_SKIP() << "run by CatchUpTest only";
  const QStringList parts = join.split(u'|');
  MapLibrary library;
  std::unique_ptr<db::Connection> server;
  db::Connection registerFile;
  const MapOutcome opened = test::StoreLibrary::openJoined(parts.mid(0, 5).join(u'|'), library, server, registerFile);
  ASSERT_EQ(opened, MapError::None) << opened.message.toStdString();
  const TheirWork work = commitAsAnotherClerk(library, parts.value(5).toLongLong(), parts.value(6).toLongLong(),
                                              parts.value(7).toLongLong());
  std::cout << "THEIRS " << work.added << ' ' << work.redrawn << ' ' << work.compound << ' ' << work.members[0] << ' '
            << work.members[1] << " 0" << std::endl;
}

// A clerk whose count lies below the changes the store still lists (the others committed more than
// it keeps meanwhile) reads the entity index whole, and is right again.
TEST_P(CatchUpTest, AClerkBehindTheKeptChangesReadsTheIndexWhole) {
  MapLibrary other;
  std::unique_ptr<db::Connection> otherConnection;
  ASSERT_EQ(store->openAnother(other, otherConnection), MapError::None);
  LibraryAccess::state(other)->keptStamps = 3;  // the other clerk's commits prune the lists soon
  const TheirWork theirs = commitAsAnotherClerk(other, doomed, renamed, replaced);
  QSet<qint64> more;
  for (int i = 0; i < 4; ++i) more.insert(test::addSquare(other.layer(kCatchUpLayer), 118.0 + i, 40.0, 0.01));
  LibraryState* state = LibraryAccess::state(library());
  const db::ReadResult<ChangeCounter::Head> head = ChangeCounter::head(*state);
  ASSERT_TRUE(head);
  EXPECT_FALSE(head->lists(state->tracking.seenCount()));
  EXPECT_TRUE(library().refresh().ok());
  expectCaughtUp(library(), theirs, more);
  EXPECT_EQ(entitiesOf(library()), entitiesOf(other));
}

INSTANTIATE_TEST_SUITE_P(Stores, CatchUpTest, test::everyStore(), test::storeName);

/// Runs statements on a library file through a connection of its own.
void onFile(const QString& path, const QList<QByteArray>& statements) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
  for (const QByteArray& sql : statements)
    EXPECT_EQ(sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK) << sql.constData();
  sqlite3_close(db);
}

// A library file made before the list of changes (no list, no counter) opens as before; the first
// write of a program gives it both, and the programs on the file catch up from then on.
TEST(FileCatchUp, AFileMadeBeforeTheListOpensAndCatchesUp) {
  test::TempLibrary temp;
  const qint64 first = test::addSquare(temp.library.layer(kCatchUpLayer), 117.0, 39.0, 0.01);
  temp.library.close();
  onFile(temp.path(), {"DROP TABLE mapengine_changes", "DELETE FROM mapengine_library WHERE key = 'change_count'"});
  ASSERT_EQ(temp.library.open(temp.path()), MapError::None);
  MapLibrary other;
  ASSERT_EQ(other.open(temp.path()), MapError::None);
  EXPECT_EQ(entitiesOf(temp.library), QSet<qint64>{first});
  const qint64 second = test::addSquare(other.layer(kCatchUpLayer), 117.1, 39.0, 0.01);
  ASSERT_GT(second, 0);
  EXPECT_TRUE(temp.library.refresh().changed);
  EXPECT_EQ(entitiesOf(temp.library), (QSet<qint64>{first, second}));
  LibraryState* state = LibraryAccess::state(temp.library);
  const db::ReadResult<ChangeCounter::Head> head = ChangeCounter::head(*state);
  ASSERT_TRUE(head);
  EXPECT_TRUE(head->listed);
  EXPECT_EQ(head->counter, 1);
  EXPECT_EQ(state->tracking.seenCount(), 1);
  ASSERT_EQ(other.deleteEntity(first), MapError::None);
  const qint64 third = test::addSquare(other.layer(kCatchUpLayer), 117.2, 39.0, 0.01);
  EXPECT_TRUE(head->lists(state->tracking.seenCount()));
  EXPECT_TRUE(temp.library.refresh().changed);
  EXPECT_EQ(entitiesOf(temp.library), (QSet<qint64>{second, third}));
  // GDAL still reads the file as a GeoPackage, its layers as before.
  const QString summary = test::ogrinfoSummary(temp.path());
  if (!summary.isEmpty()) {
    EXPECT_TRUE(summary.contains(kCatchUpLayer)) << summary.toStdString();
  }
}

// A write the library file committed without its counter (a program that keeps no list) is read whole.
TEST(FileCatchUp, AWriteThatKeepsNoListIsReadWhole) {
  test::TempLibrary temp;
  const qint64 first = test::addSquare(temp.library.layer(kCatchUpLayer), 117.0, 39.0, 0.01);
  const qint64 second = test::addSquare(temp.library.layer(kCatchUpLayer), 117.1, 39.0, 0.01);
  onFile(temp.path(), {"DELETE FROM mapengine_entities WHERE id = " + QByteArray::number(first)});
  EXPECT_TRUE(temp.library.refresh().changed);
  EXPECT_EQ(entitiesOf(temp.library), QSet<qint64>{second});
}

}  // namespace
}  // namespace mapengine
