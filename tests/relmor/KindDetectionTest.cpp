// The input check and the recognition of the source's kind.
#include "RelmorFixture.h"
#include "common/core/db/DbPassword.h"
#include "relmor/run/KindDetection.h"

#include <gtest/gtest.h>
#include <QFile>

using namespace relmor;

namespace {

TEST(KindDetection, NamesAreCompletedWithMdbUnlessTheyHoldItAnywhere) {
  struct Case {
    const char* name;
    const char* completed;
  };
  const Case cases[] = {{"/data/old", "/data/old.MDB"},
                        {"/data/old.mdb", "/data/old.mdb"},
                        {"/data/x.Mdb.bak/old", "/data/x.Mdb.bak/old"},
                        {"/data/old.sys", "/data/old.sys.MDB"}};
  for (const Case& c : cases) EXPECT_EQ(completeDatabaseName(c.name), c.completed) << c.name;
}

// The filter drops the word lists, the parameter table and the query named after a register, and
// keeps the order of the rest. That order decides the kind: 采矿申请登记 comes before 勘查项目登记 here, so
// the answer is 2 although both are present. Without a key table the kind is 0.
TEST(KindDetection, TableFiltersAndKindOfTheFirstKeyTable) {
  const QStringList tables{"矿产代码词表", "数据库参数",   "采矿申请登记 查询",
                           "采矿申请登记", "勘查项目登记", "综合词表"};
  EXPECT_EQ(filterTableList(tables), (QStringList{"采矿申请登记", "勘查项目登记"}));
  EXPECT_EQ(kindOfTables(filterTableList(tables)), 2);
  EXPECT_EQ(kindOfTables({"油气勘查登记", "采矿申请登记"}), 3);
  EXPECT_EQ(kindOfTables({"行政区代码"}), 0);
  EXPECT_EQ(kindOfTables({}), 0);
}

TEST(KindDetection, CheckInputMessages) {
  TempProgramFolder folder;
  const QString mining = folder.filePath("mining.MDB");
  // Opens without trouble but holds no key table, so it gets past the damage checks and is refused
  // for its contents.
  const QString none = folder.filePath("codes.MDB");
  const QString garbage = folder.filePath("garbage.MDB");
  ASSERT_TRUE(makeDatabaseFile(mining, {"create table 采矿申请登记 (申请序号 integer)"}));
  ASSERT_TRUE(
      makeDatabaseFile(none, {"create table 行政区代码 (代码 varchar(6))", "create table 综合词表 (a integer)"}));
  QFile junk(garbage);
  ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
  junk.write("this is no database");
  junk.close();
  // A database file of this system whose pages after its header are lost.
  const QString broken = folder.filePath("broken.MDB");
  QFile cut(broken);
  ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
  // The first 100 bytes come from the sound file and 4000 bytes of 0xff follow. Unlike the garbage
  // file it begins as a real database does, so a look at its beginning is not enough to refuse it.
  cut.write(fileBytes(mining).left(100) + QByteArray(4000, '\xff'));
  cut.close();

  struct Case {
    QString source, target;
    ui::MsgAnswer answer;
    const char* message;
    bool result;
    quint8 kind;
  };
  // The cases follow the order of the checks. Names of blanks count as empty. The refusals are
  // given the answer Yes as well, which shows that it cannot turn a refusal into consent. The
  // target "t" need not exist for the check to succeed.
  const Case cases[] = {
      {"  ", "t", ui::MsgAnswer::Yes, "请先输入源、目标数据库名称...", false, 0},
      {folder.filePath("missing"), "t", ui::MsgAnswer::Yes, "源数据库名称不存在...", false, 0},
      {garbage, "t", ui::MsgAnswer::Yes, "源数据库文件已损坏或不是数据库文件，无法打开...", false, 0},
      {broken, "t", ui::MsgAnswer::Yes, "源数据库文件已损坏或不是数据库文件，无法打开...", false, 0},
      {none, "t", ui::MsgAnswer::Yes, "该数据库文件非矿业权数据库...", false, 0},
      {mining, "t", ui::MsgAnswer::No, "该数据库文件为[采矿]数据库,确认吗?", false, 0},
      {mining, "t", ui::MsgAnswer::Yes, "该数据库文件为[采矿]数据库,确认吗?", true, 2},
  };
  for (const Case& c : cases) {
    ScriptedMessages::Guard guard;
    guard.messages.answers.push_back(c.answer);
    QString source = c.source;
    QString target = c.target;
    Detection detection;
    EXPECT_EQ(Check_Input(nullptr, source, target, {}, detection), c.result) << c.message;
    // Exactly one message may appear, so its text also tells which check ended the run.
    EXPECT_EQ(guard.messages.texts(), QStringList{QString::fromUtf8(c.message)});
    // After the answer No the kind is still 0, although the question had already named the file as
    // a mining database: a kind is handed out only with consent.
    EXPECT_EQ(detection.DBKind, c.kind) << c.message;
  }
}

TEST(KindDetection, PasswordOfADatabaseFileIsChecked) {
  TempProgramFolder folder;
  const QString path = folder.filePath("locked.MDB");
  ASSERT_TRUE(makeDatabaseFile(path, {"create table 勘查项目登记 (申请序号 integer)"}));
  {
    // The password is set through an open connection, which the block closes before the file is
    // examined.
    db::Connection c;
    ASSERT_TRUE(c.openFile(path));
    ASSERT_TRUE(db::setFilePassword(c, "secret"));
  }
  // Both passwords meet the same file, each with a fresh `Detection`. The wrong one must be
  // reported as a password error, not as damage, and leave the kind at 0; the right one finds
  // 勘查项目登记, which is kind 1.
  for (const auto& [password, expected] : {std::pair{"wrong", false}, std::pair{"secret", true}}) {
    ScriptedMessages::Guard guard;
    Detection detection;
    EXPECT_EQ(Detect_DB_Kind(nullptr, path, password, detection), expected) << password;
    EXPECT_EQ(detection.DBKind, expected ? 1 : 0);
    if (!expected) {
      EXPECT_EQ(guard.messages.texts(), QStringList{"密码输入错误，数据库无法打开..."});
    }
  }
}

}  // namespace
