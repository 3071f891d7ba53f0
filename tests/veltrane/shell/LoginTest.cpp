// The login: rud.ini and the settings check, failed attempts and what counts as one, logins on a
// database file with and without a password and 系统用户, the structure version questions, first use,
// the resource-tax move, the pending-applications layer, and what a successful login leaves.
#include "tests/veltrane/shell/ShellFixture.h"

#include "common/core/db/DbPassword.h"
#include "common/core/db/SchemaNames.h"
#include "common/core/helpers/FieldHelpers.h"
#include "common/core/helpers/RudIni.h"
#include "mapengine/MapLibrary.h"
#include "mapengine/UnitOfWork.h"
#include "support/Reads.h"
#include "tests/support/TestConstants.h"
#include "veltrane/coords/ProjectFigures.h"
#include "veltrane/map/MapWindowLoader.h"
#include "veltrane/shell/LogON.h"
#include "veltrane/shell/LoginService.h"

#include <sqlite3.h>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace veltrane;

namespace {

// Drives the login against a register file, a map library and a rud.ini in the test's own folder,
// and checks the outcome, the messages and the state left behind. Some tests go through the
// dialog, which counts failed attempts and can end the program; others call the service directly
// and look at its outcome. Test data goes into the register first, then a login runs, and
// freshState comes before a further login on the same files. Map checks read both the figures and
// their attribute rows, as the two are stored separately.
const QString kInvalid = QStringLiteral("输入的用户名/密码无效! 请重新输入。");

class Login : public ShellFixture {
 protected:
  // The first-use question gets a prepared answer here, so a register without an authority does
  // not stop the test. A test that wants another answer replaces service().firstUse afterwards.
  std::unique_ptr<LogON> dialog() {
    auto login = std::make_unique<LogON>(*state);
    answerFirstUseWithMinistry(login->service());
    return login;
  }
  // Calls confirm directly instead of clicking. It returns nothing: tests read the dialog's
  // result, its failedAttempts and the messages.
  void attempt(LogON& login, const QString& user, const QString& password) {
    login.text(0)->setText(user);
    login.text(1)->setText(password);
    login.confirm();
  }
  // Logs in without the dialog. Readini has to run before Connect_DB, which takes only the name
  // and password and gets the files from the settings. The name is passed on unchanged, so callers
  // write it in upper case as the dialog would.
  forms::LoginOutcome connect(const QString& user, const QString& password) {
    LoginService service(*state, nullptr);
    answerFirstUseWithMinistry(service);
    service.Readini(iniPath());
    return service.Connect_DB(user, password);
  }
  // Counts exact matches among all messages shown since the list was last cleared, so the number
  // grows over several attempts.
  int invalidMessages() const { return int(messages.texts().count(kInvalid)); }
  // Puts the application into the register only. Its figure appears on the map when the next login
  // rebuilds the pending layer.
  void addPending(qint64 sqxh, int projectType, const QString& coords, double area = 1) {
    ASSERT_TRUE(registerDb()
                    .insertRow(schema::kRegisterTable,
                               {QStringLiteral("申请序号"), QStringLiteral("项目类型"), QStringLiteral("区域坐标"),
                                QStringLiteral("矿区面积")},
                               {sqxh, projectType, coords, area})
                    .ok);
  }
  // Needs a connected login, as it reads the library held in state. It counts figures, while
  // pendingRows reads the attribute table; a sound rebuild leaves both with the same applications.
  int pendingFigures() { return state->oSpaDB.layer(testworld::kPendingTable).entityCount(); }
  QStringList pendingRows() {
    QStringList out;
    for (const db::Record& row :
         readRows(state->gMapDB->query(QStringLiteral("select 申请序号 from 采矿申请受理 order by 申请序号"))))
      out << db::FieldText(row, QStringLiteral("申请序号"));
    return out;
  }
};

TEST_F(Login, WithoutSettingsTheLoginAsksForThemAndCountsNothing) {
  auto login = dialog();
  attempt(*login, "clerk", "");
  EXPECT_EQ(messages.texts(), QStringList{"数据源未指定或图库文件未指定,请选择【设置】操作!"});
  // Missing settings are no wrong password, so the attempt is not counted and the name stays in
  // its field.
  EXPECT_EQ(login->failedAttempts(), 0);
  EXPECT_EQ(login->text(0)->text(), "clerk");

  // 【设置】 supplies both and rud.ini keeps them at once; the register has its authority already (a
  // second clerk's new program folder), so the next 确认 logs in without asking for it.
  addParameterRow();
  // Takes the place of the settings window: it changes the same three fields of the state, and the
  // click on the button then has to save them.
  login->openSettings = [this] {
    state->gIsODBC = false;
    state->gDSN = registerPath();
    state->gMapLibFile = mapPath();
  };
  login->button(2)->click();
  // Files in the program folder are kept by bare name, although the settings supplied full paths.
  // Reading the file back gives the full path again.
  EXPECT_EQ(fileLines("rud.ini"), (QStringList{"[采矿权]", "ISODBC=NO", "DSN=register.mdb", "GDSN=map.gpkg"}));
  attempt(*login, "clerk", "");
  EXPECT_EQ(login->result(), QDialog::Accepted);
  EXPECT_EQ(firstUses, 0);
  EXPECT_EQ(state->gUnitCode, "110000 北京市");
}

TEST_F(Login, WhatTheSettingsChoseOutlivesACancelledFirstUseAndAFailedLogin) {
  // A file that is no register: the login fails after 【设置】.
  const QString other = folder.filePath("other.mdb");
  // The temporary connection is gone at the end of the statement, so the file is left as a
  // database with no tables.
  ASSERT_TRUE(db::Connection().createFile(other).ok);
  auto login = dialog();
  login->openSettings = [&] {
    state->gIsODBC = false;
    state->gDSN = other;
    state->gMapLibFile = mapPath();
  };
  login->button(2)->click();
  attempt(*login, "clerk", "");
  EXPECT_NE(login->result(), QDialog::Accepted);
  EXPECT_EQ(config::readRudIni(iniPath()).dsn, other);

  // The register, then 取消 in the first use (the register has no authority yet): the program ends,
  // and its next start finds what 【设置】 chose.
  login->openSettings = [this] { state->gDSN = registerPath(); };
  login->button(2)->click();
  // Replaces the prepared answer with a cancel: the program is told to end and false tells the
  // login that no authority was given.
  login->service().firstUse = [this] {
    ++firstUses;
    state->endProgram();
    return false;
  };
  attempt(*login, "clerk", "");
  EXPECT_EQ(firstUses, 1);
  EXPECT_EQ(programEnds, 1);
  const config::RudIni kept = config::readRudIni(iniPath());
  EXPECT_FALSE(kept.isOdbc);
  EXPECT_EQ(kept.dsn, registerPath());
  EXPECT_EQ(kept.mapLibFile, mapPath());
}

TEST_F(Login, FirstUseWhenTheParameterRowNamesNoAuthority) {
  writeCompleteIni();
  // Two blanks count as no authority, the same as a table without a row.
  addParameterRow("  ");
  EXPECT_EQ(connect("CLERK", ""), forms::LoginOutcome::Connected);
  EXPECT_EQ(firstUses, 1);
}

TEST_F(Login, EnterWalksFromTheNameToThePasswordAndEnterThereLogsIn) {
  writeCompleteIni();
  auto login = dialog();
  QStringList attempts;
  // Records the attempts instead of connecting, so the test is about keys and focus alone.
  // Returning Refused keeps the dialog open for the second Enter.
  login->attempt = [&attempts](const QString& user, const QString& password) {
    attempts << user + u'/' + password;
    return forms::LoginOutcome::Refused;
  };
  login->show();
  // Focus and key presses depend on a window that is really on screen, so the test waits for it
  // first.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(login.get()));
  login->text(0)->setFocus();
  QTest::keyClicks(login->text(0), "clerk");
  QTest::keyClick(login->text(0), Qt::Key_Return);
  EXPECT_EQ(login->focusWidget(), login->text(1));
  QTest::keyClicks(login->text(1), "pw");
  QTest::keyClick(login->text(1), Qt::Key_Return);
  // The name typed as clerk arrives in upper case, while the password arrives as typed.
  EXPECT_EQ(attempts, QStringList{"CLERK/pw"});
  // A refused login leaves the focus on 确认, where Enter tries again.
  QTest::keyClick(login->button(0), Qt::Key_Return);
  EXPECT_EQ(attempts, QStringList({"CLERK/pw", "CLERK/pw"}));
}

TEST_F(Login, TheFourthRefusedPasswordEndsTheProgram) {
  ASSERT_TRUE(db::setFilePassword(registerDb(), "secret").ok);
  writeCompleteIni();
  auto login = dialog();
  // Attempts 1 to 3 each show the message, raise the count and clear the name. The fourth ends the
  // program without a message, so the message count stays at 3.
  for (int i = 1; i <= 3; ++i) {
    attempt(*login, "clerk", "wrong");
    EXPECT_EQ(invalidMessages(), i);
    EXPECT_EQ(login->failedAttempts(), i);
    EXPECT_TRUE(login->text(0)->text().isEmpty());
    EXPECT_EQ(programEnds, 0);
  }
  attempt(*login, "clerk", "wrong");
  EXPECT_EQ(invalidMessages(), 3);
  EXPECT_EQ(programEnds, 1);
  // The file's real password must not turn up in a message.
  EXPECT_FALSE(messages.texts().join('|').contains("secret"));
}

TEST_F(Login, FileLoginChecksSystemUsersOnlyWithAPassword) {
  struct Case {
    const char* filePassword;
    QStringList users;
    const char* user;  // as the dialog passes it: upper case
    const char* password;
    forms::LoginOutcome expected;
  };
  // A password given by the user is what brings the table of users into play. The table holds
  // admin and the login passes ADMIN, so names match regardless of case; the file password does
  // not, and Secret fails against secret.
  const Case cases[] = {
      {"", {}, "ANYONE", "", forms::LoginOutcome::Connected},
      {"", {"admin"}, "ANYONE", "", forms::LoginOutcome::Connected},  // an empty password checks no user
      {"", {"admin"}, "GUEST", "x", forms::LoginOutcome::BadCredentials},
      {"secret", {"admin"}, "ADMIN", "secret", forms::LoginOutcome::Connected},
      {"secret", {"admin"}, "BOB", "secret", forms::LoginOutcome::BadCredentials},
      {"secret", {}, "BOB", "secret", forms::LoginOutcome::Connected},  // an empty table admits everyone
      {"secret", {}, "BOB", "Secret", forms::LoginOutcome::BadCredentials},
  };
  writeCompleteIni();
  addParameterRow();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.filePassword) + "/" + c.user + "/" + c.password);
    // Users and file password are set anew for every case, because the register file carries over
    // from one to the next. An empty filePassword takes the previous case's password off again.
    ASSERT_TRUE(registerDb().execute("delete from 系统用户").ok);
    for (const QString& user : c.users) ASSERT_TRUE(registerDb().insertRow("系统用户", {"用户ID"}, {user}).ok);
    ASSERT_TRUE(db::setFilePassword(registerDb(), c.filePassword).ok);
    freshState();
    EXPECT_EQ(connect(c.user, c.password), c.expected);
  }
  // Three of the seven cases are refused with BadCredentials, and still none of them ends the
  // program.
  EXPECT_EQ(programEnds, 0);
}

TEST_F(Login, FailuresOtherThanCredentialsShowOnlyTheirOwnMessage) {
  struct Case {
    const char* name;
    std::function<void()> prepare;
    QString message;
  };
  const QString emptyFile = folder.filePath("empty.mdb");
  {
    db::Connection other;
    ASSERT_TRUE(other.createFile(emptyFile).ok);
    // One unrelated table makes this a valid database that opens without trouble, so the login has
    // to notice the absent register tables by itself.
    ASSERT_TRUE(other.execute("create table 别的表 (a integer)").ok);
  }
  const Case cases[] = {
      {"no required table",
       [&] {
         ASSERT_TRUE(config::writeRudIni(iniPath(), {false, emptyFile, mapPath()}).ok());
       },
       "不能找到采矿权数据库中必需的数据表！\r请检查您的权限，并确认是否为采矿权数据库！"},
      {"map library missing",
       [&] {
         ASSERT_TRUE(config::writeRudIni(iniPath(), {false, registerPath(), folder.filePath("none.gpkg")}).ok());
       },
       "图库文件" + folder.filePath("none.gpkg") + "打开失败! \r\n请确认图库文件未被破坏！并正确设置图库文件路径。"},
      {"server library with a database file",
       [&] {
         ASSERT_TRUE(config::writeRudIni(iniPath(), {false, registerPath(), "odbc:maplib"}).ok());
       },
       "服务器图库maplib打开失败! \r\n服务器图库须使用ODBC数据源连接！请正确设置数据库连接。"},
      {"database file missing",
       [&] {
         ASSERT_TRUE(config::writeRudIni(iniPath(), {false, folder.filePath("none.mdb"), mapPath()}).ok());
       },
       "【" + folder.filePath("none.mdb") + "】文件不存在，无法打开！"},
      {"a file that is no database",
       [&] {
         QFile notes(folder.filePath("notes.mdb"));
         ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
         // The file exists and is not empty, so only its content shows that it is no database.
         notes.write(QByteArray(4096, 'x'));
         notes.close();
         ASSERT_TRUE(config::writeRudIni(iniPath(), {false, folder.filePath("notes.mdb"), mapPath()}).ok());
       },
       "【" + folder.filePath("notes.mdb") + "】不是数据库文件，无法打开！"},
  };
  addParameterRow();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    messages.shown.clear();
    c.prepare();
    freshState();
    auto login = dialog();
    // Four attempts are one more than the dialog allows for wrong passwords. If these failures
    // were counted, the last attempt would end the program.
    for (int i = 0; i < 4; ++i) attempt(*login, "clerk", "");
    EXPECT_EQ(login->failedAttempts(), 0);
    EXPECT_EQ(invalidMessages(), 0);
    EXPECT_EQ(programEnds, 0);
    if (!c.message.isEmpty()) {
      // The same message has to come at every attempt, so the first failure must not change how
      // the next one is reported.
      EXPECT_EQ(messages.texts().count(c.message), 4);
    }
  }
}

TEST_F(Login, StructureVersionQuestions) {
  struct Case {
    const char* version;
    ui::MsgAnswer answer;
    forms::LoginOutcome expected;
    QString message;
  };
  const QString older =
      "Orvane数据结构已更新,请使用[RELMOR]对【register.mdb】库进行升级。\r\r   继续运行将出现不可欲知的错误,继续?";
  // With an older structure the answer decides: No ends the program, Yes goes on. The newer
  // structure is tried with Yes alone.
  const Case cases[] = {
      {"CK3.1", ui::MsgAnswer::No, forms::LoginOutcome::Ended, older},
      {"CK3.1", ui::MsgAnswer::Yes, forms::LoginOutcome::Connected, older},
      {"CK9.9", ui::MsgAnswer::Yes, forms::LoginOutcome::Connected, "Orvane需要升级..."},
  };
  writeCompleteIni();
  addParameterRow();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    setVersion(c.version);
    messages.shown.clear();
    messages.answers = {c.answer};
    // The counter and the message list add up over the cases, so both start afresh before the next
    // login.
    programEnds = 0;
    freshState();
    EXPECT_EQ(connect("CLERK", ""), c.expected);
    ASSERT_FALSE(messages.shown.isEmpty());
    EXPECT_EQ(messages.shown.first().text, c.message);
    EXPECT_EQ(messages.shown.first().title, "提示");
    EXPECT_EQ(programEnds, c.expected == forms::LoginOutcome::Ended ? 1 : 0);
    EXPECT_TRUE(state->gDBUpgraded);
    // The version is stored only when the login goes on; after No it is still empty, although
    // gDBUpgraded is already set.
    EXPECT_EQ(state->gDBVersion.isEmpty(), c.expected == forms::LoginOutcome::Ended);
  }
}

TEST_F(Login, AStructureThatCannotBeCheckedIsWarnedAboutAndTheLoginGoesOn) {
  struct Case {
    const char* name;
    std::function<void()> prepare;
    QString reason;
  };
  const Case cases[] = {
      {"template missing", [&] { ASSERT_TRUE(QFile::remove(folder.filePath("采矿权.SYS"))); },
       "无法打开模板数据库采矿权.SYS: 找不到数据库文件: " + folder.filePath("采矿权.SYS")},
      {"数据库参数 without a row",
       [&] { ASSERT_TRUE(registerDb().execute(QStringLiteral("delete from ") + schema::kVersionTable).ok); },
       "数据库的数据库参数表中没有版本号。"},
  };
  writeCompleteIni();
  addParameterRow();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.prepare();
    messages.shown.clear();
    freshState();
    // A value the login would not leave behind. Finding 0 afterwards proves that the login set it,
    // even though the check itself could not be done.
    state->gDBCheckResult = -1;
    EXPECT_EQ(connect("CLERK", ""), forms::LoginOutcome::Connected);
    ASSERT_FALSE(messages.shown.isEmpty());
    EXPECT_EQ(messages.shown.first().text.toStdString(),
              ("无法检查数据库结构版本，按当前结构继续运行。\r\n" + c.reason).toStdString());
    EXPECT_EQ(messages.shown.first().icon, ui::MsgIcon::Warning);
    EXPECT_EQ(state->gDBCheckResult, 0);
    EXPECT_TRUE(state->gMainConn->isOpen());
    EXPECT_EQ(programEnds, 0);
  }
}

TEST_F(Login, ASuccessfulLoginLeavesLogIniCachesAndParameters) {
  addParameterRow("110000 北京市", "1500");
  // The name is longer than the 20 characters the mineral cache keeps, so it shows the cut, while
  // the shorter names show the padding.
  ASSERT_TRUE(registerDb()
                  .insertRow("矿产代码词表", {"矿类", "矿产代码", "矿产名称"},
                             {99, 99001, "一个名称长达二十五个字符的非常非常非常长的矿产名"})
                  .ok);
  // A file with a comment, a lower-case key, full paths and a key the program does not know. The
  // login reads it and writes it back as its own four lines, without the comment and OTHER.
  ASSERT_TRUE(TextFile::writeLines(iniPath(), {"' comment", "[采矿权]", "isodbc=no", "DSN=" + registerPath(),
                                               "GDSN=" + mapPath(), "OTHER=1"})
                  .ok());
  auto login = dialog();
  attempt(*login, "clerk", "");
  ASSERT_EQ(login->result(), QDialog::Accepted);
  EXPECT_EQ(firstUses, 0);

  EXPECT_EQ(state->gUserName, "CLERK");
  EXPECT_EQ(state->gUnitCode, "110000 北京市");
  EXPECT_EQ(state->gUseFeeRate, "1500");
  EXPECT_FALSE(state->gRemindExpiry);
  EXPECT_TRUE(state->gRemindOverdue);
  EXPECT_EQ(state->gAheadDays, "60");
  EXPECT_EQ(state->gDocNo1, "京国土");
  EXPECT_EQ(state->gDBCheckResult, 0);
  EXPECT_TRUE(state->gDBUpgraded);
  EXPECT_EQ(state->gDateSep, QChar('/'));
  EXPECT_EQ(state->gCurEntityOID, -1);
  EXPECT_GT(state->gMapHandle, 0);
  EXPECT_TRUE(state->rCompoundMap.isOpen());
  ASSERT_TRUE(state->mapWindow);
  // The map window is loaded with its map during the login but stays hidden.
  EXPECT_FALSE(mapwindow::loadedMapWindow(*state)->isVisible());
  EXPECT_TRUE(mapwindow::loadedMapWindow(*state)->oCompoundMap().isOpen());
  EXPECT_TRUE(state->gMapDB && state->gMapDB->isOpen());

  EXPECT_EQ(fileLines("rud.ini"), (QStringList{"[采矿权]", "ISODBC=NO", "DSN=register.mdb", "GDSN=map.gpkg"}));
  const QStringList log = fileLines("VOR.LOG");
  // Five lines are the least a new log can have: header, creation line, blank line, day header and
  // the login entry. The day header therefore stands directly above the entry.
  ASSERT_GE(log.size(), 5);
  EXPECT_TRUE(log.last().endsWith("：用户【CLERK】登录"));
  EXPECT_TRUE(log.at(log.size() - 2).startsWith('['));

  ASSERT_FALSE(state->gMineralCache.empty());
  ASSERT_FALSE(state->gDicCache.empty());
  EXPECT_LE(state->gMineralCache.size(), 500u);
  // Exactly 20 characters for every entry: shorter names are filled up and longer ones cut.
  for (const glossary::MineralCode& m : state->gMineralCache) EXPECT_EQ(m.name.size(), 20);
  const auto longName = std::find_if(state->gMineralCache.begin(), state->gMineralCache.end(),
                                     [](const glossary::MineralCode& m) { return m.code == 99001; });
  ASSERT_NE(longName, state->gMineralCache.end());
  EXPECT_EQ(longName->name, QString("一个名称长达二十五个字符的非常非常非常长的矿产名").left(20));
  EXPECT_TRUE(messages.shown.isEmpty()) << messages.texts().join('\n').toStdString();
}

TEST_F(Login, FirstUseOnAnEmptyParameterTable) {
  writeCompleteIni();
  EXPECT_EQ(connect("CLERK", ""), forms::LoginOutcome::Connected);
  EXPECT_EQ(firstUses, 1);
  // The authority comes from the prepared first-use answer, since the table has no row to supply
  // one.
  EXPECT_EQ(state->gUnitCode, "100000 Ostrovar");
  EXPECT_TRUE(state->gRemindExpiry);
}

TEST_F(Login, ResourceTaxMovesOnlyIntoEmptyPriceColumns) {
  writeCompleteIni();
  addParameterRow();
  const QStringList columns{"申请序号", "应缴资源税", "应缴采矿权价款", "减免资源税", "减免采矿权价款"};
  // Application 1 has its price columns empty, one as 0 and one as null, so both forms are tested.
  // Application 2 already has prices of 80 and 5.
  ASSERT_TRUE(registerDb().insertRow("采矿转让登记", columns, {1, 120, 0, 10, QVariant()}).ok);
  ASSERT_TRUE(registerDb().insertRow("采矿转让登记", columns, {2, 50, 80, 0, 5}).ok);
  const auto row = [this](int sqxh) {
    return readRows(registerDb().query(
                        "select 应缴资源税,应缴采矿权价款,减免资源税,减免采矿权价款 from 采矿转让登记 where 申请序号=?",
                        {sqxh}))
        .at(0);
  };

  // From this version on the tax stays where it is: the login succeeds and the 120 has not moved.
  setVersion("CK3.2");
  messages.answers = {ui::MsgAnswer::Yes};
  ASSERT_EQ(connect("CLERK", ""), forms::LoginOutcome::Connected);
  EXPECT_EQ(row(1).number("应缴资源税"), 120);

  setVersion("CK3.1");
  freshState();
  messages.answers = {ui::MsgAnswer::Yes};
  ASSERT_EQ(connect("CLERK", ""), forms::LoginOutcome::Connected);
  EXPECT_EQ(row(1).number("应缴资源税"), 0);
  // With the older version the 120 moves to the price and the 10 to the reduced price, and both
  // tax columns become 0.
  EXPECT_EQ(row(1).number("应缴采矿权价款"), 120);
  EXPECT_EQ(row(1).number("减免资源税"), 0);
  EXPECT_EQ(row(1).number("减免采矿权价款"), 10);
  // A price already entered keeps its amount, and so does the tax beside it.
  EXPECT_EQ(row(2).number("应缴资源税"), 50);
  EXPECT_EQ(row(2).number("应缴采矿权价款"), 80);
  EXPECT_EQ(row(2).number("减免采矿权价款"), 5);
}

TEST_F(Login, PendingLayerHoldsTheAcceptedApplicationsWithCoordinates) {
  writeCompleteIni();
  addParameterRow();
  // One ring of three points, each given as a number and two coordinates. At 30 characters the
  // text is just long enough to be drawn; the next one differs by a single character and is left
  // out.
  const QString thirty = "1,3,1,17,9,2,18,9,3,18,10,,,,,";
  const QString twentyNine = "1,3,1,17,9,2,18,9,3,18,1,,,,,";
  ASSERT_EQ(thirty.size(), 30);
  ASSERT_EQ(twentyNine.size(), 29);
  // The project type decides the first five: 10 and 99 are drawn, 0, 100 and 1010 are not.
  // Applications 6 and 7 have an accepted type and fail on their coordinates.
  addPending(1, 0, thirty);
  addPending(2, 10, thirty);
  addPending(3, 99, thirty);
  addPending(4, 100, thirty);
  addPending(5, 1010, thirty);
  addPending(6, 10, twentyNine);
  // The side from 17,9 to 18,10 and the side from 18,9 to 17,10 meet at 17.5,9.5, so the ring
  // encloses no proper area.
  addPending(7, 10, "1,4,1,17,9,2,18,10,3,18,9,4,17,10,,,,,");  // a ring that crosses itself
  ASSERT_EQ(connect("CLERK", ""), forms::LoginOutcome::Connected);
  EXPECT_EQ(pendingFigures(), 2);
  EXPECT_EQ(pendingRows(), (QStringList{"2", "3"}));

  // The next login rebuilds it: a completed application's figure is gone.
  ASSERT_TRUE(registerDb().execute("update 采矿申请登记 set 项目类型=1010 where 申请序号=2").ok);
  freshState();
  ASSERT_EQ(connect("CLERK", ""), forms::LoginOutcome::Connected);
  EXPECT_EQ(pendingFigures(), 1);
  EXPECT_EQ(pendingRows(), QStringList{"3"});
  EXPECT_TRUE(messages.shown.isEmpty()) << messages.texts().join('\n').toStdString();
}

// What other programs see of a file's commits: SQLite's data version, as a connection of their own reads it.
class FileWatch {
 public:
  explicit FileWatch(const QString& path) {
    sqlite3* raw = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
    // Takes the handle even if opening failed, because SQLite usually returns one then too and it
    // still has to be closed. The failure shows up later as version -1.
    mDb.reset(raw);
  }
  // The value changes when another connection commits to the file, and it can only be compared
  // with earlier values from the same connection. A watch must therefore live through all the
  // logins it compares. Returns -1 if the file cannot be read.
  qint64 version() const {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(mDb.get(), "PRAGMA data_version", -1, &raw, nullptr) != SQLITE_OK) return -1;
    const qint64 version = sqlite3_step(raw) == SQLITE_ROW ? sqlite3_column_int64(raw, 0) : -1;
    sqlite3_finalize(raw);
    return version;
  }

 private:
  struct Closer {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
  };
  std::unique_ptr<sqlite3, Closer> mDb;
};

TEST_F(Login, ALoginThatFindsTheMapLibraryAsItNeedsItWritesNothing) {
  writeCompleteIni();
  addParameterRow();
  addPending(2, 10, "1,3,1,17,9,2,18,9,3,18,10,,,,,");
  // Both watches are opened before the first login: figures and attribute rows are in two files,
  // and either could be written without the other.
  const FileWatch library(mapPath());
  const FileWatch attributes(mapengine::MapLibrary::attributeDatabasePathFor(mapPath()));
  const qint64 libraryBefore = library.version();
  const qint64 attributesBefore = attributes.version();
  ASSERT_GE(libraryBefore, 0);
  ASSERT_GE(attributesBefore, 0);
  ASSERT_EQ(connect("CLERK", ""), forms::LoginOutcome::Connected);  // draws the pending application
  const qint64 libraryDrawn = library.version();
  const qint64 attributesDrawn = attributes.version();
  // This proves that the watches notice a login's commits; without it, the equal versions further
  // down would mean nothing.
  EXPECT_NE(libraryDrawn, libraryBefore);
  EXPECT_NE(attributesDrawn, attributesBefore);

  freshState();
  ASSERT_EQ(connect("CLERK", ""), forms::LoginOutcome::Connected);
  EXPECT_EQ(pendingFigures(), 1);
  // The layer already matches the register, so the second login must not commit anything to either
  // file.
  EXPECT_EQ(library.version(), libraryDrawn);
  EXPECT_EQ(attributes.version(), attributesDrawn);
  EXPECT_TRUE(messages.shown.isEmpty()) << messages.texts().join('\n').toStdString();
}

TEST_F(Login, AMissingPendingLayerIsCreatedWithItsAttributeTable) {
  writeCompleteIni();
  addParameterRow();
  addPending(2, 10, "1,3,1,17,9,2,18,9,3,18,10,,,,,");
  {
    // Library and attribute connection live in this block only, so both are closed before the
    // login opens the same files.
    mapengine::MapLibrary library;
    ASSERT_EQ(library.open(mapPath()), mapengine::MapError::None);
    ASSERT_EQ(library.deleteLayer(testworld::kPendingTable), mapengine::MapError::None);
    db::Connection mapDb;
    ASSERT_TRUE(mapDb.openFile(library.attributeDatabasePath()).ok);
    ASSERT_TRUE(mapDb.execute("drop table 采矿申请受理").ok);
  }
  ASSERT_EQ(connect("CLERK", ""), forms::LoginOutcome::Connected);
  EXPECT_EQ(pendingFigures(), 1);
  EXPECT_EQ(pendingRows(), QStringList{"2"});
  // The layer has to be part of the map the window shows, not just present in the library.
  EXPECT_GE(mapwindow::loadedMapWindow(*state)->oCompoundMap().position(testworld::kPendingTable), 0);
  EXPECT_TRUE(messages.shown.isEmpty()) << messages.texts().join('\n').toStdString();
}

TEST_F(Login, AFailedRebuildKeepsTheOldFiguresAndSaysWhy) {
  writeCompleteIni();
  addParameterRow();
  addPending(2, 10, "1,3,1,17,9,2,18,9,3,18,10,,,,,");
  addPending(3, 10, "1,3,1,27,9,2,28,9,3,28,10,,,,,");
  ASSERT_EQ(connect("CLERK", ""), forms::LoginOutcome::Connected);
  ASSERT_EQ(pendingFigures(), 2);
  // Read now, because freshState replaces the state that knows the path.
  const QString attributes = state->oSpaDB.attributeDatabasePath();
  freshState();
  {
    // An attribute table that refuses the new rows.
    db::Connection mapDb;
    ASSERT_TRUE(mapDb.openFile(attributes).ok);
    ASSERT_TRUE(mapDb.execute("drop table 采矿申请受理").ok);
    // The third column may not be null and the login supplies no value for it, so inserting the
    // rows fails. The table is also empty and no longer matches the two figures, which is what
    // makes the login rebuild.
    ASSERT_TRUE(
        mapDb.execute("create table 采矿申请受理 (OID integer not null, 申请序号 text not null, 备注 text not null)")
            .ok);
  }
  ASSERT_EQ(connect("CLERK", ""), forms::LoginOutcome::Connected);
  // The figures are replaced together with their rows or not at all: the failed insert leaves both
  // old figures in place, and the login still connects.
  EXPECT_EQ(pendingFigures(), 2);
  ASSERT_EQ(messages.shown.size(), 1);
  EXPECT_TRUE(messages.shown.first().text.startsWith(
      "地理底图上[采矿申请受理]图层未能更新，原有图形保留。\r\n图形属性表写入失败"))
      << messages.shown.first().text.toStdString();
}

}  // namespace

namespace {

TEST_F(Login, WorkInterruptedAfterTheLibraryCommitIsSettledFirstAndSaid) {
  writeCompleteIni();
  addParameterRow();
  const QString coords = "1,3,1,17,9,2,18,9,3,18,10,,,,,";
  addPending(2, 10, coords);
  {
    // A completion whose register commit never happened, and whose settling failed too: the library
    // holds the right's figure, the register still the pending application.
    mapengine::MapLibrary library;
    ASSERT_EQ(library.open(mapPath()), mapengine::MapError::None);
    // Stops the work just before the register commits, when the library has already committed.
    // This is the gap in which the two can disagree.
    mapengine::UnitOfWork::setFaultHook(
        library, [](mapengine::FaultPoint point) { return point == mapengine::FaultPoint::BeforeRegisterCommit; });
    // The function passed here is meant to redraw the cases from the register. Returning an error
    // text makes that fail as well, so the work stays noted as unfinished for the next login.
    mapengine::UnitOfWork unit(
        library, &registerDb(),
        [](mapengine::UnitOfWork&, const QList<mapengine::CaseRef>&) { return QStringLiteral("重绘失败"); },
        "申请序号2办理完成");
    // Made inside the unit, so it is lost with the register's commit and application 2 remains
    // pending.
    ASSERT_TRUE(registerDb().execute("update 采矿申请登记 set 项目类型=1010 where 申请序号=2").ok);
    const qint64 oid = casecoords::Draw_CoodEntity(library, coords, "采矿申请登记").oid;
    ASSERT_GT(oid, 0);
    ASSERT_TRUE(unit.insertRows("采矿申请登记", {{oid, "2"}}));
    // Names the case in both layers, as a completion moves it from the pending layer to the rights
    // layer and either may need to be redrawn.
    unit.noteCases({{"采矿申请登记", "2"}, {testworld::kPendingTable, "2"}});
    EXPECT_EQ(unit.commit().status, mapengine::WorkStatus::RecoveryPending);
    // The hook is removed so that it cannot interrupt later work.
    mapengine::UnitOfWork::setFaultHook(library, {});
  }
  ASSERT_EQ(connect("CLERK", ""), forms::LoginOutcome::Connected);
  // The register decides: it knows no completed application 2, so the right's figure and its row
  // go and the pending figure is there.
  EXPECT_EQ(state->oSpaDB.layer("采矿申请登记").entityCount(), 0);
  EXPECT_EQ(readValue(state->gMapDB->scalar("select count(*) from 采矿申请登记")).toInt(), 0);
  EXPECT_EQ(pendingRows(), QStringList{"2"});
  ASSERT_EQ(messages.shown.size(), 1);
  EXPECT_EQ(messages.shown.first().text,
            "上次有操作被中断，已按登记库更正其图形：\r\n申请序号2办理完成\r\n请核对这些项目在登记库中的状态。");
  // Nothing may stay noted as unfinished, or the next login would settle the same work and report
  // it again.
  EXPECT_TRUE(mapengine::UnitOfWork::unfinished(state->oSpaDB)->isEmpty());
}

}  // namespace
