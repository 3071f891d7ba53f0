#include "tests/support/TestDatabases.h"

#include <gtest/gtest.h>
#include <QAtomicInt>
#include <QCoreApplication>

QString engineName(TestEngine engine) {
  return engine == TestEngine::SQLite ? "SQLite" : "PostgreSQL";
}

TestDatabase openTestDatabase(TestEngine engine, const QTemporaryDir& dir) {
  TestDatabase out;
  out.connection = std::make_unique<db::Connection>();
  if (engine == TestEngine::SQLite) {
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
  return QStringLiteral("%1_%2_%3")
      .arg(stem)
      .arg(QCoreApplication::applicationPid())
      .arg(counter.fetchAndAddRelaxed(1));
}
