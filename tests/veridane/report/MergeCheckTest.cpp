/*
 * Runs the check of a merge source over a table of prepared database files and compares the result
 * code, the message and the connection handed back. Each case builds its file, alters it by SQL
 * and lets go of it before the check opens it by path. Two paths that cannot be opened as
 * databases follow. The message recorder is shared, so it is emptied before each check.
 */
#include "ReportFixture.h"

#include "veridane/report/MergeCheck.h"

#include <QFile>

using namespace veridane;

using namespace reporttest;

namespace {

class MergeCheckTest : public ReportFixture {};

TEST_P(MergeCheckTest, FourResultsOfTheSourceCheck) {
  if (GetParam() != TestEngine::SQLite) GTEST_SKIP() << "the checked databases are files";
  // Each case makes a database file from the template (or from nothing) and changes it.
  struct Case {
    // Also used as the file name, so two cases must not share it.
    const char* name;
    bool fromTemplate;
    // Run in order on the new file; an empty list leaves the template copy as it is.
    QStringList statements;
    int result;
    const char* message;  // the start of the message shown, "" none
  } cases[] = {
      {"template", true, {}, merge::kCheckAccepted, ""},
      {"extra fields at the end",
       true,
       {"alter table 采矿申请登记 add column 附加字段 text"},
       merge::kCheckAccepted,
       ""},
      {"exploration", false, {"create table 勘查项目登记 (项目编号 text)"}, merge::kCheckForeign, "【"},
      {"latin names only", false, {"create table abc (x text)"}, merge::kCheckUnreadable, "【"},
      {"no exploration licence", true, {"alter table 项目档案 drop column 勘查许可证号"}, merge::kCheckNotUpgraded, ""},
      {"renamed field",
       true,
       {"alter table 采矿注销登记 rename column 许可证号 to 证号"},
       merge::kCheckNotUpgraded,
       ""},
      {"table unknown to the template", true, {"create table 附加登记 (x text)"}, merge::kCheckNotUpgraded, "【"},
  };
  for (const Case& c : cases) {
    const QString path = dir.filePath(QString::fromUtf8(c.name) + QStringLiteral(".mdb"));
    if (c.fromTemplate) {
      templateCopy(QString::fromUtf8(c.name) + QStringLiteral(".mdb"))->close();
    } else {
      db::Connection made;
      ASSERT_TRUE(made.createFile(path).ok);
    }
    {
      // The inner block ends this connection before the check opens the same file.
      db::Connection change;
      ASSERT_TRUE(change.openFile(path).ok);
      for (const QString& sql : c.statements) ASSERT_TRUE(change.execute(sql).ok) << c.name;
    }
    // Without this, messages of earlier cases would be counted for this one.
    messages.messages.shown.clear();
    std::unique_ptr<db::Connection> slot;
    EXPECT_EQ(merge::Check_Merge_DB(path, slot, templatePath()), c.result) << c.name;
    const QStringList texts = messages.messages.texts();
    // An empty C string starts with the terminating zero, which stands here for no message
    // expected.
    if (*c.message == 0) {
      EXPECT_TRUE(texts.isEmpty()) << c.name;
    } else {
      ASSERT_EQ(texts.size(), 1) << c.name;
      EXPECT_TRUE(texts.at(0).startsWith(QString::fromUtf8(c.message))) << c.name;
    }
    ASSERT_TRUE(slot) << c.name;
    // The condition comes out true for each row of the table, because the one foreign case is not
    // made from the template. The exploration database is thus expected to be handed back open
    // although it is refused.
    EXPECT_EQ(slot->isOpen(), c.result != merge::kCheckForeign || c.fromTemplate == false) << c.name;
  }
  // A file that does not open is not a mining-right database, and the clerk reads why in Chinese.
  QFile text(dir.filePath(QStringLiteral("notes.mdb")));
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  // Plain text without the SQLite file header, so the file exists but is no database. The other
  // path, none.mdb, is never created, which gives the second wording.
  text.write(QByteArray(4096, 'x'));
  text.close();
  struct Refused {
    QString path;
    QString message;
  };
  const Refused refused[] = {
      {dir.filePath(QStringLiteral("none.mdb")),
       QStringLiteral("【") + dir.filePath(QStringLiteral("none.mdb")) + QStringLiteral("】文件不存在，无法打开！")},
      {text.fileName(), QStringLiteral("【") + text.fileName() + QStringLiteral("】不是数据库文件，无法打开！")}};
  for (const Refused& r : refused) {
    messages.messages.shown.clear();
    std::unique_ptr<db::Connection> slot;
    EXPECT_EQ(merge::Check_Merge_DB(r.path, slot, templatePath()), merge::kCheckForeign);
    EXPECT_EQ(messages.messages.texts(), QStringList{r.message});
  }
}

// Only SQLite is listed because the check works on file paths.
INSTANTIATE_TEST_SUITE_P(Engines, MergeCheckTest, ::testing::Values(TestEngine::SQLite),
                         [](const auto& info) { return engineName(info.param).toStdString(); });

}  // namespace
