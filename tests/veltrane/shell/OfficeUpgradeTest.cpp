// The office script's upgrade run gives the register of an office set up by an earlier script the
// columns a newer register has: each table gains those it lacks, its rows stay, a clerk writes the new
// columns, and a second run changes nothing. Skipped without the test server.
#include "support/OfficeServer.h"

#include "common/core/db/SqlQuote.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QScopeGuard>

namespace {

TEST(OfficeUpgradeTest, TheUpgradeRunAddsTheColumnsOfANewerRegister) {
  const OfficeServer server;
  if (!server.available()) GTEST_SKIP() << "MRR_TEST_PORT not set (no test server)";
  const QString pid = QString::number(QCoreApplication::applicationPid());
  const QString database = QStringLiteral("kyq_columns_%1").arg(pid);
  const QString clerk = QStringLiteral("UCLERK_%1").arg(pid);
  server.dropOffice(database, {clerk});
  const auto dropped = qScopeGuard([&] { server.dropOffice(database, {clerk}); });
  const auto made = server.makeOffice(database);
  ASSERT_TRUE(made.first) << made.second.toStdString();
  ASSERT_TRUE(server.addClerk(clerk, QStringLiteral("pw;columns"), database).first);

  // The register of an earlier set-up: two columns of the register and one of the change table
  // missing, a right in the register.
  for (const char* sql : {"alter table 采矿申请登记 drop column 备注, drop column 所在行政区",
                          "alter table 采矿变更登记 drop column 变更类型",
                          "insert into 采矿申请登记 (申请序号, 许可证号) values (1, '1000000510001')"})
    ASSERT_TRUE(server.sql(database, QString::fromUtf8(sql)).first) << sql;
  const QString present = QStringLiteral(
      "select count(*) from information_schema.columns where table_schema = 'public' and (table_name, "
      "column_name) in (('采矿申请登记', '备注'), ('采矿申请登记', '所在行政区'), ('采矿变更登记', '变更类型'))");
  ASSERT_EQ(server.sql(database, present).second.trimmed(), QStringLiteral("0"));

  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run == 0 ? "first run" : "second run");
    const auto upgraded = server.upgradeOffice(database);
    ASSERT_TRUE(upgraded.first) << upgraded.second.toStdString();
    EXPECT_EQ(server.sql(database, present).second.trimmed(), QStringLiteral("3"));
    EXPECT_EQ(server.sql(database, QStringLiteral("select 许可证号 from 采矿申请登记")).second.trimmed(),
              QStringLiteral("1000000510001"));
  }
  const auto written =
      server.sql(database, QStringLiteral("set role %1; update 采矿申请登记 set 备注 = '升级后', 所在行政区 = 110000; "
                                          "update 采矿变更登记 set 变更类型 = '10000'")
                               .arg(db::quoteName(clerk)));
  EXPECT_TRUE(written.first) << written.second.toStdString();
}

}  // namespace
