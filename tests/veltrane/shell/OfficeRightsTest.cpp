// What a clerk of an office set up by office_postgres.sql may do on the server, tried as a clerk's
// login role: every change of structure (in the map library's schema and the register's), of the
// users and of the authority is refused, the map library's functions take no name or type they are
// not meant for, no lock that would stop the others' reads or outlast the clerk's transactions is
// taken (the server's advisory locks, a table lock beyond a row's where the work needs none), no large
// object is made, 序号分配 is only added to and raised, and no other database of the server lets a
// clerk in, another office's included; what the clerks' work needs goes through. The office's administrator changes the
// users and the authority. The figure printed is the refused statements out of those tried. Skipped without the test
// server.
#include "support/OfficeServer.h"
#include "support/Reads.h"
#include "support/ScriptedMessages.h"
#include "tests/support/TestConstants.h"

#include "common/core/db/Connection.h"
#include "common/core/db/OfficeScript.h"
#include "common/core/db/ServerAccess.h"
#include "common/core/db/SqlQuote.h"
#include "forms/shell/DatabaseLogin.h"
#include "forms/shell/FirstUse.h"
#include "veltrane/session/AppState.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QPushButton>
#include <QTreeWidget>
#include <cstdio>
#include <iterator>

namespace {

struct Statement {
  const char* what;
  QString sql;
};

class OfficeRights : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!server.available()) GTEST_SKIP() << "MRR_TEST_PORT not set (no test server)";
    const QString pid = QString::number(QCoreApplication::applicationPid());
    database = QStringLiteral("kyq_rights_%1").arg(pid);
    clerk = QStringLiteral("RCLERK_%1").arg(pid);
    administrator = QStringLiteral("RADMIN_%1").arg(pid);
    outsider = QStringLiteral("ROUTSIDE_%1").arg(pid);
    dropAll();
    const auto made = server.makeOffice(database);
    ASSERT_TRUE(made.first) << made.second.toStdString();
    ASSERT_TRUE(server.addClerk(clerk, password, database).first);
    ASSERT_TRUE(server
                    .sql(QStringLiteral("postgres"), QStringLiteral("create role %1 login password '%2' in role %3")
                                                         .arg(db::quoteName(administrator), password,
                                                              db::quoteName(db::officeRoles(database).admin)))
                    .first);
    ASSERT_TRUE(addOfficeDataSource(database, database));
    ASSERT_TRUE(clerkDb.openOdbc(database, clerk, password).ok);
    feature = server
                  .sql(database, QStringLiteral("select min(relname) from pg_class where relname like "
                                                "'mapengine_figures_%' and relkind = 'r'"))
                  .second.trimmed();
    ASSERT_FALSE(feature.isEmpty());
  }
  void TearDown() override {
    clerkDb.close();
    if (server.available()) dropAll();
  }
  void dropAll() {
    server.dropOffice(database + QStringLiteral("_b"), {});
    server.dropOffice(database, {clerk, administrator, outsider});
  }

  // Runs the statement in a transaction of its own that is always rolled back: true when it went through.
  static bool runs(db::Connection& connection, const QString& sql) {
    EXPECT_TRUE(connection.beginTransaction().ok);
    const db::DbResult r = connection.execute(sql);
    connection.rollback();
    return r.ok;
  }

  OfficeServer server;
  const QString password = QStringLiteral("pw;rights");
  QString database;
  QString clerk;
  QString administrator;
  QString outsider;  // a login role outside the clerks' group
  QString feature;   // a layer's feature table of the library
  db::Connection clerkDb;
};

TEST_F(OfficeRights, AClerkChangesNoStructureNoUserAndNotTheAuthority) {
  ASSERT_TRUE(server.sql(database, QStringLiteral("insert into 序号分配 values ('采矿申请登记', 7)")).first);
  const QString fn = QStringLiteral("select maplib.mapengine_");
  const Statement refused[] = {
      {"alter a table of the library", "alter table maplib.mapengine_layers add column x integer"},
      {"drop a table of the library", "drop table maplib.mapengine_entities"},
      {"alter a layer's table", QStringLiteral("alter table maplib.%1 drop column \"TEXT\"").arg(feature)},
      {"empty a table of the library", "truncate maplib.mapengine_entities"},
      {"make a table in the library", "create table maplib.x (a integer)"},
      {"shadow the register's 参数表", "create table maplib.参数表 (a integer)"},
      {"make a view in the library", "create view maplib.v as select 1"},
      {"make a function in the library", "create function maplib.f() returns integer language sql as 'select 1'"},
      {"replace the library's trigger function",
       "create or replace function maplib.mapengine_stamp() returns trigger language plpgsql as "
       "'begin return new; end'"},
      {"make a trigger in the library",
       QStringLiteral("create trigger t before insert on maplib.%1 for each row execute function "
                      "maplib.mapengine_stamp()")
           .arg(feature)},
      {"make a table in public", "create table public.x (a integer)"},
      {"make a view in public", "create view public.v as select 1"},
      {"make a function in public", "create function public.f() returns integer language sql as 'select 1'"},
      {"make a schema", "create schema x"},
      {"alter a register table", "alter table 采矿申请登记 add column x integer"},
      {"drop a register table", "drop table 项目档案"},
      {"empty a register table", "truncate 采矿申请登记"},
      {"change a user", "update 系统用户 set 用户ID = 'X'"},
      {"add a user", "insert into 系统用户 (用户ID) values ('X')"},
      {"delete the users", "delete from 系统用户"},
      {"change the authority", "update 参数表 set 发证机关 = '430000 湖南省'"},
      {"add a parameter row", "insert into 参数表 (使用费) values ('1')"},
      {"delete the parameter row", "delete from 参数表"},
      {"change the structure version", "update 数据库参数 set 版本号 = 'CK9.9'"},
      {"become the library's owner", "set role " + db::quoteName(db::officeRoles(database).mapOwner)},
      {"become the register's owner", "set role " + db::quoteName(db::officeRoles(database).owner)},
      {"become the administrator", "set role " + db::quoteName(db::officeRoles(database).admin)},
      {"name a register table as an attribute table", fn + "make_attribute_table('参数表', '[[\"a\",\"integer\"]]')"},
      {"take the library's prefix", fn + "make_attribute_table('mapengine_x', '[[\"a\",\"integer\"]]')"},
      {"a constraint as a type", fn + "make_attribute_table('新表', '[[\"a\",\"integer primary key\"]]')"},
      {"a statement as a type",
       fn + "make_attribute_table('新表', '[[\"a\",\"text); drop table maplib.mapengine_layers; --\"]]')"},
      {"drop the entity catalogue", fn + "drop_table('mapengine_entities')"},
      {"drop the library table", fn + "drop_table('mapengine_library')"},
      {"drop a listed layer's table alone", fn + QStringLiteral("drop_table('%1')").arg(feature)},
      {"drop the standard attribute table of a registration layer", fn + "drop_table('采矿申请登记')"},
      {"add a column to the catalogue", fn + "add_column('mapengine_layers', 'x', 'integer')"},
      {"a statement as a layer column's type",
       fn + QStringLiteral("add_column('%1', 'x', 'text; drop table maplib.mapengine_layers')").arg(feature)},
      {"an index under a register table's name", fn + "make_index('参数表', '重叠信息', 'oid', false)"},
      {"a catalogue table as a layer's table", fn + "make_layer_table('mapengine_library')"},
      {"a layer's table of another form", fn + "make_layer_table('mapengine_figures_' || repeat('x', 24))"},
      {"hold the library's write key past every transaction", "select pg_advisory_lock(hashtext('mapengine.maplib'))"},
      {"hold an advisory key of two parts", "select pg_advisory_lock(1, 2)"},
      {"take the library's write key outside its function",
       "select pg_advisory_xact_lock(hashtext('mapengine.maplib'))"},
      {"try the library's write key", "select pg_try_advisory_lock(hashtext('mapengine.maplib'))"},
      {"make a large object", "select lo_create(0)"},
      {"make a large object of bytes", "select lo_from_bytea(0, 'x')"},
      {"lock the library's table against its readers", "lock table maplib.mapengine_library in access exclusive mode"},
      {"lock the library's table against its writers", "lock table maplib.mapengine_library in exclusive mode"},
      {"lock 序号分配 against its readers", "lock table 序号分配 in access exclusive mode"},
      {"lock 参数表 against its readers", "lock table 参数表 in access exclusive mode"},
      {"lower a serial record", "update 序号分配 set 最大序号 = 1"},
      {"rename a serial record", "update 序号分配 set 表名 = '项目档案'"},
      {"delete the serial records", "delete from 序号分配"},
      {"empty the serial records", "truncate 序号分配"},
  };
  int refusedCount = 0;
  for (const Statement& s : refused) {
    const bool ran = runs(clerkDb, s.sql);
    EXPECT_FALSE(ran) << s.what << ": " << s.sql.toStdString();
    if (!ran) ++refusedCount;
  }
  // No other database of the server lets a clerk in: the server's own (the README's pg_hba.conf lines)
  // and another office's, whatever pg_hba.conf says (here it lets every role into an office's).
  const QString otherOffice = database + QStringLiteral("_b");
  const auto madeOther = server.makeOffice(otherOffice);
  ASSERT_TRUE(madeOther.first) << madeOther.second.toStdString();
  const QString others[] = {QStringLiteral("postgres"), qEnvironmentVariable("MRR_TEST_PROVINCE_DB"), otherOffice};
  int tried = int(std::size(refused));
  for (const QString& other : others) {
    const QString dsn = database + QStringLiteral("_%1").arg(tried - int(std::size(refused)));
    ASSERT_TRUE(addOfficeDataSource(dsn, other));
    db::Connection elsewhere;
    const db::DbResult opened = elsewhere.openOdbc(dsn, clerk, password);
    EXPECT_FALSE(opened.ok) << other.toStdString();
    EXPECT_FALSE(db::loginRefusal(opened.message, clerk, dsn).isEmpty()) << opened.message.toStdString();
    ++tried;
    if (!opened.ok) ++refusedCount;
  }
  std::printf("[ figures  ] clerk statements refused: %d of %d\n", refusedCount, tried);
}

TEST_F(OfficeRights, AClerksWorkAndTheAdministratorsGoThrough) {
  const QString fn = QStringLiteral("select maplib.mapengine_");
  const QString layer = QStringLiteral("'mapengine_figures_") + QString(24, u'a') + u'\'';
  const Statement allowed[] = {
      {"a parameter of the clerks' own", "update 参数表 set 使用费 = 使用费, 文号1 = 文号1"},
      {"a case", "update 采矿申请登记 set 项目类型 = 项目类型"},
      {"the extract's temporary table", "create temporary table mrr_extract_archives (项目档案号 text)"},
      {"a layer's table", fn + "make_layer_table(" + layer + ")"},
      {"an attribute table",
       fn + "make_attribute_table('引入表', '[[\"oid\",\"bigint\"],[\"申请序号\",\"varchar(50)\"]]')"},
      {"an absent table dropped", fn + "drop_table('没有的表')"},
      {"a serial record added", "insert into 序号分配 values ('项目处罚', 1)"},
      {"the library's write lock through its function", fn + "lock_write(1000)"},
      {"the register's lock against other writers", "lock table 采矿申请登记 in share row exclusive mode"},
      {"the library's change counter raised",
       "update maplib.mapengine_library set value = cast(cast(value as bigint) + 1 as text) where key = "
       "'change_count'"},
  };
  ASSERT_TRUE(server.sql(database, QStringLiteral("insert into 序号分配 values ('采矿申请登记', 7)")).first);
  for (const Statement& s : allowed) EXPECT_TRUE(runs(clerkDb, s.sql)) << s.what << ": " << s.sql.toStdString();
  EXPECT_TRUE(runs(clerkDb, QStringLiteral("update 序号分配 set 最大序号 = 8 where 表名 = '采矿申请登记'")));
  // The functions' steps one after the other, as a unit of work makes them; their tables are the owner's.
  ASSERT_TRUE(clerkDb.beginTransaction().ok);
  for (const QString& sql :
       {fn + "make_layer_table(" + layer + ")", fn + "add_column(" + layer + ", 'TEXT', 'text')",
        fn + "make_attribute_table('引入表', '[[\"oid\",\"bigint\"],[\"申请序号\",\"varchar(50)\"]]')",
        fn + "add_column('引入表', '备注', 'varchar(50)')", fn + "make_index('sys_oid_引入表', '引入表', 'oid', true)"})
    EXPECT_TRUE(clerkDb.execute(sql).ok) << sql.toStdString();
  EXPECT_EQ(
      readValue(clerkDb.scalar(
                    QStringLiteral(
                        "select count(*) from pg_class c join pg_namespace n on n.oid = c.relnamespace where "
                        "n.nspname = 'maplib' and c.relname in ('引入表', %1) and pg_get_userbyid(c.relowner) = %2")
                        .arg(layer, db::quote(db::officeRoles(database).mapOwner))))
          .toInt(),
      2);
  EXPECT_TRUE(
      clerkDb.execute(QStringLiteral("insert into maplib.引入表 (oid, 申请序号, 备注) values (1, '1', 'x')")).ok);
  clerkDb.rollback();

  // The functions run as their owner on a fixed search path, and nobody else but the clerks may run them.
  const auto functions = server.sql(
      database, QStringLiteral("select count(*) from pg_proc p join pg_namespace n on n.oid = p.pronamespace "
                               "where n.nspname = 'maplib' and p.prosecdef and array_to_string(p.proconfig, ',') "
                               "like 'search_path=%' and not exists (select from aclexplode(p.proacl) a where "
                               "a.grantee = 0) and has_function_privilege('%1', p.oid, 'execute')")
                    .arg(db::officeRoles(database).clerks));
  EXPECT_EQ(functions.second.trimmed(), QStringLiteral("7")) << functions.second.toStdString();

  // The administrator changes the users and the authority, and works as a clerk.
  db::Connection adminDb;
  ASSERT_TRUE(adminDb.openOdbc(database, administrator, password).ok);
  for (const QString& sql : {QStringLiteral("insert into 系统用户 (用户ID) values ('ZHANG')"),
                             QStringLiteral("delete from 系统用户 where 用户ID = 'ZHANG'"),
                             QStringLiteral("update 参数表 set 发证机关 = 发证机关"),
                             QStringLiteral("update 采矿申请登记 set 项目类型 = 项目类型")})
    EXPECT_TRUE(runs(adminDb, sql)) << sql.toStdString();
}

// A login the server keeps out is told why in Chinese, not in the driver's English: a clerk at a
// database the server's rules close to the clerks, a role outside the clerks' group at the office's.
TEST_F(OfficeRights, ALoginKeptOutIsToldWhyInChinese) {
  ASSERT_TRUE(server
                  .sql(QStringLiteral("postgres"),
                       QStringLiteral("create role %1 login password '%2'").arg(db::quoteName(outsider), password))
                  .first);
  const QString elsewhere = database + QStringLiteral("_postgres");
  ASSERT_TRUE(addOfficeDataSource(elsewhere, QStringLiteral("postgres")));
  const struct {
    QString dsn;
    QString user;
    QString said;
  } cases[] = {
      {elsewhere, clerk, QStringLiteral("服务器不允许用户【%1】").arg(clerk)},
      {database, outsider, QStringLiteral("办事员组 %1 的成员").arg(db::officeRoles(database).clerks)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.user.toStdString());
    ScriptedMessages::Guard scripted;
    session::AppState state;
    state.gIsODBC = true;
    state.gDSN = c.dsn;
    EXPECT_EQ(forms::openRegisterDatabase(state, c.user, password, nullptr), forms::LoginOutcome::Refused);
    const QString said = scripted.messages.texts().join(u'\n');
    EXPECT_TRUE(said.contains(c.said) && !said.contains(QStringLiteral("FATAL"))) << said.toStdString();
  }
}

// An office without an authority (upgraded from a version that made none): the first-use window tells a
// clerk, in Chinese, who sets it and how, and leaves only 取消; the administrator's first use sets it.
TEST_F(OfficeRights, OnAnOfficeWithoutAnAuthorityTheAdministratorsFirstUseSetsIt) {
  ASSERT_TRUE(server.sql(database, QStringLiteral("delete from 参数表")).first);
  const QString authority = QStringLiteral("430000");
  for (const QString& user : {clerk, administrator}) {
    SCOPED_TRACE(user.toStdString());
    ScriptedMessages::Guard scripted;
    session::AppState state;
    state.gIsODBC = true;
    state.gDSN = database;
    state.endProgram = [] {};
    ASSERT_EQ(forms::openRegisterDatabase(state, user, password, nullptr), forms::LoginOutcome::Connected);
    forms::FirstUse dialog(state);
    if (user == clerk) {
      const QString refusal = dialog.refusal();
      EXPECT_TRUE(
          refusal.contains(QStringLiteral("办公室的管理员（%1 组的成员）").arg(db::officeRoles(database).admin)) &&
          refusal.contains(QStringLiteral("-v dbname=%1 -v upgrade=on -v authority=").arg(database)))
          << refusal.toStdString();
      EXPECT_FALSE(dialog.button(1)->isEnabled());
      dialog.confirm();
      EXPECT_NE(dialog.result(), QDialog::Accepted);
      EXPECT_EQ(scripted.messages.texts(), QStringList{refusal});
      continue;
    }
    EXPECT_EQ(dialog.refusal(), QString());
    for (int i = 0; i < dialog.tree()->topLevelItemCount(); ++i)
      if (dialog.tree()->topLevelItem(i)->data(0, Qt::UserRole).toString() == authority)
        dialog.chooseEntry(dialog.tree()->topLevelItem(i));
    scripted.messages.answers = {ui::MsgAnswer::Ok};
    dialog.confirm();
    EXPECT_EQ(dialog.result(), QDialog::Accepted) << scripted.messages.texts().join(u'\n').toStdString();
  }
  EXPECT_TRUE(server.sql(database, QStringLiteral("select 发证机关 || '|' || 使用费 from 参数表"))
                  .second.startsWith(authority + QStringLiteral(" 湖南省|1000")));
}

// An office of an earlier set-up (no functions in its library, the clerks writing every table) is
// brought to these rights by the script's upgrade run, and its clerks make layers again.
TEST_F(OfficeRights, TheUpgradeRunBringsAnEarlierOfficeToTheseRights) {
  QStringList earlier{QStringLiteral("grant select, insert, update, delete on all tables in schema public to %1")
                          .arg(db::quoteName(db::officeRoles(database).clerks))};
  for (const char* function :
       {"make_layer_table(text)", "make_attribute_table(text, text)", "add_column(text, text, text)",
        "make_index(text, text, text, boolean)", "drop_table(text)"})
    earlier << QStringLiteral("drop function maplib.mapengine_%1").arg(QString::fromLatin1(function));
  for (const QString& sql : earlier) ASSERT_TRUE(server.sql(database, sql).first) << sql.toStdString();
  const QString layer =
      QStringLiteral("select maplib.mapengine_make_layer_table('mapengine_figures_%1')").arg(QString(24, u'b'));
  ASSERT_TRUE(runs(clerkDb, QStringLiteral("update 系统用户 set 用户ID = 用户ID")));
  ASSERT_FALSE(runs(clerkDb, layer));

  const auto upgraded = server.upgradeOffice(database);
  ASSERT_TRUE(upgraded.first) << upgraded.second.toStdString();
  EXPECT_FALSE(runs(clerkDb, QStringLiteral("update 系统用户 set 用户ID = 用户ID")));
  EXPECT_FALSE(runs(clerkDb, QStringLiteral("update 参数表 set 发证机关 = 发证机关")));
  EXPECT_TRUE(runs(clerkDb, QStringLiteral("update 参数表 set 使用费 = 使用费")));
  EXPECT_TRUE(runs(clerkDb, layer));
  // The authority stays as it was; a database that is not there is refused.
  EXPECT_TRUE(server.sql(database, QStringLiteral("select 发证机关 from 参数表"))
                  .second.startsWith(testworld::kOfficeCode + u' '));
  EXPECT_FALSE(server.upgradeOffice(database + QStringLiteral("_none")).first);
}

// A library of a set-up made before its entity index was stamped: the clerks' programs read the whole
// index at every catch-up. The upgrade run stamps it and notes the count from which its deletions are
// listed (a program that saw an older count reads the index whole once); a clerk's change of the index
// is then stamped with the count it commits and a deletion listed. A second run changes nothing.
TEST_F(OfficeRights, TheUpgradeRunStampsTheEntityIndexOfAnEarlierLibrary) {
  for (const char* sql : {"drop trigger mapengine_stamp on maplib.mapengine_entities",
                          "drop trigger mapengine_deleted on maplib.mapengine_entities",
                          "alter table maplib.mapengine_entities drop column \"CHANGED\"",
                          "drop function maplib.mapengine_stamp_entity()"})
    ASSERT_TRUE(server.sql(database, QString::fromUtf8(sql)).first) << sql;
  const auto noted = [&](const char* key) {
    return server.sql(database, QStringLiteral("select value from maplib.mapengine_library where key = '%1'").arg(key))
        .second.trimmed();
  };
  const QString stamped = QStringLiteral("select to_regclass('maplib.mapengine_entities_changed') is not null");
  ASSERT_EQ(server.sql(database, stamped).second.trimmed(), QStringLiteral("f"));
  const qint64 count = noted("change_count").toLongLong();

  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run == 0 ? "first run" : "second run");
    const auto upgraded = server.upgradeOffice(database);
    ASSERT_TRUE(upgraded.first) << upgraded.second.toStdString();
    EXPECT_EQ(server.sql(database, stamped).second.trimmed(), QStringLiteral("t"));
    EXPECT_EQ(noted("deletions_listed_from").toLongLong(), count + 1);
  }

  // As a clerk, rolled back: a row added is stamped with the next count, its deletion listed with it.
  ASSERT_TRUE(clerkDb.beginTransaction().ok);
  EXPECT_TRUE(
      clerkDb.execute(QStringLiteral("insert into maplib.mapengine_entities (id, layer_id, type, compound, "
                                     "parent, ordinal) values (990001, 0, 0, 0, 0, 0)")));
  EXPECT_EQ(
      readValue(clerkDb.scalar(QStringLiteral("select \"CHANGED\" from maplib.mapengine_entities where id = 990001")))
          .toLongLong(),
      count + 1);
  EXPECT_TRUE(clerkDb.execute(QStringLiteral("delete from maplib.mapengine_entities where id = 990001")));
  EXPECT_EQ(readValue(clerkDb.scalar(QStringLiteral("select stamp from maplib.mapengine_deleted where oid = 990001 "
                                                    "and layer_table = 'mapengine_entities'")))
                .toLongLong(),
            count + 1);
  clerkDb.rollback();
}

}  // namespace
