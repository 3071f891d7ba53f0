// The completion of a transfer application marks the row completed only while it is as the screen
// read it: a row another clerk completed meanwhile is left alone and said to be taken, a row that is
// gone is a failure of its own. On SQLite and on the PostgreSQL test server.
#include "support/RegisterTest.h"
#include "tests/support/veltrane/NewRegFixture.h"

#include "common/core/db/SchemaNames.h"
#include "support/Reads.h"
#include "veltrane/registration/cession/CessionCompletion.h"

namespace {

class CessionCompletionTest : public testworld::RegisterDataTest {};

TEST_P(CessionCompletionTest, OnlyTheApplicationAsReadIsCompleted) {
  const struct {
    const char* name;
    std::optional<int> stored;  // the row's 项目类型 when the completion runs (nullopt: no row)
    bool ok;
    bool takenMeanwhile;
    std::optional<int> after;
  } cases[] = {
      {"pending as read", 60, true, false, 1060},
      {"completed by another clerk", 1060, false, true, 1060},
      {"withdrawn", std::nullopt, false, false, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(data.conn().execute(QStringLiteral("delete from ") + schema::kTransferTable));
    if (c.stored) {
      data.insert(schema::kTransferTable, {{QStringLiteral("申请序号"), 7},
                                           {QStringLiteral("项目类型"), *c.stored},
                                           {QStringLiteral("矿山名称"), QStringLiteral("金山金矿")}});
    }
    const registration::cessioncompletion::TransferCompletion done =
        registration::cessioncompletion::completeTransfer(data.conn(), 7, 60);
    EXPECT_EQ(done.ok(), c.ok);
    EXPECT_EQ(done.takenMeanwhile, c.takenMeanwhile);
    if (!c.ok && !c.takenMeanwhile) {
      EXPECT_EQ(done.error.message, QStringLiteral("无法更新数据! "));
    }
    const QVariant after = readValue(data.conn().scalar(QStringLiteral("select 项目类型 from ") +
                                                        schema::kTransferTable + QStringLiteral(" where 申请序号=7")));
    EXPECT_EQ(after.isValid() && !after.isNull() ? std::optional<int>(after.toInt()) : std::nullopt, c.after);
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, CessionCompletionTest, bothEngines(), engineParamName);

}  // namespace
