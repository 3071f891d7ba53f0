// The collection notices as cells: the places of an amount, the total in capital numerals (with 角
// and 分 and the sign kept), the remark, the input check's refusals and what it writes.
#include "veltrane/fees/NoticeContent.h"

#include <gtest/gtest.h>

using namespace fees;

namespace {

// Checks the collection notice as data, with no window or printer: how an amount spreads over its
// places, how the total reads in capital numerals, how the remark is built, and when the input
// check refuses. Layout_Notice must run first to shape the grids. Check_Input then tests the boxes
// and, if they pass, writes the cells; it returns an empty text on success and the message
// otherwise.
QString places(const char* text) {
  return amountPlaces(QString::fromUtf8(text));
}

// This set passes the check. Box 3 is the use fee, 4 the standard, 5 the price, 6 the area, 7 the
// first year and 10 the print date; the total is 1500.5 + 120000 = 121500.5.
NoticeBoxes noticeBoxes() {
  NoticeBoxes boxes;
  boxes.text1[3] = QStringLiteral("1500.5");
  boxes.text1[4] = QStringLiteral("1000");
  boxes.text1[5] = QStringLiteral("120000");
  boxes.text1[6] = QStringLiteral("1.5");
  boxes.text1[7] = QStringLiteral("2004");
  boxes.text1[10] = QStringLiteral("2004/3/5");
  return boxes;
}

}  // namespace

TEST(NoticeContent, AnAmountFillsElevenPlacesToTheHundredth) {
  // The amount is rounded to hundredths, loses its point and is set to the right: 1500.5 becomes
  // 150050 after five blanks, and 12.3456 becomes 1235. A zero keeps two digits, while blank input
  // leaves all eleven places blank.
  const struct {
    const char* text;
    const char* places;
  } cases[] = {
      {"1500.5", "     150050"}, {"0.5", "         50"}, {"12.3456", "       1235"}, {"999999999.99", "99999999999"},
      {"0", "         00"},      {"   ", "           "}, {"-5", "       -500"},
  };
  for (const auto& c : cases) EXPECT_EQ(places(c.text), QString::fromUtf8(c.places)) << c.text;
}

TEST(NoticeContent, TheCapitalTotalWritesEveryDigitWithItsUnitAndKeepsFractionAndSign) {
  // A whole amount keeps the printed units before its first digit with blank places, and a zero
  // amount leaves nothing but this form.
  const QString bare = QStringLiteral("    万    仟    佰    拾    万    仟    佰    拾    元");
  // After the first digit each zero is written as 零. An amount with a fraction drops the empty
  // leading units, so 2.05 starts at 元 and needs 零 角 before 伍 分, while 2.5 ends at 角. The sign
  // stands directly before the first digit.
  const struct {
    const char* amount;
    QString text;
  } cases[] = {
      {"0", bare},
      {"50000", QStringLiteral("    万    仟    佰    拾 伍 万 零 仟 零 佰 零 拾 零 元")},
      {"121500", QStringLiteral("    万    仟    佰 壹 拾 贰 万 壹 仟 伍 佰 零 拾 零 元")},
      {"121500.5", QStringLiteral(" 壹 拾 贰 万 壹 仟 伍 佰 零 拾 零 元 伍 角")},
      {"2.05", QStringLiteral(" 贰 元 零 角 伍 分")},
      {"2.5", QStringLiteral(" 贰 元 伍 角")},
      {"-30", QStringLiteral("    万    仟    佰    拾    万    仟    佰负 叁 拾 零 元")},
      {"-0.5", QStringLiteral("负 伍 角")},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Amount_To_Capital(*money::Decimal::parse(QString::fromUtf8(c.amount))), c.text) << c.amount;
  }
}

TEST(NoticeContent, TheRemarkHasThreeLinesWhateverTheBoxesHold) {
  NoticeBoxes boxes;
  EXPECT_EQ(noticeRemark(boxes), QStringLiteral("标准:元/平方公里\r\n面积:平方公里\r\n年度:年度"));
  boxes.text1[7] = QStringLiteral("2004");
  boxes.text1[17] = QStringLiteral("2006");
  EXPECT_TRUE(noticeRemark(boxes).endsWith(QStringLiteral("年度:2004～2006年度")));
  // A blank first year is kept as typed and also suppresses the last year, which still holds 2006
  // here.
  boxes.text1[7] = QStringLiteral("  ");
  EXPECT_TRUE(noticeRemark(boxes).endsWith(QStringLiteral("年度:  年度")));
}

TEST(NoticeContent, TheCheckRefusesTheFirstBadBoxAndLeavesTheLayout) {
  // The limit applies after rounding, so 999999999.995 is refused because it reaches
  // 1000000000.00. In the last case both amounts pass alone, but 999999999 plus the use fee of
  // 1500.5 is too much for the total.
  const struct {
    int box;
    const char* text;
    const char* message;
  } cases[] = {
      {10, "2004/2/30", "[打印日期]输入非日期型数据..."},
      {10, "1899/12/31", "[打印日期]输入非日期型数据..."},
      {3, "12元", "[采矿权使用费]输入非数值型数据..."},
      {5, "x", "[采矿权价款]输入非数值型数据..."},
      {4, "a", "[使用费标准]输入非数值型数据..."},
      {6, "b", "[采矿权面积]输入非数值型数据..."},
      {17, "二〇〇六", "[采矿权年度]输入非数值型数据..."},
      {3, "1000000000", "[采矿权使用费]金额超出打印范围(须小于1000000000元)..."},
      {5, "999999999.995", "[采矿权价款]金额超出打印范围(须小于1000000000元)..."},
      {5, "999999999", "[总计金额]金额超出打印范围(须小于1000000000元)..."},
  };
  for (const auto& c : cases) {
    // Each case starts from the passing set and spoils one box, so the message can only come from
    // that box.
    NoticeBoxes boxes = noticeBoxes();
    boxes.text1[size_t(c.box)] = QString::fromUtf8(c.text);
    NoticeGrids grids;
    Layout_Notice(NoticeKind::UseFeeAndPrice, grids);
    EXPECT_EQ(Check_Input(NoticeKind::UseFeeAndPrice, boxes, grids), QString::fromUtf8(c.message)) << c.text;
    // The units place of the use fee is still empty, so the refusal came before any amount was
    // written there.
    EXPECT_EQ(grids.body.text(2, 9), QString()) << c.text;
  }
}

TEST(NoticeContent, APassedCheckWritesPlacesRemarkAndTotal) {
  NoticeGrids grids;
  Layout_Notice(NoticeKind::UseFeeAndPrice, grids);
  EXPECT_EQ(grids.body.width(), 8113);
  EXPECT_EQ(grids.body.height(), 1560);
  EXPECT_EQ(grids.title.width(), grids.body.width());
  ASSERT_EQ(Check_Input(NoticeKind::UseFeeAndPrice, noticeBoxes(), grids), QString());
  QString row2, row3;
  // Columns 1 to 11 hold one character each; joined, row 2 gives the use fee and row 3 the price.
  for (int c = 1; c <= 11; ++c) {
    row2 += grids.body.text(2, c);
    row3 += grids.body.text(3, c);
  }
  EXPECT_EQ(row2, QStringLiteral("     150050"));
  EXPECT_EQ(row3, QStringLiteral("   12000000"));
  EXPECT_EQ(grids.body.text(4, 12), QStringLiteral(" 壹 拾 贰 万 壹 仟 伍 佰 零 拾 零 元 伍 角"));
  EXPECT_EQ(grids.body.text(3, 12), grids.body.text(1, 12));

  // The voucher, laid out afresh, keeps nothing of the notice.
  NoticeBoxes voucher;
  voucher.text2[0] = QStringLiteral("财务司");
  voucher.text2[2] = QStringLiteral("甲公司");
  // The same grids are used again on purpose: a second layout has to clear the notice's digits as
  // well as change the number of rows.
  Layout_Notice(NoticeKind::Voucher, grids);
  ASSERT_EQ(Check_Input(NoticeKind::Voucher, voucher, grids), QString());
  EXPECT_EQ(grids.body.rows(), 3);
  EXPECT_EQ(grids.body.text(2, 9), QString());
  EXPECT_EQ(grids.body.text(1, 12), QStringLiteral(" "));
  EXPECT_EQ(grids.title.text(1, 0), QStringLiteral("财务司:"));
  EXPECT_EQ(grids.title.text(2, 1), QStringLiteral("    请收取 甲公司 以下费用："));
}
