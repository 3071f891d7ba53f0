// Clerks (eight by default), each a process of its own, save new applications and give each the licence number
// the dialog proposes, all at once and under one authority and year: no save and no allocation fails
// because another clerk took a number at the same moment, no number is given twice, and the serials
// run on from 0001 without a gap, as the proposal counts them. On SQLite and on the PostgreSQL test
// server. The run lasts a few seconds with eight clerks; MRR_CLERKS_SECONDS and MRR_CLERKS set other
// figures.
#include "support/ChildTests.h"
#include "support/Reads.h"
#include "support/RegisterDatabase.h"
#include "support/RegisterTest.h"

#include "common/core/db/SchemaNames.h"
#include "common/core/helpers/SerialNumbers.h"
#include "tests/support/TestConstants.h"
#include "veltrane/registration/licence/LicenceAllocation.h"
#include "veltrane/registration/licence/LicenceWriter.h"

#include <QDeadlineTimer>
#include <iostream>

namespace {

constexpr int kDefaultClerks = 8;
const char* const kChildVariable = "MRR_LICENCE_CHILD";
const QString kResultTag = QStringLiteral("licence-result");

int clerkCount() {
  const int clerks = qEnvironmentVariableIntValue("MRR_CLERKS");
  return clerks > 0 ? clerks : kDefaultClerks;
}

int runSeconds() {
  const int seconds = qEnvironmentVariableIntValue("MRR_CLERKS_SECONDS");
  return seconds > 0 ? seconds : 3;
}

class LicenceContentionTest : public testworld::RegisterDataTest {};

TEST_P(LicenceContentionTest, ClerksAllocatingAtOnceNeverFailNorShareANumber) {
  QStringList values;
  for (int clerk = 1; clerk <= clerkCount(); ++clerk)
    values << QStringList{QString::number(clerk), data.joinText(), QString::number(runSeconds())}.join(u'|');
  const std::vector<ChildRun> runs = runChildTests(QStringLiteral("LicenceContentionChild.SaveAndAllocate"),
                                                   kChildVariable, values, (runSeconds() + 300) * 1000);
  int figures[4] = {};  // saves, failed saves, allocations, failed allocations
  for (const ChildRun& run : runs) {
    EXPECT_TRUE(run.finished && run.exitCode == 0) << run.output.toStdString();
    for (const QString& line : QString::fromUtf8(run.output).split(u'\n')) {
      const QStringList parts = line.trimmed().split(u'\t');
      if (parts.value(0) != kResultTag || parts.size() != 5) continue;
      for (int i = 0; i < 4; ++i) figures[i] += parts[i + 1].toInt();
    }
  }
  std::cout << "[ figures  ] " << engineName(GetParam()).toStdString() << " saves: " << figures[1] << " failed of "
            << figures[0] << "; allocations: " << figures[3] << " failed of " << figures[2] << " in " << runSeconds()
            << " s\n";
  EXPECT_EQ(figures[1], 0);
  EXPECT_EQ(figures[3], 0);
  EXPECT_GT(figures[2], 0);

  const int allocated = figures[2] - figures[3];
  EXPECT_EQ(data.count(schema::kRegisterTable), figures[0] - figures[1]);
  EXPECT_EQ(data.count(schema::kRegisterTable, QStringLiteral("许可证号 is not null")), allocated);
  // Every number once, and the serials 0001 up to the count.
  QStringList numbers;
  for (const db::Record& row :
       readRows(data.conn().query(QStringLiteral("select 许可证号 from ") + schema::kRegisterTable +
                                  QStringLiteral(" where 许可证号 is not null order by 许可证号"))))
    numbers << row.text(QStringLiteral("许可证号"));
  QStringList expected;
  for (int serial = 1; serial <= allocated; ++serial)
    expected << testworld::kOfficeCode + testworld::kYear + u'1' +
                    QStringLiteral("%1").arg(serial, 4, 10, QLatin1Char('0'));
  EXPECT_EQ(numbers, expected);
}

INSTANTIATE_TEST_SUITE_P(Engines, LicenceContentionTest, bothEngines(), engineParamName);

// One clerk of the test above: saves an application, then stores the proposed number for it, until
// its time is up. Skipped unless started by that test.
TEST(LicenceContentionChild, SaveAndAllocate) {
  const QStringList args = childValue(kChildVariable).split(u'|');
  if (args.size() < 5) GTEST_SKIP() << "run by LicenceContentionTest only";
  db::Connection conn;
  const db::DbResult opened = openRegisterOf(args[1], args[2], args[3], conn);
  ASSERT_TRUE(opened.ok) << opened.message.toStdString();
  int figures[4] = {};
  const QDeadlineTimer deadline(args[4].toInt() * 1000);
  for (int count = 1; !deadline.hasExpired(); ++count) {
    ++figures[0];
    const db::SerialResult saved =
        db::insertRowWithNewSerial(conn, schema::kRegisterTable, {"项目类型", "矿山名称"},
                                   {10, QStringLiteral("%1号台%2号矿").arg(args[0]).arg(count)});
    if (!saved.ok) {
      ++figures[1];
      std::cout << "save failed: " << saved.error.message.toStdString() << '\n';
      continue;
    }
    ++figures[2];
    const registration::licenceno::SerialProposal proposal =
        registration::licenceno::nextSerial(conn, testworld::kOfficeCode, testworld::kYear);
    const registration::LicenceWriteOutcome written = registration::allocateLicenceNumber(
        conn, saved.serial, testworld::kOfficeCode + testworld::kYear + u'1' + proposal.serial);
    if (!written.ok()) {
      ++figures[3];
      std::cout << "allocation failed: " << written.message().text.toStdString() << '\n';
    }
  }
  std::cout << kResultTag.toStdString() << '\t' << figures[0] << '\t' << figures[1] << '\t' << figures[2] << '\t'
            << figures[3] << '\n';
}

}  // namespace
