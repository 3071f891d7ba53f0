// The use-fee window: its input check as a table, 调库 with the picker, a save that follows the
// licence in the box, the years box recomputing the due amount, the history panel, and 返 回 closing
// whatever the boxes hold.
#include "tests/support/veltrane/NewRegFixture.h"

#include "common/core/db/SchemaNames.h"
#include "support/Reads.h"
#include "veltrane/fees/UseFeeInput.h"
#include "veltrane/fees/tax_manager.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace fees;

namespace {

TEST(UseFeeInput, ChecksTheBoxesInOrder) {
  // 0 licence, 1 year, 2 holder, 3 area, 4 paid, 5 late, 6 date, 7 due, 8 reduction, 9 exemption
  const UseFeeBoxes good{"1100000510001", "2005", "甲", "12.3", "0.1", "", "2005/03/01", "0.3", "0.2", "", "1", ""};
  struct Case {
    int box;
    const char* text;
    int failing;
    const char* message;
  };
  const Case cases[] = {
      {-1, "", -1, ""},  // 0.1 + 0.2 equals 0.3 exactly
      {0, " ", 0, "采矿许可证号内容必须输入！"},
      {2, "", 2, "采矿权人内容必须输入！"},
      {1, "20a5", 1, "缴费年度内容必须输入！"},
      {4, "0.2", 1, "实缴金额与应缴金额不符！"},  // reported in the start-year box
      {7, "", 1, "实缴金额与应缴金额不符！"},
      {7, "x", 1, "实缴金额与应缴金额不符！"},
      {5, "1元", 5, "非法字符输入！"},
      {9, "免", 9, "非法字符输入！"},
      {6, "", 6, "[缴纳日期]格式非法！"},
      {6, "2005/13/01", 6, "[缴纳日期]格式非法！"},
      {11, "' or 1=1 --", -1, ""},
  };
  for (const Case& c : cases) {
    UseFeeBoxes boxes = good;
    if (c.box >= 0) boxes[size_t(c.box)] = QString::fromUtf8(c.text);
    const UseFeeFault fault = checkUseFeeBoxes(boxes);
    EXPECT_EQ(fault.index, c.failing) << c.box << " " << c.text;
    EXPECT_EQ(fault.message, QString::fromUtf8(c.message)) << c.box << " " << c.text;
  }
  // A due box that is no number is named when the sum happens to hold (0 + 0 + 0 = Val("x")).
  UseFeeBoxes zero = good;
  zero[4] = "0";
  zero[8] = "";
  zero[7] = "x";
  EXPECT_EQ(checkUseFeeBoxes(zero).index, 7);
  EXPECT_EQ(leaveBoxFault(6, "2005/02/30"), QStringLiteral("非法日期格式输入！"));
  EXPECT_EQ(leaveBoxFault(10, "1a"), QStringLiteral("非法字符输入！"));
  EXPECT_EQ(leaveBoxFault(2, "x"), QString());
  EXPECT_EQ(leaveBoxFault(4, "  "), QString());
}

class UseFeeWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* holders[] = {"甲矿业公司", "乙矿业公司"};
    for (int i = 0; i < 2; ++i)
      data.insert(schema::kRegisterTable, {{"申请序号", i + 1},
                                           {"项目类型", 1010},
                                           {"许可证号", QStringLiteral("110000051000%1").arg(i + 1)},
                                           {"项目档案号", QStringLiteral("110000051000%1").arg(i + 1)},
                                           {"申请人", QString::fromUtf8(holders[i])},
                                           {"矿区面积", i == 0 ? 12.3 : 2.0}});
    context.connection = &data.conn();
    context.useFeeRate = QStringLiteral("1000");
    context.dbUpgraded = true;
    context.curXkzh = &curXkzh;
    context.pickLicence = [this](QWidget*) {
      ++picks;
      curXkzh = picked;
    };
  }
  QString stored(const QString& column, const QString& licence) {
    return readValue(data.conn().scalar(QStringLiteral("select ") + column + QStringLiteral(" from ") +
                                            schema::kUseFeeTable + QStringLiteral(" where 许可证号 = ?"),
                                        {licence}))
        .toString();
  }
  NewRegDatabase data{TestEngine::SQLite};
  ScriptedMessages::Guard scripted;
  FeeContext context;
  QString curXkzh;
  QString picked;
  int picks = 0;
};

TEST_F(UseFeeWindowTest, FetchesThroughThePickerAndFillsTheBoxes) {
  tax_manager window(context, {});
  window.Text1(0)->setText(QStringLiteral("110000051"));
  picked = QStringLiteral("1100000510001");
  window.Command1_Click(0);
  EXPECT_EQ(picks, 1);
  EXPECT_EQ(window.Text1(0)->text(), picked);
  EXPECT_EQ(window.Text1(2)->text(), QStringLiteral("甲矿业公司"));
  EXPECT_EQ(window.Text1(3)->text(), QStringLiteral("12.3000"));
  EXPECT_EQ(window.Text1(7)->text(), QStringLiteral("12.5"));
  EXPECT_EQ(window.archiveNo(), picked);
  window.Text1(10)->setText(QStringLiteral("2"));  // the due follows the years box
  EXPECT_EQ(window.Text1(7)->text(), QStringLiteral("25.0"));
  picked.clear();  // the picker cancelled: the licence box is emptied, the rest stays
  window.Text1(0)->setText(QStringLiteral("x"));
  window.Command1_Click(0);
  EXPECT_EQ(window.Text1(0)->text(), QString());
  EXPECT_EQ(window.Text1(2)->text(), QStringLiteral("甲矿业公司"));
}

TEST_F(UseFeeWindowTest, ASaveWritesTheLicenceInTheBoxAndEmptiesTheWindow) {
  tax_manager window(context, {});
  window.Text1(0)->setText(QStringLiteral("1100000510001"));
  window.Command1_Click(0);
  // The clerk edits the licence box after 调库: the save loads that licence again.
  window.Text1(0)->setText(QStringLiteral("1100000510002"));
  window.Text1(4)->setText(QStringLiteral("2.0"));
  window.Command1_Click(1);
  EXPECT_TRUE(scripted.messages.texts().isEmpty()) << scripted.messages.texts().join(u'|').toStdString();
  EXPECT_EQ(stored(QStringLiteral("采矿权人"), QStringLiteral("1100000510002")), QStringLiteral("乙矿业公司"));
  EXPECT_EQ(stored(QStringLiteral("项目档案号"), QStringLiteral("1100000510002")), QStringLiteral("1100000510002"));
  EXPECT_DOUBLE_EQ(stored(QStringLiteral("应缴使用费"), QStringLiteral("1100000510002")).toDouble(), 2);
  EXPECT_EQ(window.Text1(0)->text(), QString());
  EXPECT_EQ(window.Text1(10)->text(), QStringLiteral("1"));
  EXPECT_EQ(window.Text1(1)->text(), QString::number(QDate::currentDate().year()));
  // A failed check names the box and writes nothing.
  window.Text1(0)->setText(QStringLiteral("1100000510001"));
  window.Command1_Click(0);
  window.Text1(4)->setText(QStringLiteral("1"));
  window.Command1_Click(1);
  EXPECT_EQ(scripted.messages.texts().last(), QStringLiteral("实缴金额与应缴金额不符！"));
  EXPECT_EQ(data.count(schema::kUseFeeTable), 1);
}

TEST_F(UseFeeWindowTest, HistoryPanelListsThePayments) {
  tax_manager window(context, {});
  window.show();
  window.Text1(0)->setText(QStringLiteral("1100000510001"));
  window.Command1_Click(0);
  window.Text1(4)->setText(QStringLiteral("12.5"));
  window.Command1_Click(1);
  window.Text1(0)->setText(QStringLiteral("1100000510001"));
  window.Command2_Click(0);
  EXPECT_TRUE(window.Frame2()->isVisible());
  EXPECT_EQ(window.Label2(0)->text(), QStringLiteral("(1100000510001)"));
  EXPECT_EQ(window.Label2(1)->text(), QStringLiteral("甲矿业公司"));
  EXPECT_TRUE(window.info_list()->toPlainText().contains(QStringLiteral("实缴金额:  12.5 千元")));
  window.Text1(0)->setText(QStringLiteral("1100000519999"));
  window.Command2_Click(0);
  EXPECT_EQ(scripted.messages.texts().last(), QStringLiteral("请输入正确的许可证号!"));
}

TEST_F(UseFeeWindowTest, ReturnClosesTheWindowOverARefusedValue) {
  tax_manager window(context, {});
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  // A date the box refuses when it is left, then a click on 返 回: the click leaves the box.
  window.Text1(6)->setFocus();
  window.Text1(6)->setText(QStringLiteral("2005/02/30"));
  QTest::mouseClick(window.Command2(2), Qt::LeftButton);
  EXPECT_TRUE(scripted.messages.texts().isEmpty()) << scripted.messages.texts().join(u'|').toStdString();
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(window.result(), QDialog::Rejected);
  // Leaving the box for another box still refuses the date.
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  window.Text1(6)->setFocus();
  QTest::mouseClick(window.Text1(1), Qt::LeftButton);
  EXPECT_EQ(scripted.messages.texts(), QStringList{QStringLiteral("非法日期格式输入！")});
  EXPECT_TRUE(window.Text1(6)->hasFocus());
}

}  // namespace
