/*
 * Fills a StatisticsSheet with title, header, body and footer for licence figures by mineral or by
 * issuing authority. Make_Grids builds the header first, because the title takes its width and the
 * body its column widths from it, and hands back one key for each row below the total. Place_Grids
 * then works on the finished grids, refreshing names and computing positions from their heights.
 * Until it runs, a rebuilt sheet keeps its former positions.
 */
#include "veltrane/statistics/MineralSheet.h"

#include "veltrane/statistics/SheetBuilding.h"

namespace statistics {

namespace {

// GridFont: 0 the title row (printed 2 points smaller), 1 header, title rows 1-6 and footer, 2 body.
const SheetFont kFonts[] = {
    {QStringLiteral("宋体"), 20, true}, {QStringLiteral("宋体"), 9.75f, true}, {QStringLiteral("宋体"), 9.75f, false}};
constexpr double kUnitCm = 0.75;
// One width per column, in centimetres; rounded they add up to 14683 twips, leaving 2149 of the
// 16832-twip page for margins. setColumns stops at the shorter list, so a new column needs an
// entry here as well.
const double kColumnCm[] = {2.8, 1.6, 1.6, 1.6, 1.9, 1.9, 1.9, 2.5, 2.7, 1.6, 2.1, 1.6, 2.1};

// Each cell of a caption's span holds the full caption, since the merge flags set at the end join
// neighbours with equal text. Any grouping other than 1 gets the issuing-authority caption.
void buildMineralHead(SheetGrid& head, int grouping) {
  head = SheetGrid(5, MineralSheet::kColumns);
  head.font = kFonts[1];
  QVector<qint32> widths;
  for (double cm : kColumnCm) widths << cmTwips(cm);
  setColumns(head, widths, CentreCentre);
  setRowHeights(head, cmTwips(kUnitCm));
  const QString group = grouping == 1 ? QStringLiteral("按主要矿种") : QStringLiteral("按发证机关");
  for (int r = 0; r < 5; ++r) head.setText(r, 0, group);
  for (int r = 0; r < 2; ++r) fillRow(head, r, 1, 5, QStringLiteral("采矿许可证发证"));
  fillRow(head, 0, 6, 12, QStringLiteral("采矿许可证取得方式"));
  fillRow(head, 1, 6, 12, QStringLiteral("采矿权出让"));
  fillRow(head, 2, 1, 3, QStringLiteral("许可证数"));
  fillRow(head, 2, 4, 5, QStringLiteral("矿山生产规模"));
  fillRow(head, 2, 6, 7, QStringLiteral("合  计"));
  head.setText(2, 8, QStringLiteral("探矿权转采矿权"));
  fillRow(head, 2, 9, 10, QStringLiteral("协议出让"));
  fillRow(head, 2, 11, 12, QStringLiteral("招拍挂出让"));
  // The padded entry for column 8 differs from the plain 个数 of column 9, so the row merge keeps
  // them as two cells. Entry c - 1 belongs to column c.
  const char* row3[] = {"有效",     "新立",   "注销", "新立",     "注销", "个数",
                        "价款金额", " 个数 ", "个数", "价款金额", "个数", "价款金额"};
  for (int c = 1; c < MineralSheet::kColumns; ++c) {
    head.setText(3, c, QString::fromUtf8(row3[c - 1]));
    head.setText(4, c, QString::number(c));
  }
  for (int r = 0; r < 5; ++r) head.setMergeRow(r, true);
  for (int c = 0; c < MineralSheet::kColumns; ++c) head.setMergeCol(c, true);
}

void buildMineralTitle(SheetGrid& title, const session::Report_Settings& settings, qint32 width) {
  title = SheetGrid(7, 3);
  title.setMergeRow(0, true);
  title.setRowHeight(0, wholeTwips(kUnitCm * 2.5 * 1440 / 2.54));
  for (int r = 1; r < 7; ++r) title.setRowHeight(r, wholeTwips(kUnitCm * 1440 / 2.54 * 0.85));
  const SheetFont heading{kFonts[0].name, kFonts[0].size - 2, kFonts[0].bold};
  for (int r = 0; r < 7; ++r) {
    for (int c = 0; c < 3; ++c) {
      title.setCellFont(r, c, r == 0 ? heading : kFonts[1]);
      title.setCellAlignment(r, c, r == 0 || c == 1 ? CentreCentre : LeftCentre);
    }
  }
  // The middle column takes what the two sides leave, 14683 - 3402 - 3288 = 7993 twips, so the
  // title stays as wide as the header.
  const qint32 left = cmTwips(kColumnCm[0] + kColumnCm[1] + kColumnCm[2]);
  const qint32 right = cmTwips(5.8);
  title.setColWidth(0, left);
  title.setColWidth(2, right);
  title.setColWidth(1, width - left - right);
  fillRow(title, 0, 0, 2, settings.Title);
  title.setText(6, 0, QStringLiteral(" 填报单位: ") + settings.Report_Unit);
  title.setText(6, 1, settings.Sub_Title);
  // Period types 1 and 2 get one form number and the approval lines; any other type gets the
  // second form number and three empty lines.
  const bool yearly = settings.Period_Type == 1 || settings.Period_Type == 2;
  title.setText(1, 2,
                yearly ? QStringLiteral("表    号:  Ostrovar综11表") : QStringLiteral("表    号:  Ostrovar综06表"));
  title.setText(2, 2, QStringLiteral("制表机关:  Ostrovar"));
  title.setText(3, 2, yearly ? QStringLiteral("批准机关:  国家统计局") : QString());
  title.setText(4, 2, yearly ? QStringLiteral("批准文号:            ") : QString());
  title.setText(5, 2, yearly ? QStringLiteral("有效期至:            ") : QString());
  title.setText(6, 2, QStringLiteral("计量单位:  个、万元"));
}

}  // namespace

void MineralSheet::Init_Sheet_Defaults(session::Report_Settings& settings, const QString& unitCode,
                                       const QDate& today) {
  if (!settings.Initialised) settings = session::Report_Settings::mineralDefaults(unitCode, today);
}

void MineralSheet::Make_Grids(StatisticsSheet& sheet, const session::Report_Settings& settings, int grouping,
                              const QVector<GroupRow>& provinces, const QDate& today, QStringList& rowKeys) {
  // The builders below assign new grids and labels, which would lose the placement, so it is saved
  // here and put back at the end.
  const SheetPositions kept = positionsOf(sheet);
  sheet.width = kPageWidth;
  sheet.height = kPageHeight;
  buildMineralHead(sheet.head, grouping);
  buildMineralTitle(sheet.title, settings, sheet.head.width());
  const QVector<GroupRow> rows = grouping == 1 ? minerals() : provinces;
  // Row 0 is the total, so group k lands in row k + 1: the 34 minerals give 35 rows, an empty
  // province list the total alone.
  sheet.body = SheetGrid(rows.size() + 1, kColumns);
  sheet.body.font = kFonts[2];
  for (int c = 0; c < kColumns; ++c) {
    sheet.body.setColWidth(c, sheet.head.colWidth(c));
    sheet.body.setColAlignment(c, CentreCentre);
  }
  sheet.body.setText(0, 0, QStringLiteral("合  计"));
  rowKeys.clear();
  for (int r = 0; r < rows.size(); ++r) {
    sheet.body.setText(r + 1, 0, rows[r].label);
    rowKeys << rows[r].key;
  }
  setRowHeights(sheet.body, cmTwips(grouping == 1 ? 0.75 : 0.77));
  sheet.labels = footerLabels(kFonts[1], today, QStringLiteral("yyyy年M月d日"));
  sheet.headRule = HeadRule{true, false};
  restorePositions(sheet, kept);
}

// Needs the grids of Make_Grids. Only the heading, subtitle and unit name are rewritten in the
// title; the form number and approval lines depend on Period_Type and change only with a rebuild.
// The third footer line starts 3118 twips before the body's right edge.
void MineralSheet::Place_Grids(StatisticsSheet& sheet, const session::Report_Settings& settings) {
  sheet.title.setText(6, 0, QStringLiteral(" 填报单位: ") + settings.Report_Unit);
  sheet.title.setText(6, 1, settings.Sub_Title);
  fillRow(sheet.title, 0, 0, 2, settings.Title);
  SheetPlaces places;
  places.titleHeight = sheet.title.height();
  places.labelOffsets[1] = 7370;
  places.labelOffsets[2] = sheet.body.width() - 3118;
  placeSheet(sheet, settings, places, kFonts[1].size);
}

// Table order is print order and, through Make_Grids, the order of rowKeys, so a label and its
// code have to move together.
QVector<GroupRow> MineralSheet::minerals() {
  const char* rows[][2] = {
      {"煤", "11001"},          {"石油", "11003"},   {"油页岩", "11002"}, {"天然气", "11004"},
      {"二氧化碳", "97070"},    {"煤层气", "11005"}, {"地热", "17050"},   {"放射性矿产", "12712"},
      {"铁矿", "22001"},        {"锰矿", "22002"},   {"铬铁矿", "22003"}, {"钴矿", "32013"},
      {"铜矿", "32006"},        {"铝土矿", "32009"}, {"铅矿", "32007"},   {"锌矿", "32008"},
      {"金矿", "42201"},        {"银矿", "42202"},   {"铂矿", "42101"},   {"镍矿", "32012"},
      {"钨矿", "32014"},        {"锡矿", "32015"},   {"锑矿", "32019"},   {"钼矿", "32017"},
      {"稀土", "52500、52600"}, {"磷矿", "75690"},   {"钾盐", "75550"},   {"硫(硫铁矿)", "73030、73070"},
      {"锶矿", "52404"},        {"金刚石", "83010"}, {"铌矿", "52301"},   {"钽矿", "52302"},
      {"石棉", "83260"},        {"矿泉水", "97010"}};
  QVector<GroupRow> out;
  for (const auto& row : rows) out.push_back({QString::fromUtf8(row[0]), QString::fromUtf8(row[1])});
  return out;
}

QStringList MineralSheet::MineralKeys() {
  QStringList keys;
  for (const GroupRow& row : minerals()) keys << row.key;
  return keys;
}

}  // namespace statistics
