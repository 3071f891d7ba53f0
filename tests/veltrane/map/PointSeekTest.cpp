// The attribute view of a picked remote figure: the corner list of a remote area string, the shown
// text of a value, and the view filled from RemoteMapData.MDB of the program folder.
#include "support/ScriptedMessages.h"
#include "support/TempProgramFolder.h"

#include "common/core/db/Connection.h"
#include "common/core/db/FieldTypeClass.h"
#include "common/core/db/SchemaNames.h"
#include "veltrane/map/PointSeekRows.h"
#include "veltrane/map/frmPointseekdataview.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTableWidget>

namespace {

struct CornerCase {
  const char* text;
  const char* corners;
};

TEST(PointSeekCorners, ListsOneLinePerPointAndTheFirstTwoValuesOfEachBlock) {
  const CornerCase cases[] = {
      // two blocks, each closed by 0,0,1: the third block value never shows
      {"2,3,10,20,11,21,12,22,0,0,1,2,30,40,31,41,0,0,1,",
       "10,20,\r\n11,21,\r\n12,22,\r\n0,0,\r\n30,40,\r\n31,41,\r\n0,0,\r\n"},
      // a last value without its comma closes the list with it
      {"1,1, 5 , 6 ,0,0,1", "5,6,\r\n0,0,1\r\n"},
      {"no comma", ""},
      {"1,0,", ""},          // no points
      {"1,2,10,20,11", ""},  // a point without its comma
      {"1,1,10,20,0", ""},   // the first block value without its comma
      {"", ""},
  };
  for (const CornerCase& c : cases)
    EXPECT_EQ(pointseek::Tran_AreaStr_XY(QString::fromUtf8(c.text)), QString::fromUtf8(c.corners)) << c.text;
  // A mining layer's AreaCoord string: point numbers and the fourth block value left out.
  EXPECT_EQ(pointseek::cornerList(2, QStringLiteral("2,1,1,10,20,0,0,A,1,1,1,30,40,5,6,B,-1")),
            QStringLiteral("10,20,\r\n0,0,\r\n30,40,\r\n5,6,\r\n"));
  EXPECT_EQ(pointseek::cornerList(2, QStringLiteral("1,2,1,10,20")), QString());
  EXPECT_EQ(pointseek::cornerList(1, QStringLiteral("1,1,5,6,0,0,1")), QStringLiteral("5,6,\r\n0,0,1\r\n"));
}

TEST(PointSeekValues, DecodesFirstAndFormatsOnlyWhatDecodesToNothing) {
  const std::vector<glossary::DicEntry> dic{{4, 0, QStringLiteral("经济类型")}, {4, 3, QStringLiteral("国有企业")}};
  const std::vector<glossary::MineralCode> minerals{{1, 10110, QStringLiteral("煤")}};
  const glossary::CodeCaches caches{dic, minerals};
  struct Case {
    qint16 kind;
    const char* field;
    int adoType;
    QVariant value;
    const char* shown;
  };
  const Case cases[] = {
      {2, "经济类型", db::ado::Integer, 3, "国有企业"},
      {2, "经济类型", db::ado::Integer, 9, "9"},  // the category lacks the code: the stored value
      {2, "开采主矿种", db::ado::Integer, 10110, "煤"},
      {2, "项目类型", db::ado::Integer, 1010, "新立"},
      {2, "矿山名称", db::ado::VarWChar, QStringLiteral("红山矿"), "红山矿"},
      {2, "有效期起", db::ado::Date, QStringLiteral("2004/03/05"), "2004/03/05"},  // no category: unchanged
      {2, "矿山名称", db::ado::VarWChar, QVariant(), ""},
      {1, "总面积", db::ado::Double, QVariant(), ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(pointseek::shownValue(c.kind, QString::fromUtf8(c.field), c.adoType, c.value, caches),
              QString::fromUtf8(c.shown))
        << c.field;
  EXPECT_EQ(pointseek::remoteKindOf(QStringLiteral("远程探矿-地质调查")), 1);
  EXPECT_EQ(pointseek::remoteKindOf(QStringLiteral("远程油气-油气试采")), 3);
  EXPECT_EQ(pointseek::remoteKindOf(schema::kRegisterTable), 0);
}

TEST(PointSeekValues, DatesAndAreasAreWrittenOutWhenACategoryOfThatNameLacksTheValue) {
  // A glossary category headed like the column decodes an unknown value to "": the formats apply.
  const std::vector<glossary::DicEntry> dic{{7, 0, QStringLiteral("有效期起")}, {8, 0, QStringLiteral("总面积")}};
  const std::vector<glossary::MineralCode> minerals;
  const glossary::CodeCaches caches{dic, minerals};
  EXPECT_EQ(pointseek::shownValue(2, QStringLiteral("有效期起"), db::ado::Date, QStringLiteral("2004/03/05"), caches),
            QStringLiteral("2004年3月5日"));
  EXPECT_EQ(pointseek::shownValue(1, QStringLiteral("总面积"), db::ado::Double, 12.5, caches),
            QStringLiteral("12.5平方公里"));
}

class PointSeekViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    db::Connection remote;
    ASSERT_TRUE(remote.createFile(folder.filePath("RemoteMapData.MDB")).ok);
    ASSERT_TRUE(remote
                    .execute("create table ck采矿申请登记 (申请序号 INTEGER, 矿山名称 TEXT, 经济类型 INTEGER, "
                             "区域坐标 TEXT, 采深上限 REAL, OID INTEGER)")
                    .ok);
    ASSERT_TRUE(remote
                    .execute("insert into ck采矿申请登记 values (7, '红山矿', 3, ?, NULL, 41)",
                             {QStringLiteral("1,2,1,10,20,2,11,21,0,0,A,1,")})
                    .ok);
    view.TableName = QStringLiteral("ck采矿申请登记");
    view.oldLayerName = QStringLiteral("远程采矿-采矿申请登记");
    for (const char* name : {"申请序号", "矿山名称", "经济类型", "区域坐标", "采深上限", "OID"}) {
      auto* item = new QListWidgetItem(QString::fromUtf8(name), view.List1);
      item->setCheckState(Qt::Unchecked);
    }
  }
  void tick(std::initializer_list<int> rows) {
    for (int row : rows) view.List1->item(row)->setCheckState(Qt::Checked);
  }
  QStringList column(int c) const {
    QStringList out;
    for (int r = 0; r < view.MSFG_point->rowCount(); ++r) out << view.MSFG_point->item(r, c)->text();
    return out;
  }

  TempProgramFolder folder;
  ScriptedMessages::Guard scripted;
  const std::vector<glossary::DicEntry> dic{{4, 0, QStringLiteral("经济类型")}, {4, 3, QStringLiteral("国有企业")}};
  const std::vector<glossary::MineralCode> minerals;
  mapwindow::frmPointseekdataview view{glossary::CodeCaches{dic, minerals}};
};

TEST(PointSeekFields, APickOnTheSameLayerKeepsTheChoiceElseTheDefaultsAreTickedAndRemembered) {
  const QStringList names{"申请序号", "矿山名称", "经济类型", "区域坐标"};
  const std::vector<bool> offered{true, true, false, false};
  const struct {
    const char* remembered;
    bool sameLayer;
    std::vector<bool> ticked;
    const char* rememberedAfter;
  } cases[] = {
      {"", true, {true, true, false, false}, "申请序号,矿山名称"},
      {"经济类型,区域坐标", false, {true, true, false, false}, "申请序号,矿山名称"},
      {"经济类型,区域坐标", true, {false, false, true, true}, "经济类型,区域坐标"},
      // a name occurring anywhere in the remembered text counts
      {"旧矿山名称", true, {false, true, false, false}, "旧矿山名称"},
  };
  for (const auto& c : cases) {
    QString remembered = QString::fromUtf8(c.remembered);
    EXPECT_EQ(pointseek::tickedFields(names, offered, remembered, c.sameLayer), c.ticked) << c.remembered;
    EXPECT_EQ(remembered, QString::fromUtf8(c.rememberedAfter));
  }
}

TEST_F(PointSeekViewTest, ShowsTheTickedColumnsOfThePickedRecordInColumnOrder) {
  tick({4, 2, 1});
  view.RemoteFillData(41);
  EXPECT_EQ(column(0), (QStringList{"矿山名称", "经济类型", "采深上限"}));
  EXPECT_EQ(column(1), (QStringList{"红山矿", "国有企业", ""}));  // Null shows empty
  EXPECT_EQ(view.MSFG_point->horizontalHeaderItem(1)->text(), QStringLiteral("     内 容"));
  EXPECT_FALSE(QApplication::overrideCursor());
}

// The table's name comes from the remote map's layer list: a name with a blank or a quote is a
// name, quoted in the read, not a part of the statement.
TEST_F(PointSeekViewTest, ATableNameWithABlankOrAQuoteIsReadAsAName) {
  {
    db::Connection remote;
    ASSERT_TRUE(remote.openFile(folder.filePath("RemoteMapData.MDB")).ok);
    ASSERT_TRUE(remote.execute("create table \"ck采矿 '登\"\"记\" (申请序号 INTEGER, 矿山名称 TEXT, OID INTEGER)").ok);
    ASSERT_TRUE(remote.execute("insert into \"ck采矿 '登\"\"记\" values (8, '青山矿', 41)").ok);
  }
  view.TableName = QStringLiteral("ck采矿 '登\"记");
  tick({1});
  view.RemoteFillData(41);
  EXPECT_EQ(column(1), QStringList{"青山矿"});
}

TEST_F(PointSeekViewTest, NothingTickedAMissingRecordOrAMissingFileLeaveTheHeaderOnly) {
  view.RemoteFillData(41);
  EXPECT_EQ(view.MSFG_point->rowCount(), 0);
  tick({1});
  view.RemoteFillData(99);
  EXPECT_EQ(view.MSFG_point->rowCount(), 0);
  view.TableName = QStringLiteral("ck国家规划区域");
  view.RemoteFillData(41);
  EXPECT_EQ(view.MSFG_point->rowCount(), 0);
  EXPECT_FALSE(QApplication::overrideCursor());
}

TEST_F(PointSeekViewTest, ConfirmingTheChooserKeepsTheTicksAsTextAndFillsAgain) {
  tick({0});
  view.RemoteFillData(41);
  view.List1->item(0)->setCheckState(Qt::Unchecked);
  tick({1, 3});
  view.confirmFields();
  EXPECT_EQ(view.fldname_str, QStringLiteral("矿山名称,区域坐标"));
  EXPECT_EQ(column(0), (QStringList{"矿山名称", "区域坐标"}));
  for (int row = 0; row < view.List1->count(); ++row) view.List1->item(row)->setCheckState(Qt::Unchecked);
  view.confirmFields();
  EXPECT_EQ(view.fldname_str, QString());
  EXPECT_EQ(view.MSFG_point->rowCount(), 0);
}

TEST_F(PointSeekViewTest, DoubleClickShowsTheCornerListOfTheAreaAndNothingElsewhere) {
  view.show();
  tick({1, 3});
  view.RemoteFillData(41);
  view.MSFG_point->setCurrentCell(0, 1);  // 矿山名称: a short text of the register
  view.showLongValue();
  EXPECT_TRUE(view.VTEXT->isHidden());
  view.MSFG_point->setCurrentCell(1, 0);  // the name cell
  view.showLongValue();
  EXPECT_TRUE(view.VTEXT->isHidden());
  view.MSFG_point->setCurrentCell(1, 1);
  view.showLongValue();
  EXPECT_FALSE(view.VTEXT->isHidden());
  // The register's AreaCoord string of a mining layer: its corners without the point numbers.
  EXPECT_EQ(view.VTEXT->toPlainText().remove(QLatin1Char('\r')), QStringLiteral("10,20,\n11,21,\n0,0,\n"));
  EXPECT_FALSE(view.VTEXT->isReadOnly());
  view.toggleFieldChooser();
  EXPECT_TRUE(view.VTEXT->isHidden());
  EXPECT_TRUE(view.fieldChooserShown());
}

TEST_F(PointSeekViewTest, AWindowSizedBelowItsLeastSizeGrowsBack) {
  const QSize least = view.minimumSize();
  view.resize(10, 10);
  EXPECT_EQ(view.size(), least);
}

}  // namespace
