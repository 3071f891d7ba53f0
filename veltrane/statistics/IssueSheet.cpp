/*
 * Lays out the licence issue sheet as a title grid, a head grid, a body grid and footer labels.
 * Build_Sheet creates the grids for one of three groupings, numbered 0 to 2, and the head's column
 * widths then decide those of the title and the body. Place_Sheet comes afterwards, because it
 * writes the user's settings into the title and needs the finished sizes to position the parts.
 * Neither step fills in figures; the body leaves here with its row labels alone.
 */
#include "veltrane/statistics/IssueSheet.h"

#include "veltrane/statistics/SheetBuilding.h"

namespace statistics {

namespace {

// Row heights in centimetres. The first is for ordinary head rows and the second for the tall
// third head row. The last three are body heights by grouping, and the first of these is also the
// base of the title rows.
const double kRowCm[] = {0.55, 1.35, 0.55, 1.6, 0.8};
const QString kCr(QChar(13));

// Joins the parts with carriage returns so that a narrow cell shows them one below the other.
QString lines(std::initializer_list<const char*> parts) {
  QStringList out;
  for (const char* part : parts) out << QString::fromUtf8(part);
  return out.join(kCr);
}

// Builds four head rows: the overall caption, the mineral groups, the single minerals and the
// column numbers.
void buildHead(SheetGrid& head, int grouping, bool standard) {
  head = SheetGrid(4, IssueSheet::kColumns);
  head.font = kSheetBodyFont;
  const double firstCm[] = {4.8, 3.5, 4.0};
  const double cms[] = {1.1, 1.1, 1.0, 1.1, 2.0, 1.1, 1.1, 1.2, 1.1, 1.01, 1.2, 1.4, 0.95, 0.95, 1.1, 1.1, 1.9, 1.8};
  // The first column's width depends on the grouping, 4.8, 3.5 or 4.0 cm, and the other eighteen
  // are fixed. The bound keeps a grouping outside 0 to 2 from reading past the array.
  QVector<qint32> widths{cmTwips(firstCm[qBound(0, grouping, 2)])};
  for (double cm : cms) widths << cmTwips(cm);
  setColumns(head, widths, CentreCentre);
  for (int r = 0; r < 4; ++r) head.setRowHeight(r, cmTwips(r == 2 ? kRowCm[1] : kRowCm[0]));
  const QString groups[] = {QStringLiteral("经济类型"), QStringLiteral("登记类别"), QStringLiteral("发证机关")};
  fillRow(head, 0, 1, 16,
          standard ? QStringLiteral("批  准  登  记  发  证  数  ( 个 )")
                   : QStringLiteral("当  年  批  准  登  记  发  证  数  ( 个 )"));
  // The same text is repeated in neighbouring cells that are to form one block, with merging
  // switched on below. 能源矿产 fills columns 2 to 6 of the second row, while 合计 stands in both rows
  // of column 1 and so spans downwards.
  const struct {
    int col;
    QString row1, row2;
  } cells[] = {{1, lines({"合", "计"}), lines({"合", "计"})},
               {2, QStringLiteral("能源矿产"), lines({"小", "计"})},
               {3, QStringLiteral("能源矿产"), QStringLiteral("煤")},
               {4, QStringLiteral("能源矿产"), lines({"煤层", "气"})},
               {5, QStringLiteral("能源矿产"), lines({"石油", "天然气"})},
               {6, QStringLiteral("能源矿产"), QStringLiteral("地热")},
               {7, QStringLiteral("黑色金属矿产"), lines({"小", "计"})},
               {8, QStringLiteral("黑色金属矿产"), QStringLiteral("铁矿")},
               {9, lines({"有色", "金属", "矿产"}), lines({"有色", "金属", "矿产"})},
               {10, QStringLiteral("贵金属矿产"), lines({"小", "计"})},
               {11, QStringLiteral("贵金属矿产"), QStringLiteral("金矿")},
               {12, lines({"稀有、", "稀散稀", "土矿产"}), lines({"稀有、", "稀散稀", "土矿产"})},
               {13, QStringLiteral("非金属矿产"), lines({"小", "计"})},
               {14, QStringLiteral("非金属矿产"), lines({"水泥", "灰岩"})},
               {15, QStringLiteral("非金属矿产"), lines({"化工", "矿产"})},
               {16, lines({"水气", "矿产"}), lines({"水气", "矿产"})}};
  for (const auto& cell : cells) {
    head.setText(1, cell.col, cell.row1);
    head.setText(2, cell.col, cell.row2);
  }
  for (int r = 0; r < 3; ++r) {
    head.setText(r, 0, groups[qBound(0, grouping, 2)]);
    head.setText(r, 17, lines({"批准登", "记面积", "(平方千", "米)"}));
    head.setText(r, 18, lines({"探矿权", "采矿权", "使用费", "(万元)"}));
  }
  head.setText(3, 0, groups[qBound(0, grouping, 2)]);
  // The numbering starts at 1 beside the grouping caption, so a column's printed number equals its
  // index.
  for (int c = 1; c < IssueSheet::kColumns; ++c) head.setText(3, c, QString::number(c));
  for (int r = 0; r < 4; ++r) head.setMergeRow(r, true);
  for (int c = 0; c < IssueSheet::kColumns; ++c) head.setMergeCol(c, true);
}

void buildTitle(SheetGrid& title, bool standard, qint32 width) {
  title = SheetGrid(6, 3);
  const qint32 right = cmTwips(5.8);
  // The left column ends 1 cm before the middle of the sheet and the right one is fixed at 5.8 cm.
  // The centre column takes the remainder, so the three add up to the head's width despite
  // rounding.
  const qint32 left = wholeTwips(width / 2.0) - cmTwips(1.0);
  title.setColWidth(0, left);
  title.setColWidth(2, right);
  title.setColWidth(1, width - left - right);
  // The heading row gets 0.55 × 2.5 = 1.375 cm and the five lines below it 0.55 × 0.85 = 0.4675
  // cm.
  title.setRowHeight(0, cmTwips(kRowCm[2] * 2.5));
  for (int r = 1; r < 6; ++r) title.setRowHeight(r, cmTwips(kRowCm[2] * 0.85));
  title.setMergeRow(0, true);
  const SheetFont heading{kSheetTitleFont.name, kSheetTitleFont.size - 2, kSheetTitleFont.bold};
  for (int r = 0; r < 6; ++r) {
    for (int c = 0; c < 3; ++c) {
      title.setCellFont(r, c, r == 0 ? heading : kSheetBodyFont);
      title.setCellAlignment(r, c, r == 0 ? CentreCentre : LeftCentre);
    }
  }
  fillRow(title, 0, 0, 2, QStringLiteral("矿产资源勘查许可证及采矿许可证发证情况"));
  title.setText(1, 2, QStringLiteral("表    号:  Ostrovar综19表"));
  title.setText(2, 2, QStringLiteral("制表机关:  Ostrovar"));
  title.setText(3, 2, QStringLiteral("批准机关:  国家统计局"));
  title.setText(4, 2, standard ? QStringLiteral("批准文号:  国统函[2005]216号") : QStringLiteral("批准文号:"));
  title.setText(5, 2, QStringLiteral("有效期至:  2007年10月"));
}

// Makes one row per group below a total row, so group r sits in body row r + 1. Column widths are
// copied from the head to keep both grids aligned.
void buildBody(SheetGrid& body, int grouping, const QVector<GroupRow>& groups, const SheetGrid& head) {
  body = SheetGrid(groups.size() + 1, IssueSheet::kColumns);
  body.font = kSheetBodyFont;
  for (int c = 0; c < IssueSheet::kColumns; ++c) {
    body.setColWidth(c, head.colWidth(c));
    body.setColAlignment(c, c == 0 ? (grouping == 0 ? LeftCentre : CentreCentre) : RightCentre);
  }
  body.setText(0, 0, QStringLiteral("总  计"));
  for (int r = 0; r < groups.size(); ++r) body.setText(r + 1, 0, groups[r].label);
  // Groupings 0, 1 and 2 pick the third, fourth and fifth heights: 0.55, 1.6 and 0.8 cm.
  setRowHeights(body, cmTwips(kRowCm[qBound(0, grouping, 2) + 2]));
}

}  // namespace

void IssueSheet::Init_Sheet(session::Report_Settings& settings, const QString& unitCode, const QDate& today) {
  // Settings that are already initialised are kept, so opening the sheet again does not discard
  // them.
  if (!settings.Initialised) settings = session::Report_Settings::issueDefaults(unitCode, today);
}

void IssueSheet::Build_Sheet(StatisticsSheet& sheet, session::Report_Settings& settings, int grouping, bool standard,
                             const QVector<GroupRow>& groups, const QDate& today) {
  // The positions are saved before the grids are replaced and put back once the new ones exist.
  const SheetPositions kept = positionsOf(sheet);
  sheet.width = kPageWidth;
  sheet.height = kPageHeight;
  buildHead(sheet.head, grouping, standard);
  buildTitle(sheet.title, standard, sheet.head.width());
  // Grouping 1 uses the fixed list of registration kinds and ignores the groups passed in.
  buildBody(sheet.body, grouping, grouping == 1 ? registrationKinds() : groups, sheet.head);
  sheet.labels = footerLabels(kSheetBodyFont, today, QStringLiteral("yyyy 年 M 月 d 日"));
  sheet.headRule = HeadRule{false, true};
  restorePositions(sheet, kept);
  // Each build empties both names, so they have to be entered after it.
  settings.Reviewer.clear();
  settings.Preparer.clear();
}

// Replaces the heading written by the build with the one from the settings. Since a build
// recreates the title grid, this must run again after every build or these texts are lost.
void IssueSheet::Place_Sheet(StatisticsSheet& sheet, const session::Report_Settings& settings) {
  sheet.title.setText(5, 0, QStringLiteral("填报单位: ") + settings.Report_Unit);
  sheet.title.setText(5, 1, settings.Sub_Title);
  fillRow(sheet.title, 0, 0, 2, settings.Title);
  SheetPlaces places;
  places.titleHeight = sheet.title.height();
  places.labelOffsets[1] = 7370;
  // The third label is set back 3118 twips from the body's right edge and so moves with the column
  // widths, while the second has a fixed offset.
  places.labelOffsets[2] = sheet.body.width() - 3118;
  placeSheet(sheet, settings, places, kSheetBodyFont.size);
}

QVector<GroupRow> IssueSheet::registrationKinds() {
  // The four keys are identical, so these rows are told apart by their order or label and not by
  // key.
  return {{QStringLiteral("新  立"), QStringLiteral("0")},
          {QStringLiteral("变  更"), QStringLiteral("0")},
          {QStringLiteral("延  续"), QStringLiteral("0")},
          {QStringLiteral("其  他"), QStringLiteral("0")}};
}

}  // namespace statistics
