/*
 * Gives a test a program folder with the staged 采矿权.SYS, and counts rows through a connection of
 * its own, where -1 tells an unopened file from an empty table.
 */
#include "tests/veltrane/exchange/ExchangeFixture.h"
#include "support/Reads.h"

void ExchangeTest::SetUp() {
  RegisterTest::SetUp();
  // A skip in the base ends only the base's SetUp, so it is asked about here.
  if (IsSkipped()) return;
  ASSERT_TRUE(program.copyStaged(QStringLiteral("采矿权.SYS")));
}

int ExchangeTest::countIn(const QString& file, const QString& table, const QString& condition) {
  db::Connection connection;
  if (!connection.openFile(file)) return -1;
  QString sql = QStringLiteral("select count(*) from ") + table;
  if (!condition.isEmpty()) sql += QStringLiteral(" where ") + condition;
  return readValue(connection.scalar(sql)).toInt();
}
