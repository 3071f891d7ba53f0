// The texts of a newly composed use-fee reminder and price payment notice.
#include "veltrane/fees/FeeReminder.h"

#include <gtest/gtest.h>

using namespace fees;

namespace {

// Composes the texts of one use-fee reminder and one price notice from literal rows and a fixed
// date, then checks them piece by piece. The body comes back as one string with CRLF line ends, so
// both tests split it and check lines by index. A line added or dropped in the composer therefore
// shifts the later indexes.
TEST(FeeReminder, ComposesTheUseFeeReminder) {
  const documents::FeeAccount account{QStringLiteral("工行某支行"), QStringLiteral("某厅"), QStringLiteral("0123")};
  // The amount is in thousands and the text writes whole yuan, so 12.5 becomes 12500元. The month
  // 07 loses its leading zero in the sentence.
  const ArrearsRow row{"1100000510001", "甲矿业公司", "12.5", "2003年07月", "4"};
  // The office arrives with a leading code and a trailing blank, and the body must show the bare
  // name.
  const documents::DocumentTexts t =
      useFeeReminderTexts(row, QStringLiteral("110000 某省国土资源厅 "), account, QDate(2006, 3, 4));
  const QStringList lines = t.body.split(QStringLiteral("\r\n"));
  EXPECT_EQ(lines[0], QStringLiteral("甲矿业公司："));
  EXPECT_TRUE(lines[1].startsWith(
      QStringLiteral("    你单位于2003年7月在某省国土资源厅领取采矿许可证（证号1100000510001），")));
  EXPECT_TRUE(lines[1].endsWith(QStringLiteral("2006年6月30日前应缴款12500元。")));
  EXPECT_EQ(lines[3], QStringLiteral("  特此通知。 "));
  EXPECT_EQ(lines[4], QString());
  EXPECT_EQ(lines[5], QStringLiteral("   开户行：工行某支行"));
  EXPECT_EQ(lines[6], QStringLiteral("   户  名：某厅"));
  EXPECT_EQ(lines[7], QStringLiteral("   账  号：0123"));
  EXPECT_EQ(t.number, QStringLiteral("编号：0001"));
  EXPECT_EQ(t.date, QStringLiteral("2006年3月4日"));
  EXPECT_EQ(t.copyTo, QStringLiteral("抄送：     （省、区、市）地矿主管部门"));
}

TEST(FeeReminder, ComposesThePriceNotice) {
  const InstalmentNotice notice{"1100000510001", "甲矿业公司", "2007年01月05日", "30.500"};
  const documents::DocumentTexts t = priceReminderTexts(notice, {}, QDate(2006, 3, 4));
  const QStringList lines = t.body.split(QStringLiteral("\r\n"));
  EXPECT_EQ(lines[1], QStringLiteral("    你单位应于2007年1月5日前交纳采矿权价款30.500万元。"));
  EXPECT_TRUE(lines[2].contains(QStringLiteral("从2007年1月5日起每日加收千分之二的滞纳金")));
  EXPECT_EQ(lines[3], QStringLiteral("    特此通知。 "));
  EXPECT_EQ(lines[5], QStringLiteral("   开户行："));
}

}  // namespace
