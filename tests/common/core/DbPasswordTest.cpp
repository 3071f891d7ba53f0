// Passwords of database files: kept as a salted hash; a wrong password fails to open.
#include "common/core/db/Connection.h"
#include "common/core/db/DbPassword.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

using namespace db;

TEST(DbPasswordTest, FileOpensOnlyWithItsPasswordAndNeverStoresItInTheClear) {
  QTemporaryDir dir;
  const QString path = dir.filePath("register.mdb");
  {
    Connection c;
    ASSERT_TRUE(c.createFile(path));
    ASSERT_TRUE(c.execute("create table 系统用户 (用户ID varchar(20))"));
  }
  {
    Connection c;  // no password yet: any password opens
    ASSERT_TRUE(c.openFile(path, "whatever"));
    ASSERT_TRUE(setFilePassword(c, "密码-Secret1"));
  }
  QFile raw(path);
  ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
  EXPECT_FALSE(raw.readAll().contains(QStringLiteral("密码-Secret1").toUtf8()));
  raw.close();

  Connection c;
  const DbResult wrong = c.openFile(path, "wrong");
  EXPECT_FALSE(wrong);
  EXPECT_FALSE(c.isOpen());
  EXPECT_FALSE(c.openFile(path, ""));
  ASSERT_TRUE(c.openFile(path, "密码-Secret1"));
  EXPECT_EQ(c.tables(), QStringList{"系统用户"});  // the hash's table is internal

  ASSERT_TRUE(setFilePassword(c, ""));  // cleared
  c.close();
  EXPECT_TRUE(c.openFile(path, "anything"));
}

TEST(DbPasswordTest, MissingOrForeignFilesFailCleanly) {
  QTemporaryDir dir;
  Connection c;
  EXPECT_FALSE(c.openFile(dir.filePath("absent.mdb")));
  EXPECT_FALSE(QFile::exists(dir.filePath("absent.mdb")));  // never created by an open
  QFile junk(dir.filePath("junk.mdb"));
  ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
  junk.write(QByteArray(4096, 'x'));
  junk.close();
  EXPECT_FALSE(c.openFile(junk.fileName()));
  EXPECT_FALSE(c.isOpen());
}

// A file whose password cannot be read (here its table is one the engine cannot open) opens nothing:
// it is neither taken for a file without a password nor called a wrong password.
TEST(DbPasswordTest, APasswordThatCannotBeReadOpensNothing) {
  QTemporaryDir dir;
  const QString path = dir.filePath("register.mdb");
  {
    Connection c;
    ASSERT_TRUE(c.createFile(path));
    ASSERT_TRUE(setFilePassword(c, "密码-Secret1"));
    ASSERT_TRUE(c.execute("pragma writable_schema=1"));
    ASSERT_TRUE(
        c.execute("update sqlite_master set sql='CREATE VIRTUAL TABLE _dbsecurity USING nosuchmodule(hash)', "
                  "rootpage=0 where name='_dbsecurity'"));
  }
  Connection c;
  const DbResult opened = c.openFile(path, "");
  EXPECT_FALSE(opened);
  EXPECT_FALSE(c.isOpen());
  EXPECT_NE(opened.nativeCode, kWrongPasswordCode);
  EXPECT_TRUE(opened.message.contains("nosuchmodule")) << opened.message.toStdString();
}
