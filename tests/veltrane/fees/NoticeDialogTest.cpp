// The collection notice dialog over a small register: what it proposes from a case row and the
// price rows of the screen that opened it, and how the use fee follows standard, area and years.
#include "support/RegisterTest.h"
#include "tests/support/veltrane/NewRegFixture.h"

#include "tests/support/TestConstants.h"
#include "veltrane/fees/SJ_set.h"

#include <QLineEdit>
#include <QTabWidget>

using namespace fees;

namespace {

// Opens the notice dialog on a register with one licence, one transfer of it and two instalments,
// on both engines. The constructor reads the case row from the table it is given and the price
// rows by licence, and fills the boxes. Later changes to the standard, area or year boxes
// recompute the use fee in box 3. Printing passes through the input check before the context is
// asked for a print desk.
class NoticeDialogTest : public testworld::RegisterTest {
 protected:
  void SetUp() override {
    RegisterTest::SetUp();
    // A skip in the base SetUp does not end this function, so the inserts have to be held back
    // here.
    if (IsSkipped()) return;
    data.insert(QStringLiteral("采矿申请登记"), {{"申请序号", 1},
                                                 {"项目类型", 1010},
                                                 {"许可证号", testworld::kRightLicence},
                                                 {"申请人", "甲矿业公司"},
                                                 {"地址", "矿山路1号"},
                                                 {"邮编", "100001"},
                                                 {"矿山名称", "甲矿"},
                                                 {"矿区面积", 2.0}});
    // The transfer row names the same licence with another holder, address and area, so the boxes
    // reveal which table was read.
    data.insert(QStringLiteral("采矿转让登记"), {{"申请序号", 5},
                                                 {"原许可证号", testworld::kRightLicence},
                                                 {"受让人", "乙公司"},
                                                 {"受让人地址", "乙路2号"},
                                                 {"矿区面积", 1.25}});
    // An instalment of another year, then this year's: the first row that applies counts.
    const int year = QDate::currentDate().year();
    data.insert(QStringLiteral("采矿权价款"), {{"许可证号", testworld::kRightLicence},
                                               {"总期数", 3},
                                               {"期数", 1},
                                               {"计划时间", QDate(year - 1, 6, 1)},
                                               {"计划金额", 1.5}});
    data.insert(QStringLiteral("采矿权价款"), {{"许可证号", testworld::kRightLicence},
                                               {"总期数", 3},
                                               {"期数", 2},
                                               {"计划时间", QDate(year, 6, 1)},
                                               {"计划金额", 7.5}});
    context.connection = &data.conn();
    context.useFeeRate = QStringLiteral("1000");
    context.dbUpgraded = true;
  }
  FeeContext context;
};

}  // namespace

TEST_P(NoticeDialogTest, ItProposesTheCaseOfTheScreenThatOpenedIt) {
  SJ_set fromRegister(context, QStringLiteral("采矿申请登记"), testworld::kRightLicence);
  EXPECT_EQ(fromRegister.Text1(1)->text(), QStringLiteral("甲矿业公司"));
  EXPECT_EQ(fromRegister.Text1(11)->text(), QStringLiteral("矿山路1号"));
  EXPECT_EQ(fromRegister.Text1(8)->text(), QStringLiteral("甲矿"));
  EXPECT_EQ(fromRegister.Text1(9)->text(), testworld::kRightLicence);
  // The area 2.0 loses its trailing zero but keeps the point.
  EXPECT_EQ(fromRegister.Text1(6)->text(), QStringLiteral("2."));
  // The stored price is in units of ten thousand yuan and the box in yuan: 7.5 becomes 75000. Last
  // year's instalment of 1.5 would have shown 15000.
  EXPECT_EQ(fromRegister.Text1(5)->text(), QStringLiteral("75000"));
  // The fee proposed is area times rate, 2 × 1000 = 2000.
  EXPECT_EQ(fromRegister.Text1(3)->text(), QStringLiteral("2000"));
  EXPECT_EQ(fromRegister.Text2(2)->text(), QStringLiteral("甲矿业公司"));
  EXPECT_EQ(fromRegister.Text1(16)->text(), QStringLiteral("Tamsel"));

  SJ_set fromTransfer(context, QStringLiteral("采矿转让登记"), testworld::kRightLicence);
  // In a transfer the payer is the transferee, read from 受让人 and 受让人地址.
  EXPECT_EQ(fromTransfer.Text1(1)->text(), QStringLiteral("乙公司"));
  EXPECT_EQ(fromTransfer.Text1(11)->text(), QStringLiteral("乙路2号"));
  EXPECT_EQ(fromTransfer.Text1(6)->text(), QStringLiteral("1.25"));
  // Neither opening raised a message, so both proposals came from found rows.
  EXPECT_TRUE(scripted.messages.texts().isEmpty());

  // A licence typed with a quote reads nothing and changes nothing.
  SJ_set injected(context, schema::kRegisterTable, QStringLiteral("11' or '1'='1"));
  EXPECT_EQ(injected.Text1(1)->text(), QString());
}

TEST_P(NoticeDialogTest, TheUseFeeFollowsStandardAreaAndYears) {
  // One dialog serves all the steps, and each step builds on the boxes left by those before it.
  SJ_set dialog(context, QStringLiteral("采矿申请登记"), testworld::kRightLicence);
  const struct {
    int box;
    const char* text;
    const char* fee;
  } steps[] = {
      {4, "2000", "4000"},  // the standard in the box, not the program's rate
      {6, "0.2", "1000"},   // part of a km² counts half the rate
      {7, "2004", "1000"}, {17, "2006", "3000"}, {17, "2003", "3000"},  // an earlier last year keeps the fee
      {17, "", "1000"},    {7, "04", "1000"},
  };
  for (const auto& s : steps) {
    // Setting the text is enough to recompute the fee; no button is pressed.
    dialog.Text1(s.box)->setText(QString::fromUtf8(s.text));
    EXPECT_EQ(dialog.Text1(3)->text(), QString::fromUtf8(s.fee)) << s.box << " " << s.text;
  }
  // The standard typed into the box stays in this dialog, and the rate shared through the context
  // keeps its value.
  EXPECT_EQ(context.useFeeRate, QStringLiteral("1000"));
}

TEST_P(NoticeDialogTest, ARefusedBoxIsNamedAndNothingPrints) {
  int desks = 0;
  // The function counts how often a desk is asked for. Returning null is enough, since a refused
  // notice must not get that far.
  context.desk = [&desks]() -> documents::PrintDesk* {
    ++desks;
    return nullptr;
  };
  SJ_set dialog(context, QStringLiteral("采矿申请登记"), testworld::kRightLicence);
  dialog.Text1(5)->setText(QStringLiteral("七万五"));
  dialog.Command1_Click(1);
  EXPECT_EQ(scripted.messages.texts(), QStringList{QStringLiteral("[采矿权价款]输入非数值型数据...")});
  // No desk was requested, which shows that the check comes before any printing work.
  EXPECT_EQ(desks, 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, NoticeDialogTest, bothEngines(), engineParamName);
