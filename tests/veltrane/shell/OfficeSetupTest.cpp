// An office set up on a PostgreSQL server as the README's office section tells an administrator, step
// by step, with the staged files only: the register and the map library made by office_postgres.sql
// run by the server's superuser through psql under the office's authority, a login role per clerk in
// the clerks' group and nothing more, an ODBC data source in an odbc.ini of the README's form named by
// ODBCINI, and two program folders on the server library. The first clerk chooses the connection in
// 【设置】 (服务器图库), logs in and completes a case; the second clerk's rud.ini is written by hand,
// and the second clerk logs in and completes a case too; neither is asked for the authority. Each
// clerk is a process of its own, as on a machine of its own. A run of the script that stops leaves
// no database of the office's name, and the next run goes through. An office made by the previous
// version's script (kept as a fixture) is upgraded in one run, after a run that stops and changes
// nothing, and its clerks (of the groups that version shared among offices) log in and work the same
// way. Skipped without the test server.
#include "support/ChildTests.h"
#include "support/OfficeServer.h"
#include "support/ScriptedMessages.h"
#include "support/TempProgramFolder.h"
#include "tests/veltrane/shell/ClerkDesk.h"

#include "common/core/db/OfficeScript.h"
#include "common/core/db/SqlQuote.h"
#include "common/core/helpers/OperationLog.h"
#include "common/core/helpers/RudIni.h"
#include "common/core/runtime/ProgramFolder.h"
#include "common/core/text/TextFile.h"
#include "forms/shell/FirstUse.h"
#include "forms/shell/SetODBC.h"
#include "mapengine/MapLibrary.h"
#include "mapengine/serverstore/ServerLocation.h"
#include "veltrane/map/LayerManager.h"
#include "veltrane/map/LibraryLayerCopy.h"
#include "veltrane/map/MapWindowLoader.h"
#include "veltrane/session/AppState.h"
#include "veltrane/shell/LogON.h"
#include "veltrane/shell/LoginService.h"

#include <gtest/gtest.h>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTreeWidget>

namespace {

const char* const kClerkVariable = "MRR_OFFICE_CLERK";
const QString kAuthority = QStringLiteral("430000");
const QString kDataSource = QStringLiteral("kyq");
const QString kServerLibrary = QStringLiteral("odbc:") + db::kOfficeMapSchema;  // GDSN of the README
const QString kImportedLayer = QStringLiteral("办公图层");

// What a clerk's machine is given: its program folder, the clerk's role and password, its number,
// and whether this is the office's first login.
struct ClerkMachine {
  QString folder;
  QString user;
  QString password;
  int clerk = 0;
  bool firstLogin = false;

  QString toText() const {
    return QStringList{folder, user, password, QString::number(clerk), firstLogin ? "1" : "0"}.join(u'|');
  }
  static ClerkMachine fromText(const QString& text) {
    const QStringList parts = text.split(u'|');
    if (parts.size() != 5) return {};
    return {parts[0], parts[1], parts[2], parts[3].toInt(), parts[4] == u"1"};
  }
};

class OfficeSetup : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!server.available()) GTEST_SKIP() << "MRR_TEST_PORT not set (no test server)";
    const QString pid = QString::number(QCoreApplication::applicationPid());
    database = QStringLiteral("kyq_office_%1").arg(pid);
    // Within the login box's 15 characters.
    clerks = {QStringLiteral("CLERKA_%1").arg(pid), QStringLiteral("CLERKB_%1").arg(pid)};
    dropAll();
  }
  void TearDown() override {
    if (server.available()) dropAll();
    // The later tests of this program reach the test server through the data sources it named.
    if (givenOdbcIni.isNull())
      qunsetenv("ODBCINI");
    else
      qputenv("ODBCINI", givenOdbcIni);
  }
  void dropAll() { server.dropOffice(database, clerks); }
  // A clerk's program folder: the fixed files of the staged program folder (not what a program
  // writes there while it runs).
  QString programFolder(const QString& name) {
    const QString folder = work.filePath(name);
    const QDir staged(TempProgramFolder::stagedFolder());
    const QStringList working{QStringLiteral("rud.ini"), QStringLiteral("VOR.LOG"), QStringLiteral("veltrane.ini")};
    EXPECT_TRUE(QDir().mkpath(folder));
    for (const QString& file : staged.entryList(QDir::Files)) {
      if (QFileInfo(staged.filePath(file)).isExecutable() || working.contains(file, Qt::CaseInsensitive)) continue;
      EXPECT_TRUE(QFile::copy(staged.filePath(file), QDir(folder).filePath(file))) << file.toStdString();
    }
    return folder;
  }

  static QString password(const QString& clerk) { return QStringLiteral("pw;") + clerk.left(6); }

  // The clerks' machines on the office's database: the data source as the README's odbc.ini names it,
  // the first machine's connection chosen in 【设置】, the second's rud.ini written by hand; each clerk
  // logs in and completes a case, the first brings a layer into the library and the second deletes it.
  void clerksWork() {
    const QString odbcIni = work.filePath(QStringLiteral("odbc.ini"));
    {
      QFile file(odbcIni);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(QStringLiteral("[%1]\nDriver=PostgreSQL Unicode\nServername=127.0.0.1\nPort=%2\nDatabase=%3\n")
                     .arg(kDataSource, server.port, database)
                     .toUtf8());
    }
    qputenv("ODBCINI", QFile::encodeName(odbcIni));
    const QString secondFolder = programFolder(QStringLiteral("clerk-b"));
    ASSERT_TRUE(TextFile::writeLines(QDir(secondFolder).filePath(QStringLiteral("rud.ini")),
                                     {QStringLiteral("[采矿权]"), QStringLiteral("ISODBC=YES"), "DSN=" + kDataSource,
                                      "GDSN=" + kServerLibrary})
                    .ok());
    const ClerkMachine machines[] = {
        {programFolder(QStringLiteral("clerk-a")), clerks[0].toLower(), password(clerks[0]), 1, true},
        {secondFolder, clerks[1], password(clerks[1]), 2, false},
    };
    for (const ClerkMachine& machine : machines) {
      const std::vector<ChildRun> runs = runChildTests(QStringLiteral("OfficeClerk.LogsInAndCompletesANewRegistration"),
                                                       kClerkVariable, {machine.toText()}, 300000);
      ASSERT_EQ(runs.size(), 1u);
      EXPECT_TRUE(runs[0].finished && runs[0].exitCode == 0) << runs[0].output.toStdString();
    }
    // A right completed by each clerk under the office's authority.
    const auto completed = server.sql(
        database, QStringLiteral("select count(*) from 采矿申请登记 where 项目类型 > 1000 and 许可证号 like '%1%'")
                      .arg(kAuthority));
    EXPECT_EQ(completed.second.trimmed(), QStringLiteral("2")) << completed.second.toStdString();
    // The layer the first clerk brought in and the second deleted is gone with its tables; every table
    // of the library is still its owner's.
    const auto tables = server.sql(
        database, QStringLiteral("select count(*) filter (where c.relowner <> n.nspowner), count(*) filter (where "
                                 "c.relname = '%2') from pg_class c join pg_namespace n on n.oid = c.relnamespace "
                                 "where n.nspname = '%1' and c.relkind = 'r'")
                      .arg(db::kOfficeMapSchema, kImportedLayer));
    EXPECT_EQ(tables.second.trimmed(), QStringLiteral("0|0")) << tables.second.toStdString();
  }

  OfficeServer server;
  const QByteArray givenOdbcIni = qgetenv("ODBCINI");
  QString database;
  QStringList clerks;
  QTemporaryDir work;
};

TEST_F(OfficeSetup, TwoClerksCompleteACaseEachOnARegisterMadeAsTheReadmeSays) {
  // A run that stops (an authority 行政区代码 does not hold) leaves no database of the name; the next
  // run, with the authority mended, goes through.
  const auto stopped = server.makeOffice(database, QStringLiteral("999999"));
  EXPECT_FALSE(stopped.first);
  EXPECT_TRUE(stopped.second.contains(QStringLiteral("发证机关代码无效"))) << stopped.second.toStdString();
  EXPECT_EQ(server
                .sql(QStringLiteral("postgres"),
                     QStringLiteral("select count(*) from pg_database where datname = '%1'").arg(database))
                .second.trimmed(),
            QStringLiteral("0"));
  // The register, its rows and roles: the program folder's script, run once by the superuser.
  const auto made = server.makeOffice(database, kAuthority);
  ASSERT_TRUE(made.first) << made.second.toStdString();
  EXPECT_EQ(server
                .sql(QStringLiteral("postgres"),
                     QStringLiteral("select count(*) from pg_database where datname like '%1%'").arg(database))
                .second.trimmed(),
            QStringLiteral("1"));
  // A second run over the same database stops before changing anything.
  EXPECT_FALSE(server.makeOffice(database).first);

  // One login role per clerk, in the clerks' group (the README's statement, the password set apart).
  for (const QString& clerk : clerks) {
    const auto role =
        server.sql(QStringLiteral("postgres"), QStringLiteral("create role \"%1\" login in role %2")
                                                   .arg(clerk, db::quoteName(db::officeRoles(database).clerks)));
    ASSERT_TRUE(role.first) << role.second.toStdString();
    ASSERT_TRUE(server
                    .sql(QStringLiteral("postgres"),
                         QStringLiteral("alter role \"%1\" password '%2'").arg(clerk, password(clerk)))
                    .first);
  }

  // The clerks use the map library's rows (its tables they make and drop through its functions: the
  // layers) and are no members of its owner; they cannot change the register's structure.
  const auto rights = server.sql(
      database,
      QStringLiteral("select has_schema_privilege('%1', '%2', 'usage'), has_schema_privilege('%1', '%2', "
                     "'create'), bool_and(has_table_privilege('%1', c.oid, 'select, insert, update, delete')), "
                     "bool_and(pg_has_role('%1', c.relowner, 'usage')), count(*) > 0, "
                     "has_schema_privilege('%1', 'public', 'create') from pg_class c "
                     "join pg_namespace n on n.oid = c.relnamespace where n.nspname = '%2' and c.relkind = 'r'")
          .arg(clerks[0], db::kOfficeMapSchema));
  EXPECT_EQ(rights.second.trimmed(), QStringLiteral("t|f|t|f|t|f")) << rights.second.toStdString();

  clerksWork();
  // The office's authority, as the script was given it.
  const auto authority = server.sql(database, QStringLiteral("select 发证机关 from 参数表"));
  EXPECT_TRUE(authority.second.startsWith(kAuthority + u' ')) << authority.second.toStdString();
}

// What an office's rights look like, for a comparison before and after a run that stopped.
QString rightsOf(const OfficeServer& server, const QString& database) {
  return server
      .sql(database,
           QStringLiteral("select (select datacl::text from pg_database where datname = current_database()), "
                          "(select relacl::text from pg_class where oid = '采矿申请登记'::regclass), "
                          "to_regclass('序号分配') is null, (select count(*) from 参数表), (select nspacl::text from "
                          "pg_namespace where nspname = 'maplib'), (select pg_get_userbyid(datdba) from pg_database "
                          "where datname = current_database())"))
      .second;
}

TEST_F(OfficeSetup, AnOfficeOfThePreviousVersionIsUpgradedInOneRunAndItsClerksWorkOn) {
  // The office as the previous version's script made it (no authority, no 序号分配, the groups of
  // every office on the server shared), with its clerks in that shared group.
  const QString earlier = TempProgramFolder::fixturesFolder() + QStringLiteral("/office-earlier/office_postgres.sql");
  const auto made = server.runScript(earlier, database);
  ASSERT_TRUE(made.first) << made.second.toStdString();
  for (const QString& clerk : clerks)
    ASSERT_TRUE(server
                    .sql(QStringLiteral("postgres"), QStringLiteral("create role \"%1\" login password '%2' in role "
                                                                    "\"KYQ_CLERKS\"")
                                                         .arg(clerk, password(clerk)))
                    .first);
  const QString before = rightsOf(server, database);

  // A run that stops, at its checks (an authority 行政区代码 does not hold) or on its way (a function
  // of the register the office has changed), changes nothing; mended, it goes through.
  const auto stopped = server.upgradeOffice(database, {QStringLiteral("authority=999999")});
  EXPECT_FALSE(stopped.first);
  EXPECT_TRUE(stopped.second.contains(QStringLiteral("未作任何改动"))) << stopped.second.toStdString();
  EXPECT_EQ(rightsOf(server, database), before);
  const QString changedFunction = QStringLiteral(
      "drop function len(text); create function len(s text) returns bigint language sql as 'select 0::bigint'");
  ASSERT_TRUE(server.sql(database, changedFunction).first);
  const auto cut = server.upgradeOffice(database, {"authority=" + kAuthority});
  EXPECT_FALSE(cut.first);
  EXPECT_TRUE(cut.second.contains(QStringLiteral("len"))) << cut.second.toStdString();
  EXPECT_EQ(rightsOf(server, database), before);
  EXPECT_EQ(server
                .sql(QStringLiteral("postgres"), QStringLiteral("select count(*) from pg_roles where rolname = '%1'")
                                                     .arg(db::officeRoles(database).clerks))
                .second.trimmed(),
            QStringLiteral("0"));
  ASSERT_TRUE(server.sql(database, QStringLiteral("drop function len(text)")).first);
  const auto upgraded = server.upgradeOffice(database, {"authority=" + kAuthority});
  ASSERT_TRUE(upgraded.first) << upgraded.second.toStdString();
  for (const QString& clerk : clerks) EXPECT_TRUE(upgraded.second.contains(clerk)) << upgraded.second.toStdString();
  const QString after = rightsOf(server, database);
  EXPECT_NE(after, before);
  // Running it again changes nothing.
  const auto again = server.upgradeOffice(database, {"authority=" + kAuthority});
  ASSERT_TRUE(again.first) << again.second.toStdString();
  EXPECT_EQ(rightsOf(server, database), after);

  // The office is its own roles' now: the shared groups no longer reach it, its clerks are its group's.
  const db::OfficeRoles own = db::officeRoles(database);
  const auto roles = server.sql(
      database, QStringLiteral("select pg_get_userbyid(datdba) = '%1', has_database_privilege('KYQ_CLERKS', "
                               "current_database(), 'connect'), has_table_privilege('KYQ_CLERKS', '采矿申请登记', "
                               "'select'), pg_has_role('%3', '%2', 'member'), pg_has_role('%4', '%2', 'member') from "
                               "pg_database where datname = current_database()")
                    .arg(own.owner, own.clerks, clerks[0], clerks[1]));
  EXPECT_EQ(roles.second.trimmed(), QStringLiteral("t|f|f|t|t")) << roles.second.toStdString();
  clerksWork();
  const auto authority = server.sql(database, QStringLiteral("select 发证机关 from 参数表"));
  EXPECT_TRUE(authority.second.startsWith(kAuthority + u' ')) << authority.second.toStdString();
}

// 图层管理器's 引入: a layer of a library file with a figure and its attribute row comes into the
// server library, with a feature table and an attribute table made by the clerk's program.
void importALayer(forms::MapContext& context, const QString& folder) {
  const QString path = QDir(folder).filePath(QStringLiteral("引入.gpkg"));
  {
    mapengine::MapLibrary source;
    ASSERT_EQ(mapengine::MapLibrary::createEmpty(path), mapengine::MapError::None);
    ASSERT_EQ(source.open(path), mapengine::MapError::None);
    ASSERT_EQ(source.createLayer(kImportedLayer, mapengine::EntityType::Area, 1), mapengine::MapError::None);
    const qint64 oid = source.layer(kImportedLayer)
                           .addFigure(mapengine::Figure::area({{117, 39}, {117.01, 39}, {117.01, 39.01}, {117, 39}}))
                           .first();
    db::Connection rows;
    ASSERT_TRUE(rows.openFile(source.attributeDatabasePath()));
    ASSERT_TRUE(rows.execute("create table " + kImportedLayer + " (OID integer, 申请序号 varchar(50))"));
    ASSERT_TRUE(rows.execute("insert into " + kImportedLayer + " values (?, '1')", {oid}));
    ASSERT_EQ(source.layer(kImportedLayer).bindAttributeTable({}, kImportedLayer), mapengine::MapError::None);
  }
  mapwindow::LibraryLayerCopy copy(context);
  ASSERT_TRUE(copy.open(path));
  const mapwindow::LibraryLayerCopy::Result result = copy.importLayer(kImportedLayer);
  EXPECT_EQ(result.status, mapwindow::LibraryLayerCopy::Status::Copied) << result.failure.toStdString();
  copy.close();
}

// Logs in on the register (the authority is the office's already), completes a case.
// The first clerk then brings a layer into the map library (引入), the second deletes it (删除).
void logInAndComplete(const ClerkMachine& machine) {
  ProgramFolder::setPath(machine.folder);
  ScriptedMessages::Guard scripted;
  session::AppState state;
  mapwindow::installMapWindow(state);
  bool ended = false;
  state.endProgram = [&ended] { ended = true; };
  state.gLogFile = QDir(machine.folder).filePath(QStringLiteral("VOR.LOG"));
  files::OperationLog::CreateLogFile(state.gLogFile);

  veltrane::LogON login(state);
  if (machine.firstLogin) {
    // 【设置】: the data source, and the server library under the name it proposes.
    login.openSettings = [&state] {
      forms::SetODBC settings(state);
      settings.option(0)->click();
      settings.dsnList()->setEditText(kDataSource);
      settings.mapOption(1)->click();
      EXPECT_EQ(settings.mapSchema()->text(), db::kOfficeMapSchema);
      settings.confirm();
    };
    login.button(2)->click();
    EXPECT_EQ(config::readRudIni(config::rudIniPath()).mapLibFile, kServerLibrary) << "【设置】 keeps what it chose";
  }
  int firstUses = 0;
  login.service().firstUse = [&state, &firstUses, &scripted] {
    ++firstUses;
    forms::FirstUse dialog(state);
    for (int i = 0; i < dialog.tree()->topLevelItemCount(); ++i)
      if (dialog.tree()->topLevelItem(i)->data(0, Qt::UserRole).toString() == kAuthority)
        dialog.chooseEntry(dialog.tree()->topLevelItem(i));
    scripted.messages.answers = {ui::MsgAnswer::Ok};  // 确定 on the question that repeats the choice
    dialog.confirm();
    return dialog.result() == QDialog::Accepted;
  };
  login.text(0)->setText(machine.user);
  login.text(1)->setText(machine.password);
  login.confirm();
  ASSERT_EQ(login.result(), QDialog::Accepted) << scripted.messages.texts().join(u'\n').toStdString();
  EXPECT_FALSE(ended);
  EXPECT_EQ(firstUses, 0);
  EXPECT_TRUE(state.gUnitCode.startsWith(kAuthority));
  // The register's structure is the template's, and the clerk's role draws the pending layer again in
  // its table: nothing to warn about.
  EXPECT_TRUE(scripted.messages.texts().filter(QStringLiteral("版本")).isEmpty())
      << scripted.messages.texts().join(u'\n').toStdString();
  EXPECT_TRUE(scripted.messages.texts().filter(QStringLiteral("图层")).isEmpty())
      << scripted.messages.texts().join(u'\n').toStdString();
  // The map library is the server's, its attribute tables read on the clerk's second connection.
  EXPECT_EQ(state.oSpaDB.path(), mapengine::ServerLocation::of(db::kOfficeMapSchema));
  ASSERT_TRUE(state.gMapDB && state.gMapDB->isOpen());
  EXPECT_EQ(state.gMapDB->engine(), db::Engine::Odbc);
  EXPECT_TRUE(QDir(machine.folder).entryList({QStringLiteral("*.gpkg")}).isEmpty());

  ClerkDesk desk(*state.gMainConn, state.mapContext, machine.clerk, state.gLogFile, state.gUnitCode.left(6));
  const std::optional<DeskCase> prepared = desk.prepare(ClerkWork::NewRegistration);
  ASSERT_TRUE(prepared) << desk.failure().toStdString();
  EXPECT_TRUE(desk.complete(*prepared)) << desk.failure().toStdString()
                                        << scripted.messages.texts().join(u'\n').toStdString();

  if (machine.firstLogin) {
    importALayer(state.mapContext, machine.folder);
    EXPECT_TRUE(state.oSpaDB.layer(kImportedLayer).isValid());
  } else {
    mapwindow::LayerManager manager(state.mapContext);
    EXPECT_EQ(manager.deleteLayers({kImportedLayer}), QString());
    EXPECT_FALSE(state.oSpaDB.layer(kImportedLayer).isValid());
  }
}

// One clerk's machine of the test above; skipped unless started by it.
TEST(OfficeClerk, LogsInAndCompletesANewRegistration) {
  const QString value = childValue(kClerkVariable);
  if (value.isEmpty()) GTEST_SKIP() << "run by OfficeSetup only";
  logInAndComplete(ClerkMachine::fromText(value));
}

}  // namespace
