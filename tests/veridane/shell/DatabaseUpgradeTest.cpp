// The in-place upgrade of an older database file through the login: the copy with its field rules,
// the repairs of the copied data, the backup, the password kept, and runs with a failure that leave
// the old file byte for byte as it was.
#include "VeridaneFixture.h"

#include "common/core/db/DbPassword.h"
#include "common/core/upgrade/RunDisplay.h"
#include "support/Reads.h"
#include "veridane/shell/DatabaseUpgrade.h"
#include "veridane/shell/VeridaneLogin.h"

#include <QDir>
#include <QFile>

using namespace veridane;

namespace {

// The current structure made older: no 数据库参数, 经济类型 kept as text, 备注 missing.
const QStringList kOlderStructure{
    "drop table 数据库参数",
    "alter table 采矿申请登记 drop column 备注",
    "alter table 采矿申请登记 rename column 经济类型 to 旧经济类型",
    "alter table 采矿申请登记 add column 经济类型 varchar(20)",
    "alter table 采矿申请登记 drop column 旧经济类型",
};

const QStringList kOldRows{
    // A transfer of the old kind (1050) whose transferor C000 is still a current registration.
    "insert into 采矿申请登记 (申请序号, 许可证号, 项目档案号, 项目类型, 申请人, 经济类型, 有效期起, 有效期止, "
    "设计规模) "
    "values (1, 'C001', 'A001', 1050, '新矿业公司', '国有', '2001/02/03', '2011/02/03', 10)",
    "insert into 采矿申请登记 (申请序号, 许可证号, 项目档案号, 项目类型, 申请人, 经济类型, 有效期起, 有效期止) "
    "values (2, 'C000', 'A000', 1010, '老矿业公司', '2', '1995/01/01', '2005/01/01')",
    // The third row read holds a date of the year 999.
    "insert into 采矿申请登记 (申请序号, 许可证号, 项目档案号, 项目类型, 申请人, 经济类型, 有效期起) "
    "values (3, 'C003', 'A003', 1010, '丙公司', '120', '0999/05/06')",
    "insert into 采矿变更登记 (申请序号, 许可证号, 原许可证号, 生产规模) values (1, 'C001', 'C000', 12.5)",
    "insert into 项目档案 (申请序号, 许可证号, 项目档案号, 项目类型, 有效期起, 有效期止) "
    "values (9, 'C900', 'A900', 1010, '1990/01/01', '1995/01/01')",
    // Resource tax into a price of 0 only: the set price of the first transfer stays.
    "insert into 采矿转让登记 (申请序号, 原许可证号, 应缴资源税, 应缴采矿权价款) values (1, 'X1', 500, 300)",
    "insert into 采矿转让登记 (申请序号, 原许可证号, 应缴资源税, 应缴采矿权价款) values (2, 'X2', 200, 0)",
    "insert into 发文记录 (许可证号, 公文类别) values ('C003', '采矿许可证')",
    "insert into 采矿权价款 (许可证号, 总价款) values ('C003', 800)",
};

class DatabaseUpgradeTest : public VeridaneFixture {
 protected:
  void SetUp() override {
    VeridaneFixture::SetUp();
    addParameterRow();
    for (const QString& sql : kOlderStructure + kOldRows)
      ASSERT_TRUE(registerDb().execute(sql).ok) << sql.toStdString();
    writeCompleteIni();
  }

  QByteArray bytes(const QString& path) const {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  /// Logs in, accepting the upgrade, with the password given to the login.
  forms::LoginOutcome login(const QString& password = {}) {
    closeRegister();
    VeridaneLogin service(*state, nullptr);
    service.upgrade = [&](QWidget* parent) {
      upgrade::SilentDisplay display;
      return DatabaseUpgrade(parent, display).Upgrade_Database(state->gDSN, password, state->gTableList) ==
             UpgradeOutcome::Upgraded;
    };
    messages.answers = {ui::MsgAnswer::Ok};
    service.Read_Rud_Ini(iniPath());
    const forms::LoginOutcome outcome = service.Login_Database({}, password);
    state->closeAll();
    return outcome;
  }

  void closeRegister() { registerDb().close(); }

  QVariant value(const QString& sql) {
    db::Connection c;
    EXPECT_TRUE(c.openFile(registerPath()).ok);
    return readValue(c.scalar(sql));
  }

  QStringList workFiles() const { return QDir(folder.path()).entryList({"KYQRELMOR*"}); }
};

TEST_F(DatabaseUpgradeTest, AnOlderFileIsUpgradedAndRepaired) {
  closeRegister();
  const QByteArray old = bytes(registerPath());
  ASSERT_EQ(login(), forms::LoginOutcome::Connected);
  EXPECT_TRUE(messages.texts().contains("升级成功！"));
  EXPECT_FALSE(messages.texts().contains("数据库与矿业权数据库格式不符..."));
  EXPECT_TRUE(messages.texts().join("\n").contains("[采矿申请登记]表第3条记录字段[有效期起]日期型数据:"));
  EXPECT_EQ(bytes(folder.filePath("register.mdb.bak")), old);
  EXPECT_EQ(workFiles(), QStringList{});

  const std::pair<const char*, QVariant> cases[] = {
      {"select count(*) from 数据库参数", 1},
      {"select 经济类型 from 采矿申请登记 where 许可证号='C001'", 110},
      {"select 经济类型 from 采矿申请登记 where 许可证号='C003'", 120},
      {"select 经济类型 from 项目档案 where 许可证号='C000'", 120},
      {"select 有效期起 is null from 采矿申请登记 where 许可证号='C003'", 1},
      {"select count(*) from 采矿申请登记 where 备注 is null", 2},
      // The old transfer: a transfer row from both holders, the transferor archived, a completed change.
      {"select 项目类型 from 采矿申请登记 where 许可证号='C001'", 1020},
      {"select count(*) from 采矿申请登记 where 许可证号='C000'", 0},
      {"select 申请序号 from 采矿转让登记 where 原许可证号='C000'", 3},
      {"select 转让申请人 || '>' || 受让人 from 采矿转让登记 where 原许可证号='C000'", "老矿业公司>新矿业公司"},
      {"select 设计规模 from 采矿申请登记 where 许可证号='C001'", 12.5},
      {"select 矿权终止时间 = (select 有效期止 from 项目档案 where 许可证号='C900') from 项目档案 "
       "where 许可证号='C900'",
       1},
      {"select 项目档案号 from 发文记录 where 许可证号='C003'", "A003"},
      {"select 应缴纳采矿权价款 from 采矿申请登记 where 许可证号='C003'", 800},
      {"select 应缴采矿权价款 || '/' || 应缴资源税 from 采矿转让登记 where 原许可证号='X1'", "300.0/0.0"},
      {"select 应缴采矿权价款 || '/' || 应缴资源税 from 采矿转让登记 where 原许可证号='X2'", "200.0/0.0"},
  };
  for (const auto& [sql, expected] : cases) EXPECT_EQ(value(sql).toString(), expected.toString()) << sql;
}

TEST_F(DatabaseUpgradeTest, TheUpgradedFileKeepsItsPassword) {
  ASSERT_TRUE(db::setFilePassword(registerDb(), "secret").ok);
  ASSERT_EQ(login("secret"), forms::LoginOutcome::Connected);
  db::Connection c;
  EXPECT_FALSE(c.openFile(registerPath(), "").ok);
  EXPECT_TRUE(c.openFile(registerPath(), "secret").ok);
}

// Each failure leaves the old file as it was: no "升级成功！", the login refused, no work file left.
TEST_F(DatabaseUpgradeTest, AFailedRunChangesNothing) {
  struct Case {
    const char* name;
    std::function<void()> arrange;
    const char* told;
  };
  const QString templatePath = folder.filePath("采矿权.SYS");
  const QString backup = folder.filePath("register.mdb.bak");
  db::Connection reader;
  const Case cases[] = {
      {"the template is missing", [&] { QFile::rename(templatePath, templatePath + ".away"); },
       "数据库升级未完成，原数据库未改变。"},
      {"the backup cannot be made",
       [&] {
         QFile::remove(backup);
         QDir(folder.path()).mkpath(backup + "/held");
       },
       "无法备份数据库到 "},
      {"another program reads the file",
       [&] {
         ASSERT_TRUE(reader.openFile(registerPath()).ok);
         ASSERT_TRUE(reader.execute("begin").ok);
         ASSERT_TRUE(readValue(reader.scalar("select count(*) from 采矿申请登记")).isValid());
       },
       "数据库正被其他程序使用，无法替换，原数据库未改变。"},
  };
  closeRegister();
  const QByteArray old = bytes(registerPath());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    messages.shown.clear();
    c.arrange();
    EXPECT_EQ(login(), forms::LoginOutcome::Refused);
    reader.close();
    QFile::rename(templatePath + ".away", templatePath);
    QDir(backup).removeRecursively();
    EXPECT_FALSE(messages.texts().contains("升级成功！"));
    EXPECT_TRUE(messages.texts().join("\n").contains(QString::fromUtf8(c.told)))
        << messages.texts().join("\n").toStdString();
    EXPECT_EQ(bytes(registerPath()), old);
    EXPECT_EQ(workFiles(), QStringList{});
  }
}

}  // namespace
