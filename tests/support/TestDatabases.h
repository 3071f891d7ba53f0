#pragma once
// The databases the data-layer tests run on: a fresh SQLite file, and the PostgreSQL data source
// that the test script starts (MRR_TEST_DSN, MRR_TEST_DSN_USER, MRR_TEST_DSN_PASSWORD). Tests on the
// server skip when those are not set. Office is an office register on that server with its map library
// beside it, reached by clerks' logins (support/RegisterDatabase.h).

#include "common/core/db/Connection.h"

#include <QString>
#include <QTemporaryDir>
#include <memory>

enum class TestEngine { SQLite, PostgreSQL, Office };

QString engineName(TestEngine engine);

struct TestDatabase {
  std::unique_ptr<db::Connection> connection;
  QString skipReason;  // non-empty when the engine is not available here
};

/// Opens a database of the engine: a new SQLite file in dir (made from nothing, no tables), or the
/// test data source.
TestDatabase openTestDatabase(TestEngine engine, const QTemporaryDir& dir);

/// Another connection to the database openTestDatabase opened for the engine in dir (another clerk);
/// an unopened connection when that fails (the test's expectation then fails).
std::unique_ptr<db::Connection> openSecondConnection(TestEngine engine, const QTemporaryDir& dir);

/// A table name unique to this process and call, so tests on the shared server never collide.
QString uniqueTableName(const QString& stem);

/// Runs a statement that changes the test database's own row of the server's catalogue (a grant or
/// revoke on the database, or `drop owned by` a role holding such rights). Tests running beside each
/// other change that one row, and the server then refuses one of them ("tuple concurrently updated"):
/// the statement is tried again while that is the reason.
db::DbResult changeDatabaseRights(db::Connection& admin, const QString& sql);

/// A login role with a schema of its own on the test server, so that a test's register tables stay
/// private; dropped again by drop() or at the end.
class PrivateServerSchema {
 public:
  ~PrivateServerSchema() { drop(); }
  /// Makes the role rolePrefix_<pid> (replacing one left over) and opens conn as it; skips the test
  /// when no test server is set. Fails the test (conn left empty) when the server refuses.
  void open(const QString& rolePrefix, std::unique_ptr<db::Connection>& conn);
  /// Drops the schema and the role; the test's connection as the role must be closed first.
  void drop();

 private:
  db::Connection mAdmin;
  QString mRole;
};
