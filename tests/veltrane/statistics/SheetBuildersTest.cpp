// The three statistics sheets as their builders lay them out: sizes, places, texts and defaults.
#include "veltrane/statistics/IssueSheet.h"
#include "veltrane/statistics/MineralSheet.h"
#include "veltrane/statistics/PriceSheet.h"
#include "veltrane/statistics/SheetText.h"

#include <QPointF>

#include <gtest/gtest.h>

using namespace statistics;

namespace {

// A fixed day keeps the defaults predictable: the first year comes out as the year before it,
// 2023.
const QDate kToday(2024, 3, 7);
// The number and blank before the name are dropped when a sheet takes over the unit, as the check
// of Report_Unit shows.
const QString kUnit = QStringLiteral("410000 河南省自然资源厅");

// Two groups of label and code. The sheets add a total row of their own, so a plain grouping gives
// three body rows.
QVector<GroupRow> types() {
  return {{QStringLiteral("1.国有"), QStringLiteral("10")}, {QStringLiteral("2.集体"), QStringLiteral("20")}};
}

}  // namespace

TEST(SheetBuilders, PriceSheetAtItsDefaults) {
  session::Report_Settings settings;
  PriceSheet::Init_Sheet(settings, kUnit, kToday);
  EXPECT_EQ(settings.First_Year, 2023);
  EXPECT_EQ(settings.Report_Unit, QStringLiteral("河南省自然资源厅"));
  StatisticsSheet sheet;
  PriceSheet::Build_Sheet(sheet, settings, types(), kToday);
  PriceSheet::Place_Sheet(sheet, settings);
  EXPECT_EQ(sheet.head.width(), 18435);
  EXPECT_EQ((std::array<qint32, 4>{sheet.head.colWidth(0), sheet.head.colWidth(1), sheet.head.colWidth(2),
                                   sheet.head.colWidth(3)}),
            (std::array<qint32, 4>{2551, 921, 884, 811}));
  EXPECT_EQ((std::array<qint32, 3>{sheet.head.rowHeight(0), sheet.head.rowHeight(1), sheet.head.rowHeight(2)}),
            (std::array<qint32, 3>{374, 374, 765}));
  EXPECT_EQ(sheet.title.text(0, 0), QStringLiteral("2023年度采矿权价款缴纳情况统计表(按分期)"));
  EXPECT_EQ(sheet.title.text(1, 0), QStringLiteral("填报单位: 河南省自然资源厅"));
  EXPECT_EQ(sheet.body.rows(), 3);
  // The grid's text already has one blank in front. The text export adds another at the start of a
  // line, hence the two blanks in the last exported line below.
  EXPECT_EQ(sheet.body.text(2, 0), QStringLiteral(" 总计"));
  EXPECT_EQ(sheet.body.rowHeight(0), 468);
  // Checks the body's right edge, 850 + 18435 = 19285, with 18435 being the head's width from
  // above. The body's own left edge and width are left open.
  EXPECT_EQ(sheet.body.left + sheet.body.width(), 850 + 18435);
  EXPECT_EQ(sheet.labels[0].text, QStringLiteral("审核: "));
  EXPECT_EQ(sheet.labels[2].text, QStringLiteral("报出时间:  2024 年 3 月 7 日"));
  // Laid out but not computed, the text export gives each label and nineteen empty figures.
  EXPECT_EQ(sheetTextLines(sheet.body), (QStringList{QStringLiteral(" 1.国有") + QString(19, QChar(',')),
                                                     QStringLiteral(" 2.集体") + QString(19, QChar(',')),
                                                     QStringLiteral("  总计") + QString(19, QChar(','))}));
  // A last year different from the first turns the year into a range. yearText puts 年度 after both
  // years, while the title has it after the second alone.
  settings.Last_Year = 2024;
  settings.Price_Mode = 1;
  EXPECT_EQ(PriceSheet::yearText(settings), QStringLiteral("2023年度 ～ 2024年度"));
  // Builds into the sheet already filled above: going from three body rows to one shows that a
  // rebuild replaces the old rows.
  PriceSheet::Build_Sheet(sheet, settings, {}, kToday);
  EXPECT_EQ(sheet.title.text(0, 1), QStringLiteral("2023 ～ 2024年度采矿权价款缴纳情况统计表(按总价款)"));
  EXPECT_EQ(sheet.body.rows(), 1);  // no economic type: the total row alone
}

TEST(SheetBuilders, IssueSheetByGroupingAndMode) {
  // The same two types give three rows for groupings 0 and 2, the total and one row per type, but
  // five for grouping 1. The standard flag is varied along with the grouping and decides the
  // approval text and the header's wording.
  const struct {
    int grouping;
    bool standard;
    qint32 firstWidth, rowHeight;
    int rows;
    int labelAlignment;
  } cases[] = {{0, true, 2721, 312, 3, LeftCentre},
               {1, false, 1984, 907, 5, CentreCentre},
               {2, true, 2268, 454, 3, CentreCentre}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.grouping);
    session::Report_Settings settings;
    IssueSheet::Init_Sheet(settings, kUnit, kToday);
    // Set before the build on purpose, to show that building clears it. A caller who wants names
    // on the sheet has to enter them after Build_Sheet.
    settings.Reviewer = QStringLiteral("张三");
    StatisticsSheet sheet;
    IssueSheet::Build_Sheet(sheet, settings, c.grouping, c.standard, types(), kToday);
    IssueSheet::Place_Sheet(sheet, settings);
    EXPECT_TRUE(settings.Reviewer.isEmpty());  // every build empties the names
    EXPECT_EQ(sheet.head.colWidth(0), c.firstWidth);
    EXPECT_EQ(sheet.body.rowHeight(0), c.rowHeight);
    EXPECT_EQ(sheet.body.rows(), c.rows);
    EXPECT_EQ(sheet.body.text(0, 0), QStringLiteral("总  计"));
    EXPECT_EQ(sheet.body.colAlignment(0), c.labelAlignment);
    EXPECT_EQ(sheet.title.text(4, 2),
              c.standard ? QStringLiteral("批准文号:  国统函[2005]216号") : QStringLiteral("批准文号:"));
    EXPECT_EQ(sheet.title.text(5, 1), QStringLiteral("2023年"));
    EXPECT_TRUE(sheet.head.text(0, 1).startsWith(c.standard ? QStringLiteral("批") : QStringLiteral("当")));
    // The third label is placed from the body's right edge, 3118 to the left of it, so it moves
    // with the body's width.
    EXPECT_EQ(sheet.labels[2].left, sheet.body.left + sheet.body.width() - 3118);
  }
}

TEST(SheetBuilders, MineralSheetPlacesByTheMargins) {
  session::Report_Settings settings;
  MineralSheet::Init_Sheet_Defaults(settings, kUnit, kToday);
  EXPECT_TRUE(settings.Own_Level_Only);
  StatisticsSheet sheet;
  QStringList keys;
  // With 1 as the third argument the rows come from the builder itself: the group list is empty,
  // yet 34 keys are returned through the last argument.
  MineralSheet::Make_Grids(sheet, settings, 1, {}, kToday, keys);
  MineralSheet::Place_Grids(sheet, settings);
  EXPECT_EQ(keys.size(), 34);
  // A key can hold two codes joined by 、, so it cannot be compared as a single code.
  EXPECT_EQ(keys[24], QStringLiteral("52500、52600"));
  EXPECT_EQ(sheet.body.text(28, 0), QStringLiteral("硫(硫铁矿)"));
  // The grids stack downwards from here: 1417 + 3229 = 4646, and the head starts 100 lower at
  // 4746; 4746 + 2125 = 6871, where the body follows without a gap; 6871 + 14875 = 21746, and the
  // labels stand 80 below at 21826. A change to one height moves all that comes after it.
  EXPECT_EQ(QPointF(sheet.title.left, sheet.title.top), QPointF(1134, 1417));
  EXPECT_EQ(sheet.title.width(), 14683);
  EXPECT_EQ(sheet.title.height(), 3229);
  EXPECT_EQ(sheet.head.top, 4746);
  EXPECT_EQ(sheet.head.height(), 2125);
  EXPECT_EQ(sheet.body.top, 6871);
  EXPECT_EQ(sheet.body.height(), 14875);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(sheet.labels[i].top, 21826);
  EXPECT_EQ((std::array<double, 3>{sheet.labels[0].left, sheet.labels[1].left, sheet.labels[2].left}),
            (std::array<double, 3>{1184, 8504, 12699}));
  EXPECT_EQ(sheet.head.text(3, 8), QStringLiteral(" 个数 "));
  EXPECT_TRUE(sheet.headRule.blocks);
  settings.Period_Type = 3;
  // With 2 the rows come from the groups passed in. The key list is the one filled above, so
  // finding a single key afterwards shows that it is replaced, not extended.
  MineralSheet::Make_Grids(sheet, settings, 2, {{QStringLiteral("北京"), QStringLiteral("11")}}, kToday, keys);
  EXPECT_EQ(sheet.title.text(1, 2), QStringLiteral("表    号:  Ostrovar综06表"));
  EXPECT_TRUE(sheet.title.text(3, 2).isEmpty());
  EXPECT_EQ(keys, QStringList{QStringLiteral("11")});
  EXPECT_EQ(sheet.body.rowHeight(1), 437);
}
