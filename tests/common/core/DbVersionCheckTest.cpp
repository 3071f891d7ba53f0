// The structure version check against the template of the program folder, and the schema tests.
#include "common/core/db/Schema.h"
#include "common/core/db/SchemaSql.h"
#include "common/core/helpers/DbHelpers.h"
#include "common/core/helpers/DbVersionCheck.h"
#include "support/Reads.h"
#include "support/TempProgramFolder.h"

#include <gtest/gtest.h>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>

namespace {

// An unreadable file gives an empty array, whereas an empty file still gives a 32-byte digest.
QByteArray digestOf(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Builds templates and registers from the declared schema tables and runs the check through mMain.
// A test has to write its template before calling check, because the comparison runs at once
// against what the folder holds.
class DbVersionCheckTest : public ::testing::Test {
 protected:
  // A database file with the given tables; 数据库参数 gets the version when it is not empty.
  void makeDatabase(const QString& path, const QStringList& tables, const QString& version = {}) {
    db::Connection c;
    // An ASSERT in a helper ends only the helper; the calling test carries on.
    ASSERT_TRUE(c.createFile(path));
    for (const QString& t : tables) {
      // Names must be ones the schema declares, since the lookup result is dereferenced right
      // away.
      ASSERT_TRUE(c.execute(db::createTableSql(*db::schemaTable(t), db::Dialect::SQLite)));
    }
    // A version needs 数据库参数 among the tables, or the insert fails. Without one the table stays
    // empty, a case the failed-check test relies on.
    if (!version.isEmpty()) {
      ASSERT_TRUE(c.execute("insert into 数据库参数 (版本号) values (?)", {version}));
    }
  }
  void makeTemplate(const QString& version) {
    makeDatabase(mFolder.filePath("采矿权.SYS"), {"数据库参数", "采矿申请登记"}, version);
  }
  // Kind 2 is compared with 采矿权.SYS and kind 3 with 油气.SYS; kind 7 has no template.
  db::DbVersionCheck check(const QStringList& tables, const QString& version = {}, int kind = 2) {
    // The counter gives each call a new file name, so a test can run several checks without
    // creating a file over one that mMain still has open.
    const QString path = mFolder.filePath(QStringLiteral("register%1.mdb").arg(++mCount));
    makeDatabase(path, tables, version);
    EXPECT_TRUE(mMain.openFile(path));
    return db::CheckDBVersion(mMain, kind);
  }

  // Declared before mMain, so the connection is destroyed before the folder object is.
  TempProgramFolder mFolder;
  db::Connection mMain;
  int mCount = 0;
};

TEST_F(DbVersionCheckTest, ComparesTheVersionNumbers) {
  makeTemplate("CK3.4");
  const QByteArray templateBefore = digestOf(mFolder.filePath("采矿权.SYS"));
  struct Case {
    const char* version;
    int result;
  };
  // Against template 3.4, 3.2 gives 1 (older) and 3.5 gives 3 (newer). CK3.40 is equal because the
  // numbers are compared by value and not as text, XX3.4 because the letters do not count, and CK
  // without a number ranks as older.
  const Case cases[] = {{"CK3.4", 0}, {"CK3.2", 1}, {"CK3.5", 3}, {"CK3.40", 0}, {"XX3.4", 0}, {"CK", 1}};
  for (const Case& c : cases) {
    const db::DbVersionCheck r = check({"数据库参数", "采矿申请登记"}, c.version);
    ASSERT_TRUE(r.ok) << c.version << ": " << r.message.toStdString();
    EXPECT_EQ(r.result, c.result) << c.version;
    // True even for an older version: in these tests the flag goes with a readable version row,
    // not with being up to date.
    EXPECT_TRUE(r.upgraded) << c.version;
    EXPECT_EQ(r.databaseVersion, QString(c.version));
  }
  // The template is only read: no scratch copy, the template unchanged.
  EXPECT_EQ(digestOf(mFolder.filePath("采矿权.SYS")), templateBefore);
  EXPECT_FALSE(QFile::exists(mFolder.filePath("KYQRELMOR.MDB")));
}

TEST_F(DbVersionCheckTest, OlderAndForeignDatabases) {
  makeTemplate("CK3.4");
  // Without 数据库参数 there is no version to read, but 采矿申请登记 still marks the file as an older
  // register. With neither table, as below, the result is -1.
  const db::DbVersionCheck older = check({"采矿申请登记"});
  ASSERT_TRUE(older.ok);
  EXPECT_EQ(older.result, 1);
  EXPECT_FALSE(older.upgraded);

  const db::DbVersionCheck foreign = check({"综合词表"});
  ASSERT_TRUE(foreign.ok);
  EXPECT_EQ(foreign.result, -1);
  EXPECT_FALSE(foreign.upgraded);
}

TEST_F(DbVersionCheckTest, AFailedCheckIsNotTheSameStructure) {
  // No template in the program folder.
  db::DbVersionCheck r = check({"数据库参数", "采矿申请登记"}, "CK3.4");
  // Callers must look at ok before result, because a result of 0 stands for an equal structure.
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(r.message.contains("采矿权.SYS")) << r.message.toStdString();

  makeTemplate("CK3.4");
  r = check({"数据库参数", "采矿申请登记"});  // 数据库参数 without a row
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(r.upgraded);

  r = check({"数据库参数", "采矿申请登记"}, "CK3.4", 7);  // no template of that kind
  EXPECT_FALSE(r.ok);

  // The register checked next is complete, so this failure can only come from the template side.
  makeDatabase(mFolder.filePath("油气.SYS"), {"采矿申请登记"});  // a template without 数据库参数
  r = check({"数据库参数", "采矿申请登记"}, "CK3.4", 3);
  EXPECT_FALSE(r.ok);
}

TEST_F(DbVersionCheckTest, TheShippedTemplateMatchesTheDeclaredSchema) {
  if (!mFolder.copyStaged("采矿权.SYS")) GTEST_SKIP() << "no staged template (build the templates target)";
  const QString path = mFolder.filePath("new.mdb");
  {
    // The inner scope ends this connection before mMain opens the same file. The register is
    // stamped with currentSchemaVersion(), so a result of 0 below ties the staged template to that
    // version.
    db::Connection c;
    ASSERT_TRUE(c.createFile(path));
    ASSERT_TRUE(db::createSchema(c));
    ASSERT_TRUE(c.execute("insert into 数据库参数 (版本号) values (?)", {db::currentSchemaVersion()}));
  }
  ASSERT_TRUE(mMain.openFile(path));
  const db::DbVersionCheck r = db::CheckDBVersion(mMain, 2);
  ASSERT_TRUE(r.ok) << r.message.toStdString();
  EXPECT_EQ(r.result, 0);
}

TEST_F(DbVersionCheckTest, SchemaTests) {
  const QString path = mFolder.filePath("schema.mdb");
  makeDatabase(path, {"采矿申请登记"});
  ASSERT_TRUE(mMain.openFile(path));
  EXPECT_TRUE(db::TableExists("采矿申请登记", mMain));
  EXPECT_FALSE(db::TableExists("数据库参数", mMain));
  EXPECT_FALSE(db::TableExists("sqlite_master", mMain));  // system tables do not count
  ASSERT_TRUE(mMain.execute("create table Parameters (a int)"));
  EXPECT_TRUE(db::TableExists("Parameters", mMain));
  // SQLite itself ignores case in table names, so the exact match is a rule of TableExists.
  EXPECT_FALSE(db::TableExists("parameters", mMain));  // case counts

  const db::Recordset rs = readRows(mMain.query("select 申请序号, 矿山名称 from 采矿申请登记"));
  EXPECT_TRUE(db::FieldExists("矿山名称", rs.fields()));
  ASSERT_TRUE(mMain.execute("alter table Parameters add column VersionNo text"));
  const db::Recordset p = readRows(mMain.query("select * from Parameters"));
  EXPECT_TRUE(db::FieldExists("versionno", p.fields()));
  EXPECT_TRUE(db::FieldExists("VERSIONNO", p.fields()));
  // FieldExists ignores case but wants the whole name: Version does not match VersionNo.
  EXPECT_FALSE(db::FieldExists("Version", p.fields()));
}

TEST(DbHelpers, UnknownDataSourceHasNoDriver) {
  EXPECT_EQ(db::GetDSNDriver("no-such-data-source-xyz"), "");
}

}  // namespace
