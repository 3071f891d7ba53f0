// The tool's login on a database file: rud.ini, the table and version checks, first use, the dialog's
// counting of failures, and the start-up roads.
#include "VeridaneFixture.h"

#include "common/core/helpers/RudIni.h"
#include "common/core/text/TextFile.h"
#include "forms/shell/FirstUse.h"
#include "support/Reads.h"
#include "veridane/shell/DCMain.h"
#include "veridane/shell/LogON.h"
#include "veridane/shell/Varnock.h"
#include "veridane/shell/VeridaneLogin.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QTest>
#include <QTreeWidget>

using namespace veridane;

namespace {

// Runs the login without any dialog. The first-use step is replaced by a counter that declines, so
// a test can tell whether the login asked for it.
class VeridaneLoginTest : public VeridaneFixture {
 protected:
  forms::LoginOutcome login(const QString& user = QString(), const QString& password = QString()) {
    VeridaneLogin service(*state, nullptr);
    service.firstUse = [this] {
      ++firstUses;
      return false;
    };
    // Must come before Login_Database(), because it puts the database name and the ODBC flag into
    // the state.
    service.Read_Rud_Ini(iniPath());
    return service.Login_Database(user, password);
  }
  int firstUses = 0;
};

TEST_F(VeridaneLoginTest, ReadsRudIniByTheToolsRules) {
  struct Case {
    QStringList lines;
    bool complete;
    bool odbc;
    QString dsn;
  };
  // No lines means no file at all, and a blank first line gives the same result: incomplete, with
  // ODBC assumed. A leading ' line is passed over. Only yes, in either case, turns ODBC on, so Y
  // means a file. A blank before the equals sign loses the DSN, and a missing GDSN makes the
  // result incomplete but keeps the DSN.
  const Case cases[] = {
      {{}, false, true, ""},
      {{"", "[采矿权]", "ISODBC=NO", "DSN=a.mdb", "GDSN=m.gpkg"}, false, true, ""},
      {{"'note", "[采矿权]", "isodbc=yes", "DSN=src", "GDSN=m.gpkg"}, true, true, "src"},
      {{"[采矿权]", "ISODBC=Y", "DSN=a.mdb", "GDSN=m.gpkg"}, true, false, "a.mdb"},
      {{"[采矿权]", "ISODBC=NO", "DSN =a.mdb", "GDSN=m.gpkg"}, false, false, ""},
      {{"[采矿权]", "ISODBC=NO", "DSN=a.mdb"}, false, false, "a.mdb"},
  };
  for (const Case& c : cases) {
    // Removes the file of the previous row, so that the row without lines really runs without one.
    QFile::remove(iniPath());
    if (!c.lines.isEmpty()) {
      ASSERT_TRUE(TextFile::writeLines(iniPath(), c.lines).ok());
    }
    VeridaneLogin service(*state, nullptr);
    SCOPED_TRACE(c.lines.join('|').toStdString());
    EXPECT_EQ(service.Read_Rud_Ini(iniPath()), c.complete);
    EXPECT_EQ(state->gIniComplete, c.complete);
    EXPECT_EQ(state->gIsODBC, c.odbc);
    // A database file named relative to the program folder is read as the file there.
    const bool file = !c.odbc && !c.dsn.isEmpty();
    EXPECT_EQ(state->gDSN, file ? QFileInfo(iniPath()).absoluteDir().filePath(c.dsn) : c.dsn);
  }
}

TEST_F(VeridaneLoginTest, LogsInOnAFileAndKeepsTheAuthority) {
  addParameterRow();
  writeCompleteIni();
  ASSERT_EQ(login("CLERK", ""), forms::LoginOutcome::Connected) << messages.texts().join('\n').toStdString();
  EXPECT_EQ(state->gUnitCode, "110000 北京市");
  EXPECT_TRUE(state->gTableList.contains("采矿申请登记"));
  for (const char* excluded : {"矿产代码词表", "综合词表", "数据库参数"})
    EXPECT_FALSE(state->gTableList.contains(QString::fromUtf8(excluded)));
  // The parameter row added above is what keeps the login from asking for first use.
  EXPECT_EQ(firstUses, 0);
}

TEST_F(VeridaneLoginTest, RudIniIsWrittenBackOnlyWhenBothNamesAreSet) {
  addParameterRow();
  ASSERT_TRUE(TextFile::writeLines(iniPath(), {"[采矿权]", "ISODBC=NO", "DSN=" + registerPath()}).ok());
  VeridaneLogin service(*state, nullptr);
  service.Read_Rud_Ini(iniPath());
  ASSERT_EQ(service.Login_Database("", ""), forms::LoginOutcome::Connected);
  // The file has no GDSN line, so the map library name in the state is unset; the write is refused
  // and the three lines stay as they were.
  EXPECT_FALSE(service.Write_Rud_Ini(iniPath()));
  EXPECT_EQ(TextFile::readLines(iniPath()).lines.size(), 3);
  EXPECT_FALSE(state->gDicCache.empty());
  // With the second name set the write goes through, and the file grows from three lines to four.
  state->gMapLibFile = folder.filePath("map.gpkg");
  EXPECT_TRUE(service.Write_Rud_Ini(iniPath()));
  EXPECT_EQ(TextFile::readLines(iniPath()).lines.size(), 4);
}

TEST_F(VeridaneLoginTest, TheUserIsCheckedOnlyWithAPassword) {
  addParameterRow();
  writeCompleteIni();
  ASSERT_TRUE(registerDb().insertRow("系统用户", {"用户ID"}, {"clerk"}).ok);
  // There is no row for nobody, yet the login connects, because an empty password skips the
  // look-up.
  EXPECT_EQ(login("nobody", ""), forms::LoginOutcome::Connected);
  // The stored ID is clerk, but CLERK is the spelling that matches it here; the lower-case name is
  // refused below.
  EXPECT_EQ(login("CLERK", "x"), forms::LoginOutcome::Connected);
  // From the command line the name is compared unchanged.
  EXPECT_EQ(login("clerk", "x"), forms::LoginOutcome::Refused);
}

// The missing 数据库参数 table alone marks the file as older. The login() helper sets no upgrade step,
// so the run has to end in a refusal.
TEST_F(VeridaneLoginTest, AnOlderFileWithoutUpgradeIsRefused) {
  addParameterRow();
  writeCompleteIni();
  ASSERT_TRUE(registerDb().execute("drop table 数据库参数").ok);
  EXPECT_EQ(login(), forms::LoginOutcome::Refused);
  EXPECT_TRUE(messages.texts().contains("当前操作数据库对象为老版本，请进行数据库升级！"));
}

// Here a registration table is gone while 数据库参数 is still there, so the file is reported as no
// register at all rather than as an older one.
TEST_F(VeridaneLoginTest, ADatabaseWithoutAKindTableIsNoRegister) {
  writeCompleteIni();
  for (const char* table : {"采矿申请登记"})
    ASSERT_TRUE(registerDb().execute(QStringLiteral("drop table ") + table).ok);
  EXPECT_EQ(login(), forms::LoginOutcome::Refused);
  EXPECT_TRUE(messages.texts().contains("该数据库文件非矿业权数据库..."));
}

// No parameter row is added here, which is what makes the login call the first-use step.
TEST_F(VeridaneLoginTest, FirstUseOffersTheMinistryAndProvincesAndWritesFiveColumns) {
  writeCompleteIni();
  ASSERT_TRUE(registerDb().execute("delete from 行政区代码").ok);
  // Only 110000 and 130000 are to become children of the root. 110100 and 130100 lie below
  // province level, and 200000 is left out although it also ends in 0000. That makes child(1) the
  // entry 130000.
  const char* const regions[][2] = {{"100000", "部"},     {"110000", "北京市"}, {"110100", "市辖区"},
                                    {"130000", "河北省"}, {"200000", "其他"},   {"130100", "石家庄市"}};
  for (const auto& row : regions)
    ASSERT_TRUE(registerDb().insertRow("行政区代码", {"代码", "名称"}, {row[0], row[1]}).ok);
  VeridaneLogin service(*state, nullptr);
  service.Read_Rud_Ini(iniPath());
  // Runs inside Login_Database(), and its result decides whether the login goes on. The checks are
  // EXPECT because a fatal assertion cannot stand in a function that returns a value.
  service.firstUse = [this] {
    forms::FirstUse dialog(*state, forms::FirstUseOptions::veridane());
    EXPECT_EQ(dialog.tree()->topLevelItemCount(), 1);
    QTreeWidgetItem* root = dialog.tree()->topLevelItem(0);
    EXPECT_EQ(root->text(0), "Ostrovar");
    EXPECT_EQ(root->childCount(), 2);
    dialog.chooseEntry(root->child(1));
    EXPECT_EQ(dialog.codeDisplay()->text(), "130000");
    EXPECT_EQ(dialog.nameBox()->currentText(), "河北省");
    // The scripted answer has to be in place before confirm() runs, as no user is there to give
    // one.
    messages.answers = {ui::MsgAnswer::Ok};
    dialog.confirm();
    return dialog.result() == QDialog::Accepted;
  };
  ASSERT_EQ(service.Login_Database("", ""), forms::LoginOutcome::Connected)
      << messages.texts().join('\n').toStdString();
  EXPECT_EQ(state->gUnitCode, "130000 河北省");
  // Read over the test's own connection, so the row must have reached the file and not just the
  // login's session.
  const db::Recordset rows = readRows(registerDb().query("select * from 参数表"));
  ASSERT_EQ(rows.rowCount(), 1);
  EXPECT_EQ(rows.at(0).text("使用费").toDouble(), 1000);
  for (const char* column : {"许可证到期提示", "受理超期提示", "交款提示"})
    EXPECT_TRUE(rows.at(0).value(QString::fromUtf8(column)).toBool()) << column;
  // Not one of the five columns written, so it stays null instead of getting a default.
  EXPECT_TRUE(rows.at(0).isNull("受理期限"));
}

TEST_F(VeridaneLoginTest, FirstUseListsTheProvincesInLineWithTheMinistryAndAClickChoosesAndCloses) {
  // No login runs in this test, so the connection the dialog reads from is put into the state by
  // hand.
  state->gMainConn = std::make_unique<db::Connection>();
  ASSERT_TRUE(state->gMainConn->openFile(registerPath()).ok);
  forms::FirstUse dialog(*state, forms::FirstUseOptions::veridane());
  dialog.show();
  // Row rectangles and mouse clicks need a window that is really shown and laid out.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  dialog.nameBox()->showPopup();
  QTreeWidget* tree = dialog.tree();
  ASSERT_TRUE(tree->isVisible());
  QTreeWidgetItem* root = tree->topLevelItem(0);
  ASSERT_NE(root, nullptr);
  // Guards the child(1) below, which needs at least two children.
  ASSERT_GT(root->childCount(), 1);
  QTreeWidgetItem* province = root->child(1);
  const QRect provinceRow = tree->visualItemRect(province);
  ASSERT_TRUE(provinceRow.isValid());
  // Equal left edges mean the child rows are not indented under their root.
  EXPECT_EQ(provinceRow.left(), tree->visualItemRect(root).left());
  // visualItemRect() gives viewport coordinates, so the click goes to the viewport and not to the
  // tree itself.
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, provinceRow.center());
  EXPECT_FALSE(tree->isVisible());
  EXPECT_EQ(dialog.codeDisplay()->text(), province->data(0, Qt::UserRole).toString());
  EXPECT_EQ(dialog.nameBox()->currentText(), province->text(0));
}

TEST_F(VeridaneLoginTest, TheDialogCountsEveryFailureAndEndsOnTheFourth) {
  addParameterRow();
  // The named file does not exist, so each confirm() fails in the login itself.
  ASSERT_TRUE(TextFile::writeLines(iniPath(), {"[采矿权]", "ISODBC=NO", "DSN=" + folder.filePath("missing.mdb")}).ok());
  LogON dialog(*state);
  for (int attempt = 1; attempt <= 3; ++attempt) {
    // Set anew in each round, because a failure clears the field, as checked below.
    dialog.text(0)->setText("clerk");
    dialog.confirm();
    EXPECT_EQ(dialog.failedAttempts(), attempt);
    EXPECT_TRUE(dialog.text(0)->text().isEmpty());
  }
  EXPECT_TRUE(messages.texts().contains("输入的用户名/密码无效! 请重新输入或进行参数【设置】..."));
  EXPECT_EQ(programEnds, 0);
  // The field is empty by now, and the attempt still counts: three failures leave the program
  // running, the fourth ends it.
  dialog.confirm();
  EXPECT_EQ(programEnds, 1);
}

// A missing DSN is caught before any login is tried, so it brings its own message and is not
// counted as a failed attempt.
TEST_F(VeridaneLoginTest, TheDialogAsksForADataSourceOnly) {
  ASSERT_TRUE(TextFile::writeLines(iniPath(), {"[采矿权]", "ISODBC=NO", "GDSN=m.gpkg"}).ok());
  LogON dialog(*state);
  dialog.confirm();
  EXPECT_EQ(messages.texts(), QStringList{"数据源未指定,请选择【设置】操作!"});
  EXPECT_EQ(dialog.failedAttempts(), 0);
}

// Drives the start-up without waiting or showing a login dialog. The dialog is replaced by a
// counter that reports failure, so a start that takes the dialog road returns no window.
class VeridaneStartup : public VeridaneFixture {
 protected:
  std::unique_ptr<DCMain> start(const QStringList& arguments,
                                const std::optional<VeridaneHandOver::Credentials>& handed = std::nullopt) {
    Varnock startup(*state);
    startup.pause = [] {};
    startup.loginDialog = [this](DCMain&) {
      ++dialogs;
      return false;
    };
    // The caller owns the window and must drop it before TearDown() releases the state; a local
    // variable in the test body does so.
    return startup.Main(arguments, handed);
  }
  int dialogs = 0;
};

TEST_F(VeridaneStartup, EndsWithoutItsRequiredFiles) {
  // SetUp() staged all the required files; taking away one is enough to stop the start.
  QFile::remove(folder.filePath("数据核查参数.sys"));
  EXPECT_FALSE(start({"veridane"}));
  EXPECT_EQ(messages.texts(), QStringList{"缺少系统必须的数据库,无法运行..."});
  EXPECT_EQ(messages.shown.first().title, "严重错误");
  EXPECT_EQ(programEnds, 1);
}

TEST_F(VeridaneStartup, TakesTheRoadOfItsCommandLine) {
  addParameterRow();
  writeCompleteIni();
  EXPECT_FALSE(start({"veridane"}));
  EXPECT_EQ(dialogs, 1);
  // A single word is no valid user and password pair, so this start fails with a message.
  EXPECT_FALSE(start({"veridane", "CLERK"}));
  EXPECT_TRUE(messages.texts().contains("系统启动参数不正确..."));

  // This pair stands for an empty user with an empty password and opens the window without the
  // dialog.
  const std::unique_ptr<DCMain> window = start({"veridane", "pxn527", "pxn527"});
  ASSERT_TRUE(window);
  EXPECT_EQ(window->windowTitle(), "Veridane工具-采矿权");
  // isVisibleTo() asks whether the bar would show along with its window, so the window itself need
  // not be shown.
  EXPECT_TRUE(window->statusBar()->isVisibleTo(window.get()));
  EXPECT_EQ(window->panel(0)->text(), "110000 北京市");
  EXPECT_EQ(window->panel(2)->text(), registerPath());
  EXPECT_TRUE(state->gIsAccessDB);
  for (const char* key : {"CHECK", "DCTEST", "DOUT", "REPORT", "GATHER"})
    EXPECT_FALSE(window->action(QString::fromLatin1(key))->isEnabled()) << key;
  EXPECT_TRUE(window->action("EXIT")->isEnabled());
}

TEST_F(VeridaneStartup, HandedOverCredentialsTakeTheCommandLineRoad) {
  addParameterRow();
  ASSERT_TRUE(TextFile::writeLines(iniPath(), {"[采矿权]", "ISODBC=NO", "DSN=" + registerPath()}).ok());
  // Without GDSN the command-line road fails, also for handed-over credentials.
  EXPECT_FALSE(start({"veridane", "--login-handed-over"}, VeridaneHandOver::Credentials{"CLERK", ""}));
  EXPECT_TRUE(messages.texts().contains("系统启动参数不正确..."));
  writeCompleteIni();
  const auto window = start({"veridane", "--login-handed-over"}, VeridaneHandOver::Credentials{"CLERK", ""});
  ASSERT_TRUE(window);
  EXPECT_EQ(window->panel(1)->text(), "CLERK");
  // Neither start fell back to the dialog, not even the one that failed.
  EXPECT_EQ(dialogs, 0);
}

TEST_F(VeridaneStartup, AnOlderFileIsNotUpgradedUnderVeltrane) {
  // Veltrane, which handed its login over, keeps the database open: the file must stay as it is.
  addParameterRow();
  writeCompleteIni();
  ASSERT_TRUE(registerDb().execute("drop table 数据库参数").ok);
  // Closed before the bytes are read, so the comparison starts from the file as the test left it.
  registerDb().close();
  QFile file(registerPath());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray old = file.readAll();
  file.close();
  // The scripted answer would agree to an upgrade, so the refusal cannot come from a declined
  // question.
  messages.answers = {ui::MsgAnswer::Ok};
  EXPECT_FALSE(start({"veridane", "--login-handed-over"}, VeridaneHandOver::Credentials{"CLERK", ""}));
  EXPECT_TRUE(
      messages.texts().contains("数据库正被Veltrane使用，无法升级。请退出Veltrane后单独运行Veridane进行升级。"));
  EXPECT_FALSE(messages.texts().contains("升级成功！"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), old);
  // A backup would show that an upgrade had at least begun.
  EXPECT_FALSE(QFile::exists(folder.filePath("register.mdb.bak")));
}

TEST(DCMainPictures, BackgroundByScreenWidth) {
  // Each limit belongs to the lower picture: 700 still gives 0 and 701 gives 1, and likewise at
  // 1000 and 1200.
  const std::pair<int, int> cases[] = {{640, 0}, {700, 0}, {701, 1}, {1000, 1}, {1001, 2}, {1200, 2}, {1201, 3}};
  for (const auto& [width, index] : cases) EXPECT_EQ(DCMain::backgroundPictureIndex(width), index) << width;
}

}  // namespace
