/*
 * Opens the databases the data-layer tests run on and keeps tests that share one server out of
 * each other's way. SQLite tests work on test.db in the folder they are given, while both other
 * engines open the data source that the environment names. A missing or refused database becomes a
 * skip reason in TestDatabase, so the test itself must look at that text before it uses the
 * connection. Names made for the server carry the process id, which keeps test programs running
 * side by side apart.
 */
#include "tests/support/TestDatabases.h"

#include <gtest/gtest.h>
#include <QAtomicInt>
#include <QCoreApplication>
#include <QThread>

QString engineName(TestEngine engine) {
  switch (engine) {
    case TestEngine::SQLite:
      return QStringLiteral("SQLite");
    case TestEngine::PostgreSQL:
      return QStringLiteral("PostgreSQL");
    case TestEngine::Office:
      break;
  }
  return QStringLiteral("Office");
}

TestDatabase openTestDatabase(TestEngine engine, const QTemporaryDir& dir) {
  TestDatabase out;
  out.connection = std::make_unique<db::Connection>();
  if (engine == TestEngine::SQLite) {
    // The file name has to stay the one openSecondConnection opens, or the two connections would
    // work on different databases.
    const db::DbResult r = out.connection->createFile(dir.filePath("test.db"));
    if (!r) out.skipReason = "cannot create SQLite file: " + r.message;
    return out;
  }
  const QString dsn = qEnvironmentVariable("MRR_TEST_DSN");
  if (dsn.isEmpty()) {
    out.skipReason = "MRR_TEST_DSN not set (no test server)";
    return out;
  }
  const db::DbResult r = out.connection->openOdbc(dsn, qEnvironmentVariable("MRR_TEST_DSN_USER"),
                                                  qEnvironmentVariable("MRR_TEST_DSN_PASSWORD"));
  if (!r) out.skipReason = "cannot open " + dsn + ": " + r.message;
  return out;
}

std::unique_ptr<db::Connection> openSecondConnection(TestEngine engine, const QTemporaryDir& dir) {
  auto other = std::make_unique<db::Connection>();
  const db::DbResult r = engine == TestEngine::SQLite ? other->openFile(dir.filePath("test.db"))
                                                      : other->openOdbc(qEnvironmentVariable("MRR_TEST_DSN"),
                                                                        qEnvironmentVariable("MRR_TEST_DSN_USER"),
                                                                        qEnvironmentVariable("MRR_TEST_DSN_PASSWORD"));
  EXPECT_TRUE(r) << r.message.toStdString();
  return other;
}

QString uniqueTableName(const QString& stem) {
  static QAtomicInt counter;
  // With the stem "t" in process 4711 the first call gives t_4711_0 and the next t_4711_1; one
  // counter serves all stems.
  return QStringLiteral("%1_%2_%3")
      .arg(stem)
      .arg(QCoreApplication::applicationPid())
      .arg(counter.fetchAndAddRelaxed(1));
}

db::DbResult changeDatabaseRights(db::Connection& admin, const QString& sql) {
  db::DbResult result = admin.execute(sql);
  // The first run above counts as try 1, so the statement runs at most 50 times, with 49 pauses of
  // 20 ms between. Any other error ends the loop at once and goes back to the caller.
  for (int tries = 1; !result.ok && result.message.contains(QLatin1String("concurrently updated")) && tries < 50;
       ++tries) {
    QThread::msleep(20);
    result = admin.execute(sql);
  }
  return result;
}

void PrivateServerSchema::open(const QString& rolePrefix, std::unique_ptr<db::Connection>& conn) {
  const QString dsn = qEnvironmentVariable("MRR_TEST_DSN");
  // The skip returns from this method only: conn is untouched then, and the caller has to ask
  // whether the test was skipped before using it.
  if (dsn.isEmpty()) GTEST_SKIP() << "MRR_TEST_DSN not set (no test server)";
  mRole = QStringLiteral("%1_%2").arg(rolePrefix).arg(QCoreApplication::applicationPid());
  ASSERT_TRUE(
      mAdmin.openOdbc(dsn, qEnvironmentVariable("MRR_TEST_DSN_USER"), qEnvironmentVariable("MRR_TEST_DSN_PASSWORD"))
          .ok);
  // Needs mAdmin open, since drop() does nothing otherwise, and has to come before the create,
  // which fails on a role that already exists.
  drop();
  ASSERT_TRUE(mAdmin.execute(QStringLiteral("create role \"%1\" login password 'pw'").arg(mRole)).ok);
  ASSERT_TRUE(mAdmin.execute(QStringLiteral("create schema \"%1\" authorization \"%1\"").arg(mRole)).ok);
  conn = std::make_unique<db::Connection>();
  ASSERT_TRUE(conn->openOdbc(dsn, mRole, QStringLiteral("pw")).ok);
}

void PrivateServerSchema::drop() {
  if (!mAdmin.isOpen()) return;
  // The schema goes first, because PostgreSQL refuses to drop a role that still owns objects.
  mAdmin.execute(QStringLiteral("drop schema if exists \"%1\" cascade").arg(mRole));
  mAdmin.execute(QStringLiteral("drop role if exists \"%1\"").arg(mRole));
}
