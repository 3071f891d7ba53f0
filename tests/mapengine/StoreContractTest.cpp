// What every store of the map library must do, asked through the store interface itself, on each
// store: the write lock keeps a second clerk out until the first commits, every write raises the
// counter and lists what it changed, a rolled-back write leaves counter and list as they were, and a
// deletion is seen by another clerk's connection.
#include "tests/mapengine/StoreFixture.h"

#include "mapengine/LibraryAccess.h"
#include "mapengine/LibraryStore.h"
#include "mapengine/WriteScope.h"

#include <sqlite3.h>

namespace mapengine {
namespace {

using test::StoreTest;

class StoreContractTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    if (IsSkipped()) return;
    ASSERT_EQ(store->openAnother(other, otherConnection), MapError::None);
    mine = LibraryAccess::state(library());
    theirs = LibraryAccess::state(other);
    ASSERT_TRUE(mine && theirs && mine->store && theirs->store);
  }

  /// The other clerk's view of the counter.
  qint64 theirCounter() {
    const db::ReadResult<ChangeCounter::Head> head = theirs->store->head(*theirs);
    EXPECT_TRUE(head.ok()) << head.error().message.toStdString();
    return head.ok() ? head->counter : -1;
  }

  /// Whether the other clerk's store saw the counter move; nullopt when it could not be read.
  std::optional<bool> theySawMove() {
    const db::ReadResult<bool> moved = theirs->store->moved(*theirs);
    EXPECT_TRUE(moved.ok()) << moved.error().message.toStdString();
    return moved.ok() ? std::optional<bool>(*moved) : std::nullopt;
  }

  /// The entities the other clerk's store lists as changed since count: OID -> still there.
  std::map<qint64, bool> theyListSince(qint64 count) {
    std::map<qint64, bool> listed;
    const auto changed = theirs->store->since(*theirs, count);
    EXPECT_TRUE(changed.ok()) << changed.error().message.toStdString();
    for (const ChangeCounter::Changed& c : changed.value()) listed[c.oid] = c.row.has_value();
    return listed;
  }

  MapLibrary other;
  std::unique_ptr<db::Connection> otherConnection;
  LibraryState* mine = nullptr;
  LibraryState* theirs = nullptr;
};

// While one clerk's write holds the lock the other is told busy (after a short wait), and takes the
// lock once the write has committed.
TEST_P(StoreContractTest, TheWriteLockKeepsASecondWriterOutUntilTheFirstCommits) {
  theirs->busyTimeoutMs = 200;
  if (auto* db = static_cast<sqlite3*>(theirs->dataset()->GetInternalHandle("SQLITE_HANDLE")))
    sqlite3_busy_timeout(db, 200);
  auto tryLock = [&] {
    EXPECT_EQ(theirs->store->beginWrite(*theirs, false), std::nullopt);
    const WriteLock lock = theirs->store->lockForWrite(*theirs);
    theirs->store->endWrite(*theirs, false);
    return lock;
  };
  {
    WriteScope scope(*mine);
    ASSERT_TRUE(scope.started()) << scope.failure().toStdString();
    const WriteLock held = tryLock();
    EXPECT_FALSE(held.taken);
    EXPECT_TRUE(held.busy) << held.failure.toStdString();
    // The server's wait bound and lock are one statement; its timeout reads as the program's busy.
    if (GetParam() == test::Store::Server) {
      EXPECT_TRUE(held.failure.startsWith(QStringLiteral("图库正被其他办事员的办理占用")))
          << held.failure.toStdString();
    }
    const MapOutcome committed = scope.commit();
    EXPECT_EQ(committed, MapError::None) << committed.message.toStdString();
  }
  const WriteLock free = tryLock();
  EXPECT_TRUE(free.taken) << free.failure.toStdString();
  EXPECT_FALSE(free.busy);
}

// Every committed write raises the counter once and lists what it added; another clerk sees both.
TEST_P(StoreContractTest, ACommittedWriteRaisesTheCounterAndListsItsFigures) {
  const qint64 before = theirCounter();
  EXPECT_EQ(theySawMove(), std::optional<bool>(false));
  const AddResult result = library().layer(test::kRightsLayer).addFigure(test::squareArea(117.0, 39.0, 0.01));
  ASSERT_TRUE(result.ok()) << result.error.message.toStdString();
  const qint64 added = result.first();
  EXPECT_EQ(theirCounter(), before + 1);
  EXPECT_EQ(theySawMove(), std::optional<bool>(true));
  EXPECT_EQ(theyListSince(before), (std::map<qint64, bool>{{added, true}}));
  EXPECT_TRUE(theyListSince(before + 1).empty());
}

// A write rolled back leaves the counter where it was and lists nothing, for this clerk and the other.
TEST_P(StoreContractTest, ARolledBackWriteLeavesCounterAndListAsTheyWere) {
  const qint64 before = theirCounter();
  {
    WriteScope scope(*mine);
    ASSERT_TRUE(scope.started()) << scope.failure().toStdString();
    ASSERT_GT(test::addSquare(library().layer(test::kRightsLayer), 117.0, 39.0, 0.01), 0);
  }  // ends without commit
  EXPECT_EQ(theirCounter(), before);
  EXPECT_TRUE(theyListSince(before).empty());
  const db::ReadResult<ChangeCounter::Head> own = mine->store->head(*mine);
  ASSERT_TRUE(own.ok());
  EXPECT_EQ(own->counter, before);
}

// A deletion committed by one clerk is listed, as gone, to another clerk's connection.
TEST_P(StoreContractTest, ADeletionIsSeenByAnotherConnection) {
  const qint64 oid = test::addSquare(library().layer(test::kRightsLayer), 117.0, 39.0, 0.01);
  ASSERT_GT(oid, 0);
  const qint64 before = theirCounter();
  const MapOutcome deleted = library().deleteEntity(oid);
  ASSERT_EQ(deleted, MapError::None) << deleted.message.toStdString();
  EXPECT_EQ(theirCounter(), before + 1);
  EXPECT_EQ(theyListSince(before), (std::map<qint64, bool>{{oid, false}}));
  EXPECT_TRUE(other.refresh().ok());
  EXPECT_FALSE(other.layer(test::kRightsLayer).entitiesOfType(EntityType::None).contains(oid));
}

INSTANTIATE_TEST_SUITE_P(Stores, StoreContractTest, test::everyStore(), test::storeName);

}  // namespace
}  // namespace mapengine
