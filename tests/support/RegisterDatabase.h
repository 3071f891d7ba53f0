#pragma once
// A registration database for the tests of the case logic, on SQLite (a copy of the staged template
// in a fresh program folder) or on the PostgreSQL test server (the tables made in a schema of their
// own, dropped afterwards, so that tests on the shared server never meet), with a few helpers to add
// registered rights, pending applications and rows of other case tables. The program folder also
// holds the staged ABIT.SYS.

#include "support/TempProgramFolder.h"
#include "support/TestDatabases.h"

#include "common/core/db/Connection.h"

#include <gtest/gtest.h>
#include <QVariantMap>
#include <memory>

class NewRegDatabase {
 public:
  explicit NewRegDatabase(TestEngine engine);
  ~NewRegDatabase();

  /// Non-empty when the engine is not available here (the test should skip).
  QString skipReason() const { return mSkipReason; }
  db::Connection& conn() { return *mDb.connection; }
  TempProgramFolder& folder() { return mFolder; }

  /// The engine, and on PostgreSQL the tests' own schema (another process joins it by name).
  TestEngine engine() const { return mEngine; }
  QString schema() const { return mSchema; }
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
  QString mSchema;  // PostgreSQL: the tests' own schema
  QString mSkipReason;
};

/// Opens the register of a NewRegDatabase from another process: the register file of its program
/// folder, or its schema on the test server (engine: engineName()).
db::DbResult openRegisterOf(const QString& engine, const QString& folder, const QString& schema, db::Connection& conn);

/// The engines a database test runs on.
inline auto bothEngines() {
  return ::testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL);
}
inline std::string engineParamName(const ::testing::TestParamInfo<TestEngine>& info) {
  return engineName(info.param).toStdString();
}
