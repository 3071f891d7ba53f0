// Clerks of one office log in at one instant, each a program of its own with its own copy folder (a
// machine of its own), each by the program's login as a role of the clerks' group: the compound maps'
// layer lists on the server are the very rows they were, the layer of pending applications shows
// each pending application once, and a login that finds the library as it needs it writes nothing
// (the change counter stays) and takes no write lock (the calls of the library's lock function, as
// the server counted them; the longest wait, as the server saw it, is printed). The office script's
// upgrade mends a list that grew as the programs before left it. Skipped without the test server.
#include "support/ChildTests.h"
#include "support/OfficeServer.h"
#include "support/RegisterDatabase.h"
#include "tests/veltrane/shell/ChildStores.h"

#include "common/core/db/OfficeScript.h"
#include "common/core/db/SqlQuote.h"
#include "mapengine/MapLibrary.h"

#include <gtest/gtest.h>
#include <QDateTime>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <iostream>
#include <thread>

namespace {

const char* const kLoginChildVariable = "MRR_OFFICE_LOGIN_CHILD";
constexpr int kClerks = 16;
const QString kPendingLayer = QStringLiteral("采矿申请受理");

// Coordinates of a pending application: one block of four corners (decimal degrees) at x.
QString blockAt(double x) {
  return QStringLiteral("1,4,1,%1,39.5430,2,%2,39.5430,3,%2,39.5330,4,%1,39.5330,850,600,1号矿体,1,")
      .arg(x, 0, 'f', 4)
      .arg(x + 0.01, 0, 'f', 4);
}

// The longest wait for the library's write lock (an advisory lock of the server) seen while it runs,
// looked at every few milliseconds through a connection of the superuser's own.
class LockWaitWatch {
 public:
  LockWaitWatch() {
    mThread = std::thread([this] {
      db::Connection server;
      if (!server.openOdbc(qEnvironmentVariable("MRR_TEST_DSN"), qEnvironmentVariable("MRR_TEST_DSN_USER"),
                           qEnvironmentVariable("MRR_TEST_DSN_PASSWORD")))
        return;
      while (!mStop) {
        const db::ScalarResult waiting = server.scalar(
            QStringLiteral("select coalesce(max(extract(epoch from clock_timestamp() - query_start)) * 1000, 0) from "
                           "pg_stat_activity where wait_event_type = 'Lock' and wait_event = 'advisory'"));
        if (waiting.ok()) mLongestMs = std::max(mLongestMs.load(), waiting.value().toDouble());
        QThread::msleep(5);
      }
    });
  }
  ~LockWaitWatch() { stop(); }
  double stop() {
    mStop = true;
    if (mThread.joinable()) mThread.join();
    return mLongestMs;
  }

 private:
  std::atomic<bool> mStop{false};
  std::atomic<double> mLongestMs{0};
  std::thread mThread;
};

class OfficeLogins : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!server.available()) GTEST_SKIP() << "MRR_TEST_PORT not set (no test server)";
    if (!data.skipReason().isEmpty()) GTEST_SKIP() << data.skipReason().toStdString();
    data.addClerks(kClerks);
    for (int i = 0; i < 3; ++i)
      data.insert(QStringLiteral("采矿申请登记"), {{QStringLiteral("申请序号"), 8001 + i},
                                                   {QStringLiteral("项目类型"), 10},
                                                   {QStringLiteral("矿区面积"), 3.0 - i},
                                                   {QStringLiteral("区域坐标"), blockAt(117.30 + 0.05 * i)}});
  }
  /// The rows of the compound maps' layer lists as the server holds them, one text each.
  QStringList layerListRows() {
    return server
        .sql(data.schema(), QStringLiteral("select id, map_id, \"position\", layer_name, config from "
                                           "maplib.mapengine_map_layers order by map_id, \"position\", id"))
        .second.split(u'\n', Qt::SkipEmptyParts);
  }
  /// The server counts the calls of the library's lock function from the sessions begun after this.
  void countLockTakes() {
    ASSERT_TRUE(
        server
            .sql(data.schema(),
                 QStringLiteral("alter database %1 set track_functions = 'pl'").arg(db::quoteName(data.schema())))
            .first);
  }
  /// The calls of the lock function the server counted so far (each child flushed its counts).
  qint64 lockTakes() {
    return server
        .sql(data.schema(), QStringLiteral("select pg_stat_clear_snapshot(); select coalesce(sum(calls), 0) from "
                                           "pg_stat_user_functions where schemaname = 'maplib' and funcname = "
                                           "'mapengine_lock_write'"))
        .second.trimmed()
        .section(u'\n', -1)
        .toLongLong();
  }
  /// Clerks 1..clerks log in at one instant, each a process with a copy folder of its own.
  void logIn(int clerks) {
    const qint64 start = QDateTime::currentMSecsSinceEpoch() + 3000;
    QStringList values;
    for (int clerk = 1; clerk <= clerks; ++clerk)
      values << QStringList{data.joinText(), QString::number(clerk), QString::number(start),
                            copies.filePath(QString::number(clerk))}
                    .join(u'\n');
    const std::vector<ChildRun> runs =
        runChildTests(QStringLiteral("OfficeLoginChild.LogsIn"), kLoginChildVariable, values, 300000);
    for (const ChildRun& run : runs) EXPECT_TRUE(run.finished && run.exitCode == 0) << run.output.toStdString();
  }

  OfficeServer server;
  NewRegDatabase data{TestEngine::Office};
  QTemporaryDir copies;
};

TEST_F(OfficeLogins, SixteenAtOneInstantLeaveTheLayerListsAsTheyWere) {
  countLockTakes();
  logIn(1);  // the first login of the office draws the pending applications
  const qint64 firstLoginTakes = lockTakes();
  EXPECT_GT(firstLoginTakes, 0);  // the count sees a login that writes
  const QStringList rows = layerListRows();
  ASSERT_FALSE(rows.isEmpty());

  // A list grown as the programs before left it (every row of the map once more), mended by the upgrade.
  ASSERT_TRUE(server
                  .sql(data.schema(), QStringLiteral("insert into maplib.mapengine_map_layers (id, map_id, "
                                                     "\"position\", layer_name, config) select id + 100000, map_id, "
                                                     "\"position\", layer_name, config from "
                                                     "maplib.mapengine_map_layers"))
                  .first);
  ASSERT_EQ(layerListRows().size(), 2 * rows.size());
  const auto upgraded = server.upgradeOffice(data.schema());
  ASSERT_TRUE(upgraded.first) << upgraded.second.toStdString();
  QStringList mended;
  for (const QString& row : rows)
    mended << QString::number(row.section(u'|', 0, 0).toLongLong() + 100000) + u'|' + row.section(u'|', 1);
  EXPECT_EQ(layerListRows().join(u'\n').toStdString(), mended.join(u'\n').toStdString());

  const auto counter = [&] {
    return server
        .sql(data.schema(), QStringLiteral("select value from maplib.mapengine_library where key = "
                                           "'change_count'"))
        .second.trimmed();
  };
  const QString counterBefore = counter();
  const qint64 takesBefore = lockTakes();
  LockWaitWatch watch;
  logIn(kClerks);
  const double longestWaitMs = watch.stop();
  const qint64 loginTakes = lockTakes() - takesBefore;
  EXPECT_EQ(layerListRows().join(u'\n').toStdString(), mended.join(u'\n').toStdString());
  EXPECT_EQ(counter(), counterBefore);
  EXPECT_EQ(loginTakes, 0);
  const QString pending = server
                              .sql(data.schema(), QStringLiteral("select count(*), count(distinct 申请序号) from "
                                                                 "maplib.") +
                                                      kPendingLayer)
                              .second.trimmed();
  EXPECT_EQ(pending, QStringLiteral("3|3"));
  std::cout << kClerks << " logins at one instant: layer-list rows " << mended.size() << " before, "
            << layerListRows().size() << " after; the longest wait for the library's write lock " << longestWaitMs
            << " ms; the library's change counter " << counterBefore.toStdString() << " before, "
            << counter().toStdString() << " after; write-lock takes " << firstLoginTakes << " by the first login, "
            << loginTakes << " by the " << kClerks << "\n";
}

// One clerk's machine of the test above: its own copy folder, the login at the given instant.
TEST(OfficeLoginChild, LogsIn) {
  const QStringList args = childValue(kLoginChildVariable).split(u'\n');
  if (args.size() < 4) GTEST_SKIP() << "run by OfficeLogins only";
  mapengine::MapLibrary::setServerCacheFolder(args[3]);
  const qint64 wait = args[2].toLongLong() - QDateTime::currentMSecsSinceEpoch();
  if (wait > 0) QThread::msleep(static_cast<unsigned long>(wait));
  ChildStores stores;
  ASSERT_TRUE(stores.openJoined(args[0], args[1].toInt())) << stores.failure().toStdString();
  // The session's counts of calls go to the server's statistics before the next statement runs.
  for (db::Connection* connection : {&stores.conn(), &stores.mapDb()}) {
    ASSERT_TRUE(connection->scalar(QStringLiteral("select pg_stat_force_next_flush()")).ok());
    ASSERT_TRUE(connection->scalar(QStringLiteral("select 1")).ok());
  }
}

}  // namespace
