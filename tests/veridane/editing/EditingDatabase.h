#pragma once
// A registration database for the record editor's write tests: a fresh SQLite file, or a schema of
// the test's own on the PostgreSQL test server (dropped afterwards), with the register's tables; or an
// office register on that server, reached by a clerk's login.

#include "support/Reads.h"
#include "support/RegisterDatabase.h"
#include "support/TestDatabases.h"

#include "common/core/db/Recordset.h"
#include "common/core/db/SchemaSql.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDate>

namespace editingtest {

inline const QString kRegister = QStringLiteral("采矿申请登记");
inline const QString kArchive = QStringLiteral("项目档案");
inline const QString kChange = QStringLiteral("采矿变更登记");
inline const QString kExtension = QStringLiteral("采矿延续登记");
inline const QString kTransfer = QStringLiteral("采矿转让登记");

class EditingDatabaseTest : public ::testing::TestWithParam<TestEngine> {
 protected:
  void SetUp() override {
    if (GetParam() == TestEngine::Office) {
      office = std::make_unique<NewRegDatabase>(TestEngine::Office);
      if (!office->skipReason().isEmpty()) GTEST_SKIP() << office->skipReason().toStdString();
      borrowed = &office->conn();
      return;
    }
    TestDatabase opened = openTestDatabase(GetParam(), dir);
    if (!opened.skipReason.isEmpty()) GTEST_SKIP() << opened.skipReason.toStdString();
    conn = std::move(opened.connection);
    if (GetParam() == TestEngine::PostgreSQL) {
      // The register tables in a schema of this test's own on the shared server.
      schemaName = QStringLiteral("editing_%1").arg(QCoreApplication::applicationPid());
      conn->execute(QStringLiteral("drop schema if exists %1 cascade").arg(schemaName));
      ASSERT_TRUE(conn->execute(QStringLiteral("create schema ") + schemaName).ok);
      ASSERT_TRUE(conn->execute(QStringLiteral("set search_path to %1, public").arg(schemaName)).ok);
    }
    ASSERT_TRUE(db::createSchema(*conn).ok);
  }
  void TearDown() override {
    if (conn && !schemaName.isEmpty()) conn->execute(QStringLiteral("drop schema %1 cascade").arg(schemaName));
  }

  // The connection, also after a test handed it to a window's state (borrowed).
  db::Connection& c() { return conn ? *conn : *borrowed; }
  void addRight(const QString& table, int serial, const QString& licence, int type, const QStringList& columns = {},
                const QVariantList& values = {}) {
    ASSERT_TRUE(c().insertRow(table, QStringList{"申请序号", "许可证号", "项目类型", "矿山名称"} + columns,
                              QVariantList{serial, licence, type, QStringLiteral("旧名")} + values)
                    .ok);
  }
  QVariant value(const QString& table, const QString& column, const QString& condition, const QVariantList& params) {
    return readValue(c().scalar(QStringLiteral("select %1 from %2 where %3").arg(column, table, condition), params));
  }
  QVariant bySerial(const QString& table, int serial, const QString& column) {
    return value(table, column, QStringLiteral("申请序号=?"), {serial});
  }
  QDate dateBySerial(const QString& table, int serial, const QString& column) {
    const db::Recordset rows =
        readRows(c().query(QStringLiteral("select %1 from %2 where 申请序号=?").arg(column, table), {serial}));
    return rows.isEmpty() ? QDate() : rows.at(0).date(column);
  }
  int count(const QString& table) {
    return readValue(c().scalar(QStringLiteral("select count(*) from ") + table)).toInt();
  }

  QTemporaryDir dir;
  std::unique_ptr<db::Connection> conn;
  db::Connection* borrowed = nullptr;
  QString schemaName;
  std::unique_ptr<NewRegDatabase> office;  // Office: the register, conn() its clerk's connection (borrowed)
};

}  // namespace editingtest
