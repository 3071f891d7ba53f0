#pragma once
// A registration database for the tests of the case logic, on SQLite (a copy of the staged template
// in a fresh program folder) or on the PostgreSQL test server (the tables made in a schema of their
// own, dropped afterwards, so that tests on the shared server never meet), with a few helpers to add
// registered rights, pending applications and rows of other case tables. The program folder also
// holds the staged ABIT.SYS.
//
// On TestEngine::Office the register is an office's on the test server (support/OfficeServer.h): a
// database of its own made by the staged office script, dropped afterwards, with its map library in
// the schema maplib, the office's authority (testworld::kOfficeCode) in 参数表, an ODBC data source
// named as the database, and the program folder's rud.ini naming both as the README's office section
// writes it. Every connection logs in as a clerk's role of the clerks' group, never as the owner:
// conn() as clerk 0, another process as the clerk it is (addClerks makes their roles first).

#include "support/TempProgramFolder.h"
#include "support/TestDatabases.h"

#include "common/core/db/Connection.h"

#include <gtest/gtest.h>
#include <QVariantMap>
#include <memory>

class NewRegDatabase {
 public:
  /// officeVariables: further psql variables of the office's script ("lock_timeout=1s", ...).
  explicit NewRegDatabase(TestEngine engine, const QStringList& officeVariables = {});
  ~NewRegDatabase();

  /// Non-empty when the engine is not available here (the test should skip).
  QString skipReason() const { return mSkipReason; }
  db::Connection& conn() { return *mDb.connection; }
  TempProgramFolder& folder() { return mFolder; }

  /// The engine, and on PostgreSQL the tests' own schema (another process joins it by name); on
  /// Office the data source (also the database's name).
  TestEngine engine() const { return mEngine; }
  QString schema() const { return mSchema; }
  /// Office: makes the login roles of clerks 1..count (those missing); nothing on the other engines.
  void addClerks(int count);
  /// A second connection to the same database (another clerk).
  std::unique_ptr<db::Connection> openSecond();
  /// What another process needs to open this database (openRegisterOf): "engine|folder|schema".
  QString joinText() const;

  /// Inserts a row: columns by name.
  void insert(const QString& table, const QVariantMap& values);
  /// A row of 采矿申请登记 (or 项目档案) with its serial, licence number (none when empty), 项目类型 and
  /// mine name.
  void addRight(const QString& table, qint32 serial, const QString& licence, int type, const QString& mineName);
  int count(const QString& table, const QString& condition = {}, const QVariantList& params = {});

 private:
  TempProgramFolder mFolder;
  QTemporaryDir mDir;
  TestDatabase mDb;
  TestEngine mEngine;
  QString mSchema;  // PostgreSQL: the tests' own schema; Office: the data source and database
  QString mSkipReason;
  int mClerks = -1;  // Office: the clerks whose roles are made (0: the test's own)

  void makeOffice(const QStringList& variables);
};

/// Office: the login role of a clerk of the office of the data source, and its password.
QString officeClerkRole(const QString& dsn, int clerk);
QString officeClerkPassword(const QString& role);

/// Opens the register of a NewRegDatabase from another process: the register file of its program
/// folder, or its schema on the test server, or the office's data source as the clerk (engine:
/// engineName()).
db::DbResult openRegisterOf(const QString& engine, const QString& folder, const QString& schema, db::Connection& conn,
                            int clerk = 0);

/// The engines a database test runs on.
inline auto bothEngines() {
  return ::testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL);
}
/// The same and the office on the server (register and map library there, clerks' logins).
inline auto officeEngines() {
  return ::testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL, TestEngine::Office);
}
/// The engines of a test on the register and its map library: a database file with a library file
/// beside it, and the office on the server, register and library opened by a clerk's login.
inline auto libraryEngines() {
  return ::testing::Values(TestEngine::SQLite, TestEngine::Office);
}
inline std::string engineParamName(const ::testing::TestParamInfo<TestEngine>& info) {
  return engineName(info.param).toStdString();
}
