// Nobody waits on a person inside a transaction: a transaction counts as held from its begin to its
// end, and a message met under it waits in the span around the work until the locks are let go.
#include "common/core/db/Connection.h"
#include "common/core/db/HeldLocks.h"
#include "common/core/ui/MessageService.h"
#include "support/ScriptedMessages.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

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

}  // namespace
