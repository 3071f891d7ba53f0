// The parameter database: the working copy, the three parameter sets with their defaults, the
// catalogue and the enabled codes, and saving at exit.
#include "support/Reads.h"
#include "support/TempProgramFolder.h"

#include "common/core/db/Connection.h"
#include "veridane/checks/CheckParams.h"
#include "veridane/checks/CheckState.h"

#include <gtest/gtest.h>
#include <QFile>

using namespace veridane;

using namespace checks;

namespace {

// Gives each test a folder of its own with the staged parameter file in it. A test calls
// Load_Check_Para on that folder and reads the result from state; where it needs other contents,
// it first changes the working copy or the shipped file by SQL through one of the two helpers. The
// helpers use connections of their own, so the preparation leaves state untouched.
class CheckParamsTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(folder.copyStaged(QStringLiteral("数据核查参数.sys"))); }

  // Runs a statement on the working copy, made from the shipped file first.
  void onWorkingCopy(const QString& sql, const QVariantList& params = {}) {
    const QString working = workingParamsPath(folder.path());
    // The copy is made on the first call and reused after that, so the statements of several calls
    // add up in one file. QFile::copy does not overwrite, so copying again would fail the
    // assertion.
    if (!QFile::exists(working)) {
      ASSERT_TRUE(QFile::copy(shippedParamsPath(folder.path()), working));
      // The copy can take over a read-only permission from its source, and the statement below has
      // to write.
      QFile::setPermissions(working, QFile::permissions(working) | QFileDevice::WriteOwner);
    }
    db::Connection c;
    ASSERT_TRUE(c.openFile(working).ok);
    // A failed ASSERT leaves just this helper; the calling test goes on, though it is reported as
    // failed.
    ASSERT_TRUE(c.execute(sql, params).ok) << sql.toStdString();
  }
  void onShipped(const QString& sql) {
    const QString shipped = shippedParamsPath(folder.path());
    QFile::setPermissions(shipped, QFile::permissions(shipped) | QFileDevice::WriteOwner);
    db::Connection c;
    ASSERT_TRUE(c.openFile(shipped).ok);
    ASSERT_TRUE(c.execute(sql).ok);
  }

  TempProgramFolder folder;
  // Declared after folder and so destroyed before it: the connection held in gParaConn goes first,
  // then the folder.
  CheckState state;
};

}  // namespace

TEST_F(CheckParamsTest, AnEmptyTableGetsTheThreeDefaultSets) {
  ASSERT_TRUE(Load_Check_Para(state, folder.path()).ok);
  const QDate today = QDate::currentDate();
  // The array is indexed by 参数类型, so the three sets stand at 1 to 3.
  const CheckPara& one = state.gCheckPara[1];
  EXPECT_EQ(one.registerKind, 1);
  EXPECT_TRUE(one.latestOnly);
  EXPECT_FALSE(one.includeAccepted);
  EXPECT_TRUE(one.ownAuthorityOnly);
  EXPECT_EQ(one.colourMode, 1);
  EXPECT_EQ(one.outputPage, 2);
  EXPECT_EQ(one.cutOffMode, 1);
  EXPECT_EQ(one.cutOffDate, today);
  EXPECT_EQ(state.gCheckPara[2].outputPage, 2);  // left empty by the added row: 0, read as 2
  EXPECT_FALSE(state.gCheckPara[2].includeChecked);
  EXPECT_EQ(state.gCheckPara[3].colourMode, 0);
  EXPECT_FALSE(state.gCheckPara[3].latestOnly);
  EXPECT_TRUE(state.gParaConn && state.gParaConn->isOpen());
  // The defaults are stored as rows too, not just set in memory.
  EXPECT_EQ(readValue(state.gParaConn->scalar("select count(*) from 核查参数表")).toInt(), 3);
}

TEST_F(CheckParamsTest, CutOffModeAndPageOfStoredRows) {
  const QString insert = QStringLiteral(
      "insert into 核查参数表 (参数类型,核对矿权性质,颜色属性,截止日期方式,统计截止日期,输出页面) values "
      "(?,?,?,?,?,?)");
  onWorkingCopy(insert, {1, 0, 2, 2, QVariant()});
  onWorkingCopy(insert, {2, 2, 0, 1, QDate(2001, 2, 3), 0});
  onWorkingCopy(insert, {3, 1, 0, 0, QDate(2001, 2, 3), 1});
  ASSERT_TRUE(Load_Check_Para(state, folder.path()).ok);
  const QDate today = QDate::currentDate();
  EXPECT_EQ(state.gCheckPara[1].cutOffDate, today);  // mode 2 without a date
  EXPECT_EQ(state.gCheckPara[1].registerKind, 0);
  EXPECT_EQ(state.gCheckPara[2].cutOffDate, today);  // mode 1 ignores the column
  EXPECT_EQ(state.gCheckPara[2].outputPage, 2);
  // A stored mode 0 is read as 1. A stored page 1 is kept, while the page 0 of set 2 became 2.
  EXPECT_EQ(state.gCheckPara[3].cutOffMode, 1);
  EXPECT_EQ(state.gCheckPara[3].outputPage, 1);
}

TEST_F(CheckParamsTest, SavedSetsAndMarksSurviveTheNextLogin) {
  ASSERT_TRUE(Load_Check_Para(state, folder.path()).ok);
  CheckPara& two = state.gCheckPara[2];
  two.registerKind = 2;
  two.filterItem = QStringLiteral("矿山名称");
  two.filterRelation = QStringLiteral("包含");
  // The apostrophe would end a quoted literal if the save pasted the value into its SQL.
  two.filterValue1 = QStringLiteral("O'Brien");
  two.cutOffMode = 2;
  two.cutOffDate = QDate(2019, 12, 31);
  two.includeChecked = true;
  two.mineralText = QStringLiteral("not stored");
  // This mark is written directly, not by the save. It is found again below only if the next load
  // keeps the existing working copy.
  ASSERT_TRUE(state.gParaConn->insertRow("核查记录", {"申请序号", "核查类型"}, {"5", 2}).ok);
  ASSERT_TRUE(Save_Check_Para(state).ok);
  state.gParaConn.reset();

  // A fresh state, so its values can come from the file alone.
  CheckState next;
  ASSERT_TRUE(Load_Check_Para(next, folder.path()).ok);
  const CheckPara& loaded = next.gCheckPara[2];
  EXPECT_EQ(loaded.registerKind, 2);
  EXPECT_EQ(loaded.filterValue1, "O'Brien");
  EXPECT_EQ(loaded.filterRelation, "包含");
  EXPECT_EQ(loaded.cutOffDate, QDate(2019, 12, 31));
  EXPECT_TRUE(loaded.includeChecked);
  EXPECT_TRUE(loaded.mineralText.isEmpty());
  EXPECT_EQ(readValue(next.gParaConn->scalar("select count(*) from 核查记录")).toInt(), 1);
  // Still three: neither the save nor the second load added rows beside the existing ones.
  EXPECT_EQ(readValue(next.gParaConn->scalar("select count(*) from 核查参数表")).toInt(), 3);
}

TEST_F(CheckParamsTest, TheShippedCatalogueIsLoadedWithEveryCodeEnabled) {
  ASSERT_TRUE(Load_Check_Para(state, folder.path()).ok);
  EXPECT_EQ(state.gErrCount(), 76);
  // The codes form one text with a comma after each, the last included.
  EXPECT_TRUE(state.gErrEnabled.startsWith("0101,0102,0201,"));
  EXPECT_TRUE(state.gErrEnabled.endsWith("6802,"));
  for (const ErrDesc& desc : state.gErrCatalog) {
    EXPECT_TRUE(desc.enabled);
    EXPECT_GE(desc.errClass, 1);
    EXPECT_LE(desc.errClass, 6);
    EXPECT_GE(desc.errType, 1);
    EXPECT_LE(desc.errType, 3);
  }
}

TEST_F(CheckParamsTest, ACatalogueOfThreeCodes) {
  onShipped("delete from 数据错误描述 where 错误编码 not in ('0101','0102','1001')");
  onShipped("update 数据错误描述 set 批处理标识=null where 错误编码='0102'");
  ASSERT_TRUE(Load_Check_Para(state, folder.path()).ok);
  EXPECT_EQ(state.gErrCount(), 3);
  EXPECT_EQ(state.gErrEnabled, "0101,0102,1001,");
  EXPECT_FALSE(state.gErrCatalog[0].batch);
  EXPECT_TRUE(state.gErrCatalog[1].batch);  // Null reads as a batch repair
}

TEST_F(CheckParamsTest, NullsWhereValuesAreRequiredFailTheLoad) {
  onWorkingCopy("insert into 核查参数表 (参数类型,核对矿权性质,颜色属性) values (1,null,1)");
  EXPECT_FALSE(Load_Check_Para(state, folder.path()).ok);

  CheckState other;
  // Removes the first cause, so that the second failure comes from the catalogue. The working copy
  // exists by now and the null goes into the shipped file, so the load has to read the
  // descriptions from there.
  onWorkingCopy("update 核查参数表 set 核对矿权性质=1");
  onShipped("update 数据错误描述 set 错误描述=null where 错误编码='0101'");
  EXPECT_FALSE(Load_Check_Para(other, folder.path()).ok);
}

TEST_F(CheckParamsTest, AMissingShippedFileFails) {
  // This test has made no working copy, so the load has nothing to copy from.
  QFile::remove(shippedParamsPath(folder.path()));
  EXPECT_FALSE(Load_Check_Para(state, folder.path()).ok);
}
