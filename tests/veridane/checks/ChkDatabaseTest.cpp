// The external databases of the overlap search: rudCHECK.ini read and written, and the dialog's
// choice of files by kind.
#include "support/ScriptedMessages.h"

#include "common/core/text/TextFile.h"
#include "veridane/checks/CheckDatabases.h"
#include "veridane/checks/Chk_Database.h"
#include "veridane/shell/VeridaneState.h"

#include <gtest/gtest.h>
#include <QLineEdit>
#include <QTemporaryDir>

using namespace veridane;

using namespace checks;

namespace {

// Exercises how three external database paths are kept in an ini file and how the dialog takes or
// refuses a file for each slot. The single table that databaseWith creates decides which kind a
// file counts as. An accepted file becomes a connection in the shared VeridaneState, and confirm
// then writes the paths in the order CK, TK, YQ. The dialog steps build on one another, since each
// refusal is judged against what the earlier choices left.
QString databaseWith(const QTemporaryDir& dir, const QString& name, const QString& table) {
  const QString path = dir.filePath(name);
  db::Connection c;
  EXPECT_TRUE(c.createFile(path).ok);
  EXPECT_TRUE(c.execute(QStringLiteral("create table %1 (申请序号 integer)").arg(table)).ok);
  return path;
}

}  // namespace

TEST(CheckDatabases, ReadsAndWritesTheIniFile) {
  QTemporaryDir dir;
  const QString ini = dir.filePath("rudCHECK.ini");
  // Keys match in any case and the value starts after the first equals sign, so ck=/a/b=c.mdb
  // gives /a/b=c.mdb. Of two TK lines the last one counts.
  ASSERT_TRUE(TextFile::writeLines(ini, {"' a comment", "no equals sign", "CK =C:/ignored.mdb", "ck=/a/b=c.mdb",
                                         "TK=/first.mdb", "TK=/second.mdb", "XX=/other.mdb"})
                  .ok());
  const std::array<QString, 3> paths = readCheckPaths(ini);
  EXPECT_EQ(paths[0], "/a/b=c.mdb");
  EXPECT_EQ(paths[1], "/second.mdb");
  EXPECT_EQ(paths[2], "");
  // Writing replaces the whole file: comments and unknown keys are gone, and an empty path still
  // gets its line.
  ASSERT_TRUE(writeCheckPaths(ini, {"/x.mdb", "", "/y.mdb"}));
  EXPECT_EQ(TextFile::readLines(ini).lines, (QStringList{"CK=/x.mdb", "TK=", "YQ=/y.mdb"}));
  EXPECT_EQ(readCheckPaths(dir.filePath("missing.ini"))[0], "");
}

TEST(CheckDatabases, TheDialogKeepsOnlyDatabasesOfTheirKind) {
  ScriptedMessages::Guard scripted;
  QTemporaryDir dir;
  const QString ini = dir.filePath("rudCHECK.ini");
  const QString mining = databaseWith(dir, "ck.mdb", "采矿申请登记");
  const QString accepted = databaseWith(dir, "accepted.mdb", "勘查项目受理");
  VeridaneState state;
  Chk_Database dialog(state, ini);
  EXPECT_FALSE(dialog.confirm());
  EXPECT_EQ(scripted.messages.texts().last(), "未选定外接数据库！");

  dialog.choose(0, mining);
  ASSERT_TRUE(state.gCheckConnCK);
  // The address is kept to show that a refused file leaves the very same connection object in
  // place.
  db::Connection* kept = state.gCheckConnCK.get();
  dialog.choose(0, accepted);  // not a mining-right database: the previous one stays
  EXPECT_EQ(scripted.messages.texts().last(), "指定的数据库文件非采矿权数据库,请重新选择！");
  EXPECT_EQ(state.gCheckConnCK.get(), kept);
  EXPECT_EQ(dialog.pathBox(0)->text(), mining);
  dialog.choose(1, accepted);
  EXPECT_EQ(scripted.messages.texts().last(), "指定的数据库文件非探矿权数据库,请重新选择！");
  EXPECT_FALSE(state.gCheckConnTK);
  dialog.choose(2, dir.filePath("none.mdb"));
  EXPECT_EQ(scripted.messages.texts().last(), "文件不存在,请重新选择！");

  // One accepted database is enough to confirm.
  ASSERT_TRUE(dialog.confirm());
  EXPECT_EQ(TextFile::readLines(ini).lines, (QStringList{"CK=" + mining, "TK=", "YQ="}));
  dialog.quit();
  EXPECT_FALSE(state.gCheckConnCK);
}
