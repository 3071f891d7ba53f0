/*
 * Builds the price-payment sheet: a three-row mineral header, a two-row title, one body row per
 * type and a closing total row. Build_Sheet makes the header first because the title takes its
 * width, while header and body share the widths of columnWidths. It leaves the new grids unplaced,
 * so Place_Sheet has to follow; that step also refreshes the unit name and the footer names.
 */
#include "veltrane/statistics/PriceSheet.h"

#include "veltrane/statistics/SheetBuilding.h"

namespace statistics {

namespace {

constexpr double kPriceRowCm = 0.55;

// Header and body both call this, which keeps their columns aligned. The 1.56 cm columns are the
// five 小计 ones. The twenty widths round to 2551 + 921 + 5 × 884 + 13 × 811 = 18435 twips, within
// the page's 20600.
QVector<qint32> columnWidths() {
  QVector<qint32> widths;
  for (int c = 0; c < PriceSheet::kColumns; ++c) {
    double cm = 1.43;
    if (c == 0) cm = 4.5;
    if (c == 1) cm = 1.625;
    if (c == 2 || c == 5 || c == 7 || c == 11 || c == 15) cm = 1.56;
    widths << cmTwips(cm);
  }
  return widths;
}

void buildPriceHead(SheetGrid& head) {
  head = SheetGrid(3, PriceSheet::kColumns);
  head.font = kSheetBodyFont;
  setColumns(head, columnWidths(), CentreCentre);
  head.setRowHeight(0, cmTwips(kPriceRowCm * 1.2));
  head.setRowHeight(1, cmTwips(kPriceRowCm * 1.2));
  head.setRowHeight(2, cmTwips(1.35));
  // Captions break their lines at character 13, the separator printLines splits on. Each such
  // caption stays in one column, because Print_Body_Grid splits lines only in cells not widened to
  // the right.
  const QString cr(QChar(13));
  for (int r = 0; r < 3; ++r) head.setText(r, 0, QStringLiteral("经 济 类 型"));
  fillRow(head, 0, 1, 19, QStringLiteral("开      采      矿      种"));
  const struct {
    int first, last;
    QString text;
    bool twoRows;
  } row1[] = {{1, 1, QStringLiteral("合计"), true},
              {2, 4, QStringLiteral("能源矿产"), false},
              {5, 6, QStringLiteral("黑色金属"), false},
              {7, 10, QStringLiteral("有色金属"), false},
              {11, 13, QStringLiteral("贵金属矿产"), false},
              {14, 14, QStringLiteral("稀有") + cr + QStringLiteral("稀土") + cr + QStringLiteral("矿产"), true},
              {15, 16, QStringLiteral("非金属矿产"), false},
              {17, 17, QStringLiteral("建材") + cr + QStringLiteral("及非") + cr + QStringLiteral("金属"), true},
              {18, 18, QStringLiteral("水气") + cr + QStringLiteral("矿产"), true},
              {19, 19, QStringLiteral("其他") + cr + QStringLiteral("矿产"), true}};
  // A block with twoRows repeats its text in row 2, where the column merge joins both cells, as
  // for 合计 in column 1. The others leave row 2 to the next table: 能源矿产 over columns 2 to 4 stands
  // above 小计, 煤 and 地热.
  for (const auto& b : row1) {
    fillRow(head, 1, b.first, b.last, b.text);
    if (b.twoRows) fillRow(head, 2, b.first, b.last, b.text);
  }
  const struct {
    int col;
    QString text;
  } row2[] = {{2, QStringLiteral("小计")},
              {5, QStringLiteral("小计")},
              {7, QStringLiteral("小计")},
              {11, QStringLiteral("小计")},
              {3, QStringLiteral("煤")},
              {4, QStringLiteral("地热")},
              {6, QStringLiteral("铁")},
              {8, QStringLiteral("铜")},
              {9, QStringLiteral("铅锌") + cr + QStringLiteral("矿")},
              {10, QStringLiteral("铝土") + cr + QStringLiteral("矿")},
              {12, QStringLiteral("金")},
              {13, QStringLiteral("银")},
              {15, QStringLiteral("小") + cr + QStringLiteral("计")},
              {16, QStringLiteral("化工") + cr + QStringLiteral("矿产")}};
  for (const auto& cell : row2) head.setText(2, cell.col, cell.text);
  for (int r = 0; r < 3; ++r) head.setMergeRow(r, true);
  for (int c = 0; c < PriceSheet::kColumns; ++c) head.setMergeCol(c, true);
}

void buildPriceTitle(SheetGrid& title, const session::Report_Settings& settings, qint32 width) {
  title = SheetGrid(2, 2);
  title.setColWidth(0, wholeTwips(width / 2.0));
  title.setColWidth(1, wholeTwips(width / 2.0));
  title.setRowHeight(0, wholeTwips(kPriceRowCm * 2.5 * 1440 / 2.54));
  title.setRowHeight(1, cmTwips(kPriceRowCm));
  title.setMergeRow(0, true);
  title.setMergeRow(1, true);
  // Equal years are written once: 2004 and 2004 give 2004年度, 2003 and 2004 give 2003 ～ 2004年度. The
  // text goes into both cells of row 0 so that the row merge makes one heading of them.
  QString years = QString::number(settings.First_Year);
  if (settings.Last_Year != settings.First_Year) years += QStringLiteral(" ～ ") + QString::number(settings.Last_Year);
  const QString text = years + QStringLiteral("年度采矿权价款缴纳情况统计表") +
                       (settings.Price_Mode == 0 ? QStringLiteral("(按分期)") : QStringLiteral("(按总价款)"));
  const SheetFont big{kSheetTitleFont.name, kSheetTitleFont.size * 1.25f, kSheetTitleFont.bold};
  const SheetFont small{kSheetBodyFont.name, kSheetBodyFont.size * 1.1f, kSheetBodyFont.bold};
  for (int c = 0; c < 2; ++c) {
    title.setText(0, c, text);
    title.setCellFont(0, c, big);
    title.setCellAlignment(0, c, CentreCentre);
    title.setCellFont(1, c, small);
  }
  title.setCellAlignment(1, 0, LeftCentre);
  title.setCellAlignment(1, 1, RightCentre);
  title.setText(1, 0, QStringLiteral("填报单位: ") + settings.Report_Unit);
  title.setText(1, 1, QStringLiteral("（单位 ： 万元）  "));
}

// The total is the last row, at index types.size(), whereas the mineral sheet has it first; with
// no types it is the only row.
void buildPriceBody(SheetGrid& body, const QVector<GroupRow>& types) {
  body = SheetGrid(types.size() + 1, PriceSheet::kColumns);
  body.font = SheetFont{kSheetBodyFont.name, kSheetBodyFont.size * 0.95f, kSheetBodyFont.bold};
  setColumns(body, columnWidths(), RightCentre);
  body.setColAlignment(0, LeftCentre);
  for (int r = 0; r < types.size(); ++r) body.setText(r, 0, types[r].label);
  body.setText(types.size(), 0, QStringLiteral(" 总计"));
  setRowHeights(body, cmTwips(kPriceRowCm * 1.5));
}

}  // namespace

void PriceSheet::Init_Sheet(session::Report_Settings& settings, const QString& unitCode, const QDate& today) {
  // Once Initialised is set the record is left alone, so changes made during a run survive later
  // openings.
  if (!settings.Initialised) settings = session::Report_Settings::priceDefaults(unitCode, today);
}

void PriceSheet::Build_Sheet(StatisticsSheet& sheet, const session::Report_Settings& settings,
                             const QVector<GroupRow>& types, const QDate& today) {
  sheet.width = kPageWidth;
  sheet.height = kPageHeight;
  buildPriceHead(sheet.head);
  buildPriceTitle(sheet.title, settings, sheet.head.width());
  buildPriceBody(sheet.body, types);
  sheet.labels = footerLabels(kSheetBodyFont, today, QStringLiteral("yyyy 年 M 月 d 日"));
  sheet.headRule = HeadRule{false, false};
}

void PriceSheet::Place_Sheet(StatisticsSheet& sheet, const session::Report_Settings& settings) {
  // The unit name may have changed since the build, so it is written again; the years and
  // Price_Mode enter the heading only in Build_Sheet.
  sheet.title.setText(sheet.title.rows() - 1, 0, QStringLiteral("填报单位: ") + settings.Report_Unit);
  SheetPlaces places;
  // The title rows are 780 and 312 twips high; counting 30 less puts the header 1062 + 100 twips
  // below the title's top, 100 being the default gap.
  places.titleHeight = sheet.title.height() - 30;
  places.labelGap = 180;
  places.labelOffsets[1] = 8504;
  places.labelOffsets[2] = 15874;
  placeSheet(sheet, settings, places, kSheetBodyFont.size);
}

// Here each year carries its own 年度, while the sheet heading has it once after the span.
QString PriceSheet::yearText(const session::Report_Settings& settings) {
  if (settings.First_Year == settings.Last_Year) return QString::number(settings.First_Year) + QStringLiteral("年度");
  return QString::number(settings.First_Year) + QStringLiteral("年度 ～ ") + QString::number(settings.Last_Year) +
         QStringLiteral("年度");
}

}  // namespace statistics
