// The reconciliation list over a small register of the test's own, on SQLite and on the PostgreSQL
// test server: the filter conditions per data item and relation (values bound, foreign items
// ignored), both column layouts, and the reconciled marks of 核查类型 1. Then the selection file
// that the reconciliation list shares with the check list.
#include "support/Reads.h"
#include "support/ScriptedMessages.h"
#include "support/TempProgramFolder.h"
#include "support/TestDatabases.h"

#include "common/core/db/SchemaSql.h"
#include "veridane/checks/CheckList.h"
#include "veridane/checks/CheckLookups.h"
#include "veridane/checks/ListRows.h"
#include "veridane/lists/ReconcileList.h"
#include "veridane/shell/VeridaneState.h"

#include <gtest/gtest.h>
#include <QFile>

using namespace veridane;

using namespace lists;

namespace {

const QString kUnit = QStringLiteral("110000 某市国土资源局");

class ReconcileListTest : public ::testing::TestWithParam<TestEngine> {
 protected:
  void SetUp() override {
    if (GetParam() == TestEngine::SQLite) {
      conn = std::move(openTestDatabase(TestEngine::SQLite, dir).connection);
    } else {
      server.open(QStringLiteral("RECONCILE"), conn);
      if (!conn) return;
    }
    ASSERT_TRUE(db::createSchema(*conn).ok);
    // The marks live in the parameter database; here a table of the same shape beside the register.
    ASSERT_TRUE(conn->execute("create table 核查记录 (申请序号 varchar(50), 许可证号 varchar(50), 核查日期 "
                              "timestamp, 核查类型 smallint)")
                    .ok);
    session.gMineralCache = {{1, 11001, QStringLiteral("煤").leftJustified(20)},
                             {1, 12712, QStringLiteral("铀矿").leftJustified(20)}};
    addRegister();
  }
  void TearDown() override {
    conn.reset();
    server.drop();
  }
  void addRegister() {
    const struct {
      int serial;
      const char* licence;
      int type;
      const char* address;
      int mineral;
      int ecoType;
      QVariant issued;
    } rights[] = {
        {1, "11000020050001", 1010, "东城区", 11001, 1, QDate(2005, 3, 1)},
        {2, "11000020050002", 1020, "西城区", 12712, 2, QDate(2005, 12, 31)},
        {3, "11000020060003", 1030, "东城' or '1'='1", 11001, 1, QDate(2006, 1, 1)},
        {4, "22000020040004", 1050, "北城", 11001, 3, QDate(2004, 12, 31)},
        {5, "11000020090005", 20, "东城区", 11001, 1, QDate(2009, 1, 1)},  // not completed
        {6, "11000020100006", 1090, "南郊", 11001, 3, QVariant()},
    };
    for (const auto& r : rights)
      ASSERT_TRUE(
          conn->insertRow("采矿申请登记",
                          {"申请序号", "许可证号", "项目类型", "地址", "开采主矿种", "经济类型", "签发时间", "矿山名称",
                           "申请人", "设计规模", "矿区面积", "有效期起", "区域坐标"},
                          {r.serial, r.licence, r.type, r.address, r.mineral, r.ecoType, r.issued,
                           QStringLiteral("矿%1").arg(r.serial), QStringLiteral("公司%1").arg(r.serial),
                           r.serial == 1 ? QVariant(12) : QVariant(), 12.5, QDate(2005, 1, 2), QStringLiteral("1,4,")})
              .ok);
    ASSERT_TRUE(conn->insertRow("采矿变更登记", {"申请序号", "许可证号", "原许可证号"},
                                {21, "11000020050002", "11000019990009"})
                    .ok);
    ASSERT_TRUE(
        conn->insertRow("划定矿区范围",
                        {"申请序号", "矿区名称", "申请人", "项目类型", "许可证号", "电话", "规划规模", "签发时间"},
                        {31, "北山矿区", "甲公司", 1010, "22000020040004", "123", 3, QDate(2005, 6, 1)})
            .ok);
    ASSERT_TRUE(conn->insertRow("核查记录", {"申请序号", "许可证号", "核查日期", "核查类型"},
                                {"1", "11000020050001", QDate(2020, 1, 1), 1})
                    .ok);
    // A mark of the check list (type 2) is no reconciled mark.
    ASSERT_TRUE(conn->insertRow("核查记录", {"申请序号", "许可证号", "核查日期", "核查类型"},
                                {"2", "11000020050002", QDate(2020, 1, 1), 2})
                    .ok);
  }
  ReconcileList load(const CheckPara& para) {
    checks::DbCheckLookups lookups(*conn, session);
    ReconcileList list;
    list.setKind(para.registerKind);
    const db::DbResult loaded = loadReconcileList(*conn, conn.get(), para, kUnit, lookups, list);
    EXPECT_TRUE(loaded.ok) << loaded.message.toStdString();
    return list;
  }
  QStringList serials(const ReconcileList& list) {
    QStringList column;
    for (int r = 0; r < list.rowCount(); ++r) column << list.cell(r, 1);
    return column;
  }

  QTemporaryDir dir;
  std::unique_ptr<db::Connection> conn;
  PrivateServerSchema server;
  VeridaneState session;
};

TEST_P(ReconcileListTest, FilterConditionPerItemAndRelation) {
  const struct {
    const char* item;
    const char* relation;
    const char* value1;
    const char* value2;
    const char* serials;
  } cases[] = {
      {"", "", "", "", "1,2,3,6,4"},
      {"无条件筛选", "", "", "", "1,2,3,6,4"},
      {"项目类型", "等于", "2", "", "2"},
      {"项目类型", "不等于", "2", "", "1,3,6,4"},
      {"经济类型", "等于", "1", "", "1,3"},
      {"经济类型", "不等于", "1", "", "2,6,4"},
      {"开采主矿种", "等于", "12712 铀矿", "", "2"},
      {"地址", "等于", "东城区", "", "1"},
      {"地址", "包含", "城区", "", "1,2"},
      {"签发时间", "介于", "2005-1-1", "2005-12-31", "1,2"},
      {"签发时间", "小于", "2005/1/1", "", "4"},
      {"签发时间", "小于等于", "2005/3/1", "", "1,4"},
      {"签发时间", "大于", "2005/12/31", "", "3"},
      {"签发时间", "大于等于", "2005/12/31", "", "2,3"},
      // Values are bound: a quote in the value is only a character of the address.
      {"地址", "等于", "x' or '1'='1", "", ""},
      {"地址", "等于", "东城' or '1'='1", "", "3"},
      {"地址", "包含", "' or 1=1 --", "", ""},
      // An item the panel does not offer is no column name: it builds no condition.
      {"1=1 or 项目类型", "等于", "2", "", "1,2,3,6,4"},
      {"签发时间 or 1=1 --", "小于", "2005/1/1", "", "1,2,3,6,4"},
      // A date item without a date builds no condition.
      {"签发时间", "小于", "东城", "", "1,2,3,6,4"},
  };
  for (const auto& c : cases) {
    CheckPara para;
    para.registerKind = 1;
    para.filterItem = QString::fromUtf8(c.item);
    para.filterRelation = QString::fromUtf8(c.relation);
    para.filterValue1 = QString::fromUtf8(c.value1);
    para.filterValue2 = QString::fromUtf8(c.value2);
    EXPECT_EQ(serials(load(para)).join(u','), QString::fromUtf8(c.serials))
        << c.item << ' ' << c.relation << ' ' << c.value1;
  }
}

TEST_P(ReconcileListTest, OwnAuthorityAndTheDelineationRegister) {
  CheckPara para;
  para.registerKind = 1;
  para.ownAuthorityOnly = true;
  EXPECT_EQ(serials(load(para)), (QStringList{"1", "2", "3", "6"}));
  // The delineations are never narrowed to the own authority, nor by an item they do not offer.
  para.registerKind = 2;
  para.filterItem = QStringLiteral("项目类型");
  para.filterRelation = QStringLiteral("等于");
  para.filterValue1 = QStringLiteral("3");
  EXPECT_EQ(serials(load(para)), QStringList{"31"});
}

TEST_P(ReconcileListTest, BothLayoutsFromTheRegister) {
  CheckPara para;
  para.registerKind = 1;
  const ReconcileList list = load(para);
  ASSERT_EQ(list.rowCount(), 5);
  ASSERT_EQ(list.columns().size(), ReconcileList::kColumnCount);
  EXPECT_EQ(list.columns().at(11).heading, "设计\r年限");
  EXPECT_EQ(list.columns().at(21).widthMm, 0);
  EXPECT_EQ(list.row(0).mid(0, 13), (QStringList{"", "1", "11000020050001", "矿1", "公司1", "东城区", "煤", "", "",
                                                 "2005.01.02", "", "", "12"}));
  EXPECT_EQ(list.cell(0, 16), "12.5");
  EXPECT_EQ(list.cell(0, 18), "2005.03.01");
  EXPECT_EQ(list.cell(0, 21), "1,4,");
  // Former licence, project type and check status by row.
  const struct {
    int row;
    const char* former;
    const char* type;
    const char* status;
  } rows[] = {{0, "-", "新立", "已核对"},
              {1, "11000019990009", "变更", "未核对"},
              {2, "x", "延续", "未核对"},
              {3, "-", "未知", "未核对"},  // ordered by licence: serial 6 before the other authority's 4
              {4, "-", "转让", "未核对"}};
  for (const auto& r : rows) {
    EXPECT_EQ(list.cell(r.row, 14), QString::fromUtf8(r.former)) << r.row;
    EXPECT_EQ(list.cell(r.row, ReconcileList::kTypeColumn), QString::fromUtf8(r.type)) << r.row;
    EXPECT_EQ(list.cell(r.row, ReconcileList::kStatusColumn), QString::fromUtf8(r.status)) << r.row;
  }
  EXPECT_EQ(list.cell(1, 6), "铀矿");
  // Colours by check status and by project type (转让 and 未知 white).
  const QColor green(220, 255, 220), blue(220, 220, 255), red(255, 220, 220), orange(255, 224, 192);
  const QList<QColor> byStatus{green, blue, blue, blue, blue};
  const QList<QColor> byType{green, red, orange, Qt::white, Qt::white};
  for (int r = 0; r < 5; ++r) {
    EXPECT_EQ(list.rowColour(r, 0), QColor(Qt::white)) << r;
    EXPECT_EQ(list.rowColour(r, 1), byStatus.at(r)) << r;
    EXPECT_EQ(list.rowColour(r, 2), byType.at(r)) << r;
  }
  EXPECT_EQ(list.cell(1, 12), "");  // no 设计规模
  EXPECT_EQ(list.cell(3, 18), "");  // no 签发时间

  para.registerKind = 2;
  const ReconcileList areas = load(para);
  ASSERT_EQ(areas.rowCount(), 1);
  EXPECT_EQ(areas.columns().at(18).heading, "关联\r许可证号");
  EXPECT_EQ(areas.row(0).mid(1, 3), (QStringList{"31", "北山矿区", "甲公司"}));
  EXPECT_EQ(areas.cell(0, 8), "3");
  EXPECT_EQ(areas.cell(0, 12), "2005.06.01");
  EXPECT_EQ(areas.cell(0, 13), "划定矿区范围");
  EXPECT_EQ(areas.cell(0, 15), "123");
  EXPECT_EQ(areas.cell(0, 18), "22000020040004");
  EXPECT_EQ(areas.cell(0, ReconcileList::kTypeColumn), "");
  EXPECT_EQ(areas.cell(0, ReconcileList::kStatusColumn), "");
  EXPECT_EQ(areas.rowColour(0, 1), blue);
  EXPECT_EQ(areas.rowColour(0, 2), QColor(Qt::white));
}

TEST_P(ReconcileListTest, MarksOfType1) {
  CheckPara para;
  para.registerKind = 1;
  ReconcileList list = load(para);
  const auto marks = [this] {
    return readValue(conn->scalar("select count(*) from 核查记录 where 核查类型=1")).toInt();
  };
  // Rows 0 (marked already) to 2: one new mark each for the unmarked licences, dated today.
  ASSERT_TRUE(Mark_Rows(*conn, list, 2, 0, true, QDate(2021, 5, 6)).ok);
  EXPECT_EQ(marks(), 3);
  for (int r = 0; r <= 2; ++r) EXPECT_EQ(list.cell(r, ReconcileList::kStatusColumn), "已核对");
  const db::Recordset added =
      readRows(conn->query("select 申请序号, 核查日期 from 核查记录 where 许可证号='11000020060003'"));
  ASSERT_EQ(added.rowCount(), 1);
  EXPECT_EQ(added.at(0).text("申请序号"), "3");
  EXPECT_EQ(added.at(0).date("核查日期"), QDate(2021, 5, 6));
  // The check list's mark of the same licence stays.
  EXPECT_EQ(readValue(conn->scalar("select count(*) from 核查记录 where 核查类型=2")).toInt(), 1);
  EXPECT_EQ(Get_Checked_Licences(*conn)->split(u',', Qt::SkipEmptyParts).size(), 3);

  // A second mark of a licence (written by hand) goes with the first when the row is unmarked.
  ASSERT_TRUE(conn->insertRow("核查记录", {"申请序号", "许可证号", "核查日期", "核查类型"},
                              {"1", "11000020050001", QDate(2021, 1, 1), 1})
                  .ok);
  ASSERT_TRUE(Mark_Rows(*conn, list, 0, 0, false).ok);
  EXPECT_EQ(list.cell(0, ReconcileList::kStatusColumn), "未核对");
  EXPECT_EQ(marks(), 2);
  EXPECT_EQ(load(para).cell(0, ReconcileList::kStatusColumn), "未核对");
  // Unmarking a row without a mark only changes the cell.
  ASSERT_TRUE(Mark_Rows(*conn, list, 4, 4, false).ok);
  EXPECT_EQ(marks(), 2);
  EXPECT_EQ(readValue(conn->scalar("select count(*) from 核查记录 where 核查类型=2")).toInt(), 1);

  // The delineations carry no check status and are never marked.
  para.registerKind = 2;
  ReconcileList areas = load(para);
  ASSERT_TRUE(Mark_Rows(*conn, areas, 0, 0, true).ok);
  EXPECT_EQ(areas.cell(0, ReconcileList::kStatusColumn), "");
  EXPECT_EQ(marks(), 2);
}

INSTANTIATE_TEST_SUITE_P(Engines, ReconcileListTest, ::testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL),
                         [](const auto& info) { return engineName(info.param).toStdString(); });

TEST(ReconcileList, ProjectTypeNames) {
  const struct {
    const char* type;
    const char* name;
  } cases[] = {{"1010", "新立"}, {"1020", "变更"}, {"1030", "延续"}, {"1040", "换证"},
               {"1050", "转让"}, {"1060", "转让"}, {"1090", "未知"}, {"", "未知"},
               {"1000", "未知"}, {"5", "未知"}};  // a single digit has no tens digit
  for (const auto& c : cases)
    EXPECT_EQ(projectTypeName(QString::fromUtf8(c.type)), QString::fromUtf8(c.name)) << c.type;
}

}  // namespace
