// Nobody waits on a person inside a transaction: a transaction counts as held from its begin to its
// end, a message met under it waits in the span around the work until the locks are let go, and a
// question asked under it, like a lock let go on another thread, stops the program.
#include "common/core/db/Connection.h"
#include "common/core/db/HeldLocks.h"
#include "common/core/helpers/Invariant.h"
#include "common/core/ui/MessageService.h"
#include "support/ScriptedMessages.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>
#include <thread>

namespace {

class HeldMessagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(conn.createFile(dir.filePath(QStringLiteral("held.db"))));
  }
  QTemporaryDir dir;
  db::Connection conn;
  ScriptedMessages::Guard scripted;
};

TEST_F(HeldMessagesTest, ATransactionCountsAsHeldOnceFromItsBeginToItsEnd) {
  const auto heldAfter = [&](const std::function<void()>& step) {
    step();
    return db::heldLocks();
  };
  EXPECT_EQ(heldAfter([&] { ASSERT_TRUE(conn.beginTransaction()); }), 1);
  EXPECT_EQ(heldAfter([&] { ASSERT_TRUE(conn.beginTransaction()); }), 1);  // a nested level joins
  EXPECT_EQ(heldAfter([&] { ASSERT_TRUE(conn.commit()); }), 1);
  EXPECT_EQ(heldAfter([&] { ASSERT_TRUE(conn.commit()); }), 0);
  EXPECT_EQ(heldAfter([&] { db::Transaction rolledBack(conn); }), 0);
  EXPECT_EQ(heldAfter([&] { ASSERT_TRUE(conn.beginTransaction()); }), 1);
  EXPECT_EQ(heldAfter([&] { conn.close(); }), 0);  // a closed connection holds nothing
}

TEST_F(HeldMessagesTest, AMessageUnderALockComesAfterTheSpanWithThoseBehindItInOrder) {
  {
    ui::HeldMessages later;
    ui::information(nullptr, QStringLiteral("前"));  // no lock: shown at once
    {
      db::Transaction tx(conn);
      ui::information(nullptr, QStringLiteral("甲"));
      ui::warning(nullptr, QStringLiteral("乙"));
      EXPECT_EQ(later.count(), 2);
    }
    ui::critical(nullptr, QStringLiteral("丙"));  // behind the held ones
    EXPECT_EQ(scripted.messages.texts(), QStringList{QStringLiteral("前")});
  }
  EXPECT_EQ(scripted.messages.texts(), (QStringList{"前", "甲", "乙", "丙"}));
}

TEST_F(HeldMessagesTest, AQuestionAfterTheLockShowsWhatIsHeldFirst) {
  ui::HeldMessages later;
  {
    db::Transaction tx(conn);
    ui::information(nullptr, QStringLiteral("甲"));
  }
  EXPECT_TRUE(ui::askYesNo(nullptr, QStringLiteral("问")));
  EXPECT_EQ(scripted.messages.texts(), (QStringList{"甲", "问"}));
}

TEST_F(HeldMessagesTest, ASpanThatEndsUnderTheLockHandsItsMessagesOut) {
  ui::HeldMessages outer;
  {
    db::Transaction tx(conn);
    {
      ui::HeldMessages inner;
      ui::information(nullptr, QStringLiteral("甲"));
    }
    ui::HeldMessages::tell(nullptr, {QStringLiteral("继续吗？"), {}, ui::MsgIcon::Question, ui::MsgButtons::YesNo});
    EXPECT_EQ(outer.count(), 2);
    EXPECT_TRUE(scripted.messages.shown.isEmpty());
  }
}

// Where the invariants are checked, a broken one ends the program naming its file and line and what
// did not hold (each case in a child process of its own).
TEST_F(HeldMessagesTest, ABrokenInvariantStopsTheProgramWithItsFileAndLine) {
  if (!invariants::checked()) GTEST_SKIP() << "built without the invariants (MRR_ASSERTIONS off)";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        db::Transaction tx(conn);
        ui::askYesNo(nullptr, QStringLiteral("继续吗？"));
      },
      "MessageService\\.cpp:[0-9]+: invariant broken: no question waits for the clerk while its thread holds");
  EXPECT_DEATH(
      {
        db::HeldLock lock;
        lock.take();
        std::thread([&lock] { lock.release(); }).join();
      },
      "HeldLocks\\.cpp:[0-9]+: invariant broken: a lock is let go on the thread that took it");
  EXPECT_DEATH(db::noteLockLetGo(), "HeldLocks\\.cpp:[0-9]+: invariant broken: a thread's count of held locks");
}

}  // namespace
