// An export while the register's server is down: the loss is told once in Chinese (not once per
// table), the export writes nothing and the previous export file stays as it was; once the server is
// back, the same export in the same session goes through. It stops the shared test server, so ctest
// runs it alone (suites named *ServerRestart*).
#include "tests/veltrane/exchange/ExchangeFixture.h"

#include "common/core/db/SchemaNames.h"
#include "support/GisFiles.h"
#include "support/TestServer.h"
#include "veltrane/exchange/ExportRun.h"

#include <QDir>

using namespace exchange;

namespace {

class ExportServerRestartTest : public ExchangeTest {
 protected:
  void SetUp() override {
    if (const QString reason = serverRestartSkipReason(); !reason.isEmpty()) GTEST_SKIP() << reason.toStdString();
    ExchangeTest::SetUp();
    if (IsSkipped()) return;
    data.addRight(schema::kRegisterTable, 1, "1100000510001", 1010, "甲矿");
    target = out.filePath(QStringLiteral("exp.mdb"));
  }
  bool exportWhole() {
    ExportInput whole;
    whole.choice = ExportChoice::Whole;
    return ExportRun(data.conn(), drive, display, nullptr).run(whole, target);
  }
  QString target;
};

TEST_P(ExportServerRestartTest, AnExportWithoutTheServerIsToldOnceAndKeepsThePreviousFile) {
  ASSERT_TRUE(exportWhole());
  const QByteArray previous = test::fileBytes(target);
  data.addRight(schema::kRegisterTable, 2, "1100000510002", 1010, "乙矿");
  {
    ServerOutage outage;
    ASSERT_TRUE(outage.stopped());
    scripted.messages.shown.clear();
    EXPECT_FALSE(exportWhole());
    const QStringList told = scripted.messages.texts();
    EXPECT_EQ(told.filter(QStringLiteral("与数据库服务器的连接已中断")).size(), 1) << told.join(u'\n').toStdString();
    ASSERT_FALSE(told.isEmpty());
    EXPECT_TRUE(told.last().startsWith(QStringLiteral("数据库导出未完成"))) << told.last().toStdString();
    EXPECT_EQ(test::fileBytes(target), previous);
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"exp.mdb"});
    ASSERT_TRUE(outage.start());
  }
  scripted.messages.shown.clear();
  EXPECT_TRUE(exportWhole());
  EXPECT_EQ(scripted.messages.texts().last(), QStringLiteral("数据库导出完成！"));
  EXPECT_EQ(countIn(target, schema::kRegisterTable), 2);
}

INSTANTIATE_TEST_SUITE_P(Server, ExportServerRestartTest, ::testing::Values(TestEngine::PostgreSQL), engineParamName);

}  // namespace
