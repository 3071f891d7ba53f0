/*
 * Holds the drawn forms of two record editors as plain data: where rules and captions stand, and
 * which box shows which column. The sheet functions return layouts from which EditorSheet builds
 * captions and paints rules; the field functions return tables from which placeBoxes makes the
 * boxes of one page. Layout and table are tied only by their numbers, all in twips on the same
 * page, so moving a rule means moving the captions and boxes beside it too. Both editors share the
 * depth and extent boxes through areaPageBoxes.
 */
#include "veridane/editing/ModifySheets.h"

#include "common/core/db/SchemaNames.h"
#include "veridane/editing/SheetBoxes.h"

namespace veridane::editing {

namespace {

constexpr int kLeft = 210;
constexpr int kRight = 7977;

// A one-line box in the band starting at y, from x0 to x1.
QRectF sheetLine(double x0, double x1, double bandTop) {
  // In a band of 300 the box leaves 22 above and 23 below, so the rules stay visible: for a band
  // at 510 it covers 532 to 787. Its height of 255 also stays under the 300 above which placeBoxes
  // makes a box of several lines.
  return QRectF(x0, bandTop + 22, x1 - x0, 255);
}
// A box of several lines.
QRectF lines(double x0, double width, double top, double height) {
  // The second argument is a width, not a right edge as in sheetLine. The heights passed here are
  // all above 300, which is what makes placeBoxes choose a box of several lines.
  return QRectF(x0, top, width, height);
}
// Takes edges instead of sizes, so the numbers of a band and its rules can be used as they stand.
// fitCaption adds the margin inside the cell.
QRectF cell(double x0, double x1, double top, double bottom) {
  return QRectF(x0, top, x1 - x0, bottom - top);
}

}  // namespace

SheetLayout modifyBaseSheet() {
  SheetLayout s;
  s.frame = QRectF(kLeft, 210, kRight - kLeft, 8535);
  // The rule that splits the lower bands into two columns, a little left of the frame's exact
  // centre at 4093.5.
  const int half = 4080;
  // Each band begins where the one before ends, from the frame's top at 210 to its foot at 210 +
  // 8535 = 8745. This matters because paintEvent draws only a band's bottom line and uses its top
  // for the upright rules alone. The first 13 bands are single rows of 300; the other ten pair a
  // heading row of 300 with a taller row for text, such as 4110 to 4410 above 4410 to 5130.
  s.bands = {{210, 510, {1290, 2640, 3720, 5580, 6540}},
             {510, 810, {1290, 5580, 6540}},
             {810, 1110, {1290, 5580, 6540}},
             {1110, 1410, {1290, 5580, 6540}},
             {1410, 1710, {1290, 4470, 5820}},
             {1710, 2010, {1290, 5610, 6690}},
             {2010, 2310, {1290, 4350, 5430}},
             {2310, 2610, {1290, 5430, 6510}},
             {2610, 2910, {1290, 2850, 3810, 5430, 6510}},
             {2910, 3210, {1290, 3030, 4440, 5430, 6510}},
             {3210, 3510, {1290, 5430, 6510}},
             {3510, 3810, {1290, 2790, 3960, 5310, 6510}},
             {3810, 4110, {1290, 2790, 3960, 5310, 6510}},
             {4110, 4410, {half}},
             {4410, 5130, {half}},
             {5130, 5430, {half}},
             {5430, 6030, {half}},
             {6030, 6330, {half}},
             {6330, 6930, {half}},
             {6930, 7230, {half}},
             {7230, 7830, {half}},
             {7830, 8130, {half}},
             {8130, 8745, {half}}};
  // A tool tip must be written out where the words differ from the column's name or serve several
  // columns, since captionNames searches it for the whole name: 所在政区 alone would not match 所在行政区.
  // Small words between boxes have no rules of their own but fill the gap exactly: 年 stands from
  // 1900, where the box of 有效期限 ends, to 2100, where that of 有效期起 begins.
  s.captions = {{u"申请序号", nullptr, cell(kLeft, 1290, 210, 510)},
                {u"许可证号", nullptr, cell(2640, 3720, 210, 510)},
                {u"项目类型", nullptr, cell(5580, 6540, 210, 510)},
                {u"矿山名称", nullptr, cell(kLeft, 1290, 510, 810)},
                {u"所在政区", u"所在行政区", cell(5580, 6540, 510, 810)},
                {u"申 请 人", nullptr, cell(kLeft, 1290, 810, 1110)},
                {u"电    话", nullptr, cell(5580, 6540, 810, 1110)},
                {u"地    址", nullptr, cell(kLeft, 1290, 1110, 1410)},
                {u"邮    编", nullptr, cell(5580, 6540, 1110, 1410)},
                {u"批准文号", nullptr, cell(kLeft, 1290, 1410, 1710)},
                {u"项目审批机关", nullptr, cell(4470, 5820, 1410, 1710)},
                {u"有效期限", u"有效期限、有效期起、有效期止", cell(kLeft, 1290, 1710, 2010)},
                {u"年", u"有效期起、有效期止", cell(1900, 2100, 1710, 2010)},
                {u"至", u"有效期起、有效期止", cell(3550, 3850, 1710, 2010)},
                {u"受理日期", nullptr, cell(5610, 6690, 1710, 2010)},
                {u"经济类型", nullptr, cell(kLeft, 1290, 2010, 2310)},
                {u"开采主矿种", nullptr, cell(4350, 5430, 2010, 2310)},
                {u"开户银行", nullptr, cell(kLeft, 1290, 2310, 2610)},
                {u"其它主矿种", nullptr, cell(5430, 6510, 2310, 2610)},
                {u"投 资 额", nullptr, cell(kLeft, 1290, 2610, 2910)},
                {u"注册资金", nullptr, cell(2850, 3810, 2610, 2910)},
                {u"资金来源", nullptr, cell(5430, 6510, 2610, 2910)},
                {u"设计规模", nullptr, cell(kLeft, 1290, 2910, 3210)},
                {u"万吨/年", u"设计规模单位", cell(2230, 3030, 2910, 3210)},
                {u"设计服务年限", u"设计年限", cell(3030, 4440, 2910, 3210)},
                {u"年", u"设计年限", cell(5150, 5430, 2910, 3210)},
                {u"开采方式", nullptr, cell(5430, 6510, 2910, 3210)},
                {u"矿区面积", nullptr, cell(kLeft, 1290, 3210, 3510)},
                {u"平方公里", u"矿区面积", cell(4350, 5430, 3210, 3510)},
                {u"采矿使用费", u"采矿权使用费", cell(5430, 6510, 3210, 3510)},
                {u"千元/年", u"采矿权使用费", cell(7250, kRight, 3210, 3510)},
                {u"选矿方法", nullptr, cell(kLeft, 1290, 3510, 3810)},
                {u"采矿回采率", nullptr, cell(2790, 3960, 3510, 3810)},
                {u"%", u"采矿回采率", cell(5050, 5310, 3510, 3810)},
                {u"矿石贫化率", nullptr, cell(5310, 6510, 3510, 3810)},
                {u"%", u"矿石贫化率", cell(7700, kRight, 3510, 3810)},
                {u"法定代表人", nullptr, cell(kLeft, 1290, 3810, 4110)},
                {u"填  表  人", nullptr, cell(2790, 3960, 3810, 4110)},
                {u"选矿回收率", nullptr, cell(5310, 6510, 3810, 4110)},
                {u"%", u"选矿回收率", cell(7700, kRight, 3810, 4110)},
                {u"探明地质储量", nullptr, cell(kLeft, half, 4110, 4410)},
                {u"设计利用储量", nullptr, cell(half, kRight, 4110, 4410)},
                {u"地质报告审批情况", nullptr, cell(kLeft, half, 5130, 5430)},
                {u"矿石品位", nullptr, cell(half, kRight, 5130, 5430)},
                {u"综合回收", nullptr, cell(kLeft, half, 6030, 6330)},
                {u"采矿方法", nullptr, cell(half, kRight, 6030, 6330)},
                {u"最终产品", nullptr, cell(kLeft, half, 6930, 7230)},
                {u"探矿权取得方式", nullptr, cell(half, kRight, 6930, 7230)},
                {u"采矿权价款处置方式", u"价款处置方式", cell(kLeft, half, 7830, 8130)},
                {u"备       注", u"备注", cell(half, kRight, 7830, 8130)}};
  return s;
}

SheetLayout modifyOtherSheet() {
  SheetLayout s;
  s.frame = QRectF(kLeft, 180, kRight - kLeft, 8535);
  // These bands again run without a gap, from 180 to 180 + 8535 = 8715. An empty rule list gives a
  // heading row across the whole sheet, as at 180 and 4860. In the band from 2130 to 3870 the
  // reviewer's name has no line above it: the opinion box ends at 3570 and the name's box starts
  // at 3590 + 22 = 3612.
  s.bands = {{180, 510, {}},
             {510, 1050, {810}},
             {1050, 1590, {810}},
             {1590, 2130, {810}},
             {2130, 3870, {540}},
             {3870, 4860, {750}},
             {4860, 5190, {}},
             {5190, 5550, {1440, 4170, 5190}},
             {5550, 7050, {750, 2820, 3360}},
             {7050, 7890, {750}},
             {7890, 8715, {750}}};
  // An empty tool tip is not the same as nullptr: u"" marks a heading that labels no column, while
  // nullptr would make captionTip derive a name from the words. Line breaks stack the words in
  // narrow cells; those cells are higher than 400, so their labels wrap. The two optional flags at
  // the end are bold, then left.
  s.captions = {{u"审  批  信  息", u"", cell(kLeft, kRight, 180, 510), true},
                {u"签发", nullptr, cell(kLeft, 810, 510, 1050)},
                {u"签发\n时间", u"签发时间", cell(5760, 6450, 510, 1050)},
                {u"复核", nullptr, cell(kLeft, 810, 1050, 1590)},
                {u"审核", nullptr, cell(kLeft, 810, 1590, 2130)},
                {u"审\n查\n意\n见", u"审查人意见", cell(kLeft, 540, 2130, 3500)},
                {u"审查人:", nullptr, cell(3900, 4600, 3570, 3870), false, true},
                {u"补填\n信息", u"变更类型", cell(kLeft, 750, 3870, 4860), true},
                {u"总储量：", nullptr, cell(780, 1600, 3900, 4200), false, true},
                {u"万吨", u"勘查许可证号", cell(3050, 3600, 3900, 4200), false, true},
                {u"采矿权取得方式：", u"采矿权取得方式", cell(780, 2250, 4220, 4520), false, true},
                {u"应缴纳采矿权价款", nullptr, cell(4100, 5650, 4220, 4520), false, true},
                {u"万元", u"价款金额", cell(7050, kRight, 4220, 4520), false, true},
                {u"勘查许可证号", nullptr, cell(780, 2000, 4540, 4840), false, true},
                {u"采矿权价款处置方式", u"价款处置方式", cell(4100, 5850, 4540, 4840), false, true},
                {u"关  联  信  息", u"", cell(kLeft, kRight, 4860, 5190), true},
                {u"原许可证号", nullptr, cell(kLeft, 1440, 5190, 5550)},
                {u"原有效期", u"原有效期起、原有效期止", cell(4170, 5190, 5190, 5550)},
                {u"至", u"原有效期起、原有效期止", cell(6420, 6700, 5190, 5550)},
                {u"变更\n内容", u"变更类型", cell(kLeft, 750, 5550, 7050)},
                {u"转让\n内容", u"变更类型", cell(2820, 3360, 5550, 7050)},
                {u"审 批 文号", u"审批文号", cell(3360, 4680, 5550, 5850)},
                {u"转让申请人", nullptr, cell(3360, 4680, 5850, 6150)},
                {u"受  让  人", u"受让人", cell(3360, 4680, 6150, 6450)},
                {u"采矿权评估值", nullptr, cell(3360, 4680, 6450, 6750)},
                {u"万元", u"采矿权评估值", cell(7000, kRight, 6450, 6750)},
                {u"转让价格", nullptr, cell(3360, 4680, 6750, 7050)},
                {u"万元", u"转让价格", cell(5280, 5700, 6750, 7050)},
                {u"转让方式", u"采矿权转让方式", cell(5700, 6550, 6750, 7050)},
                {u"申请\n理由", u"申请理由", cell(kLeft, 750, 7050, 7890), false, true},
                {u"保有\n储量", u"保有储量", cell(kLeft, 750, 7890, 8715), false, true}};
  // The transfer rows of band 9 are ruled from x 3360.
  for (const int y : {5850, 6150, 6450, 6750}) s.bands.push_back({y, y, {}});
  return s;
}

SheetLayout modifyAreaCaptions() {
  SheetLayout s;
  // Neither frame nor bands are set, so paintEvent stops before drawing any rule. The words fit
  // around areaPageBoxes: 至 fills 2700 to 3000 between the two depth boxes, and each extent
  // caption ends where its box begins, as 东经起 does at 2000. Moving one side needs the same move on
  // the other.
  s.captions = {{u"开采深度", u"采深上/下限", cell(210, 1290, 300, 600), false, true},
                {u"至", u"采深上限、采深下限", cell(2700, 3000, 300, 600)},
                {u"米", u"采深上限、采深下限", cell(4500, 4800, 300, 600), false, true},
                {u"极值坐标", u"四至坐标", cell(210, 1290, 700, 1000), false, true},
                {u"东经起", u"四至坐标", cell(1290, 2000, 700, 1000)},
                {u"东经止", u"四至坐标", cell(3800, 4500, 700, 1000)},
                {u"北纬起", u"四至坐标", cell(1290, 2000, 1050, 1350)},
                {u"北纬止", u"四至坐标", cell(3800, 4500, 1050, 1350)}};
  return s;
}

namespace {

// The boxes of 基本数据项 (page 1).
std::vector<SheetBox> modifyBaseBoxes() {
  const double l = 1335;  // left of the boxes of bands 1 to 13
  const double lh = 270;  // left of a box in the left half of bands 14 to 23
  const double rh = 4140;
  // The left boxes end at 270 + 3739 = 4009, short of the rule at 4080; the right ones run from
  // 4140 to 7879, inside the frame's edge at 7977.
  const double hw = 3739;
  // Each row ties a box, named by array and index, to a column and a place. The indexes do not
  // follow the sheet, but placeBoxes creates boxes in table order, which is also Qt's default Tab
  // order, so the order of rows matters. As placeBoxes reads the flags, R disables a box, C
  // centres a line's text and L keeps a combo to its list. 开采主矿种 must stay without L, since
  // ModifyMineralPicker searches by what is typed into its line edit.
  return {
      {u"KnTxT", 0, u"申请序号", 1, sheetLine(l, 2620, 210), u"R"},
      {u"KnTxT", 1, u"许可证号", 1, sheetLine(3740, 5560, 210), u"R"},
      {u"KnTxT", 47, u"项目类型", 1, sheetLine(6560, 7950, 210), u"RC"},
      {u"KnTxT", 3, u"矿山名称", 1, sheetLine(l, 5560, 510)},
      {u"KnTxT", 14, u"所在行政区", 1, sheetLine(6560, 7600, 510)},
      {u"KnTxT", 4, u"申请人", 1, sheetLine(l, 5560, 810)},
      {u"KnTxT", 5, u"电话", 1, sheetLine(6560, 7950, 810)},
      {u"KnTxT", 6, u"地址", 1, sheetLine(l, 5560, 1110)},
      {u"KnTxT", 2, u"邮编", 1, sheetLine(6560, 7950, 1110), u"C"},
      {u"KnTxT", 11, u"批准文号", 1, sheetLine(l, 4450, 1410)},
      {u"KnTxT", 48, u"项目审批机关", 1, sheetLine(5840, 7950, 1410), u"C"},
      {u"KnTxT", 10, u"有效期限", 1, sheetLine(l, 1900, 1710), u"C"},
      {u"KnTxT", 7, u"有效期起", 1, sheetLine(2100, 3550, 1710), u"C"},
      {u"KnTxT", 8, u"有效期止", 1, sheetLine(3850, 5590, 1710), u"C"},
      {u"KnTxT", 9, u"受理日期", 1, sheetLine(6710, 7950, 1710), u"C"},
      {u"KnCOM", 3, u"经济类型", 1, QRectF(l, 2010, 4330 - l, 300), u"L"},
      {u"KnCOM", 0, u"开采主矿种", 1, QRectF(5450, 2010, 7950 - 5450, 300)},
      {u"KnTxT", 13, u"开户银行", 1, sheetLine(l, 5410, 2310)},
      {u"KnTxT", 15, u"其它主矿种", 1, sheetLine(6530, 7950, 2310), u"C"},
      {u"KnTxT", 49, u"投资额", 1, sheetLine(l, 2100, 2610)},
      {u"KnCOM", 5, u"投资额单位", 1, QRectF(2110, 2610, 720, 300), u"L"},
      {u"KnTxT", 37, u"注册资金", 1, sheetLine(3830, 4640, 2610)},
      {u"KnCOM", 6, u"注册资金单位", 1, QRectF(4650, 2610, 770, 300), u"L"},
      {u"KnCOM", 2, u"资金来源", 1, QRectF(6530, 2610, 7950 - 6530, 300)},
      {u"KnTxT", 35, u"设计规模", 1, sheetLine(l, 2220, 2910)},
      {u"KnTxT", 24, u"设计年限", 1, sheetLine(4460, 5140, 2910)},
      {u"KnCOM", 4, u"开采方式", 1, QRectF(6530, 2910, 7950 - 6530, 300)},
      {u"KnTxT", 21, u"矿区面积", 1, sheetLine(l, 4340, 3210)},
      {u"KnTxT", 22, u"采矿权使用费", 1, sheetLine(6530, 7240, 3210)},
      {u"KnCOM", 1, u"选矿方法", 1, QRectF(l, 3510, 2770 - l, 300)},
      {u"KnTxT", 16, u"采矿回采率", 1, sheetLine(3980, 5040, 3510), u"C"},
      {u"KnTxT", 18, u"矿石贫化率", 1, sheetLine(6530, 7690, 3510), u"C"},
      {u"KnTxT", 19, u"法定代表人", 1, sheetLine(l, 2770, 3810), u"C"},
      {u"KnTxT", 20, u"填表人", 1, sheetLine(3980, 5290, 3810), u"C"},
      {u"KnTxT", 40, u"选矿回收率", 1, sheetLine(6530, 7690, 3810), u"C"},
      {u"KnTxT", 25, u"探明地质储量", 1, lines(lh, hw, 4440, 645)},
      {u"KnTxT", 26, u"设计利用储量", 1, lines(rh, hw, 4440, 645)},
      {u"KnTxT", 42, u"地质报告审批情况", 1, lines(lh, hw, 5455, 555)},
      {u"KnTxT", 17, u"矿石品位", 1, lines(rh, hw, 5455, 555)},
      {u"KnTxT", 12, u"综合回收", 1, lines(lh, hw, 6355, 555)},
      {u"KnTxT", 41, u"采矿方法", 1, lines(rh, hw, 6355, 555)},
      {u"KnTxT", 27, u"最终产品", 1, lines(lh, hw, 7260, 540)},
      {u"KnTxT", 28, u"探矿权取得方式", 1, lines(rh, hw, 7245, 570)},
      {u"KnTxT", 29, u"价款处置方式", 1, lines(lh, hw, 8165, 540)},
      {u"KnTxT", 30, u"备注", 1, lines(rh, hw, 8165, 540)},
  };
}

// The boxes of 其他数据项 (page 2): the sign-off, the price, and the related change, extension and
// transfer.
std::vector<SheetBox> modifyOtherBoxes() {
  // The last number, where given, limits the characters a box accepts. The four CheckChange rows
  // share the column 变更类型: tickDiffers compares tick j with character j + 1 of the stored text, so
  // the index here is a position in that text and cannot be renumbered freely. The ticks step by
  // 350 from 5600 and end at 6950, inside the band that closes at 7050. KBTxT and KCTxT count from
  // 0 on their own, while KnTxT and KnCOM use numbers that page 1 leaves free.
  return {
      {u"KnTxT", 31, u"签发", 2, lines(840, 4890, 540, 480)},
      {u"KnTxT", 23, u"签发时间", 2, lines(6480, 1470, 540, 480)},
      {u"KnTxT", 33, u"复核", 2, lines(840, 7110, 1080, 480)},
      {u"KnTxT", 34, u"审核", 2, lines(840, 7110, 1620, 480)},
      {u"KnTxT", 36, u"审查人意见", 2, lines(570, 7380, 2160, 1410)},
      {u"KnTxT", 32, u"审查人", 2, sheetLine(4620, 7950, 3590), u"C"},
      {u"KnTxT", 52, u"总储量", 2, sheetLine(1620, 3030, 3900), u"", 13},
      {u"KnCOM", 7, u"采矿权取得方式", 2, QRectF(2260, 4220, 1800, 300), u"L"},
      {u"KnTxT", 51, u"应缴纳采矿权价款", 2, sheetLine(5660, 7040, 4220), u"R", 13},
      {u"KnTxT", 50, u"勘查许可证号", 2, sheetLine(2010, 4060, 4540), u"R", 18},
      {u"KnCOM", 8, u"价款处置", 2, QRectF(5860, 4540, 7950 - 5860, 300), u"RL"},
      {u"KBTxT", 0, u"原许可证号", 2, sheetLine(1470, 3560, 5220)},
      {u"KBTxT", 1, u"原有效期起", 2, sheetLine(5220, 6410, 5220), u"C"},
      {u"KBTxT", 2, u"原有效期止", 2, sheetLine(6710, 7950, 5220), u"C"},
      {u"CheckChange", 0, u"变更类型", 2, QRectF(800, 5600, 2000, 300)},
      {u"CheckChange", 1, u"变更类型", 2, QRectF(800, 5950, 2000, 300)},
      {u"CheckChange", 2, u"变更类型", 2, QRectF(800, 6300, 2000, 300)},
      {u"CheckChange", 3, u"变更类型", 2, QRectF(800, 6650, 2000, 300)},
      {u"KCTxT", 0, u"审批文号", 2, sheetLine(4700, 7940, 5550)},
      {u"KCTxT", 1, u"转让申请人", 2, sheetLine(4700, 7940, 5850)},
      {u"KCTxT", 2, u"受让人", 2, sheetLine(4700, 7940, 6150)},
      {u"KCTxT", 3, u"采矿权评估值", 2, sheetLine(4700, 6990, 6450)},
      {u"KCTxT", 4, u"转让价格", 2, sheetLine(4700, 5270, 6750)},
      {u"KCCOM", 0, u"采矿权转让方式", 2, QRectF(6560, 6750, 7950 - 6560, 300), u"L"},
      {u"KBTxT", 3, u"申请理由", 2, lines(780, 7110, 7080, 780)},
      {u"KBTxT", 4, u"保有储量", 2, lines(780, 7110, 7915, 765)},
  };
}

}  // namespace

// Joins the pages into one table; each row carries its page, so placeBoxes can pick out 1, 2 or 4.
// In the joined rows the KnTxT indexes run from 0 to 52 and each occurs once, with 38, 39 and 43
// to 46 taken by the area boxes. A new row needs an unused index, or two boxes would share an
// object name.
forms::FieldTable modifyFields(const QString& table) {
  std::vector<SheetBox> boxes = modifyBaseBoxes();
  for (const SheetBox& box : modifyOtherBoxes()) boxes.push_back(box);
  for (const SheetBox& box : areaPageBoxes(38, 43, 4)) boxes.push_back(box);
  return sheetFieldTable(table, boxes);
}

// depthIndex is the first of two consecutive KnTxT indexes and extentIndex the first of four: 38
// and 43 give 38, 39 and 43 to 46. Callers must keep those numbers free in their other rows. The
// extents carry R and so are shown disabled, while the depths can be edited.
std::vector<SheetBox> areaPageBoxes(int depthIndex, int extentIndex, int page) {
  return {{u"KnTxT", depthIndex, u"采深上限", page, sheetLine(1320, 2700, 300)},
          {u"KnTxT", depthIndex + 1, u"采深下限", page, sheetLine(3000, 4500, 300)},
          {u"KnTxT", extentIndex, u"东经起", page, sheetLine(2000, 3700, 700), u"R"},
          {u"KnTxT", extentIndex + 1, u"东经止", page, sheetLine(4500, 6200, 700), u"R"},
          {u"KnTxT", extentIndex + 2, u"北纬起", page, sheetLine(2000, 3700, 1050), u"R"},
          {u"KnTxT", extentIndex + 3, u"北纬止", page, sheetLine(4500, 6200, 1050), u"R"}};
}

SheetLayout delineationSheet() {
  SheetLayout s;
  s.frame = QRectF(kLeft, 210, kRight - kLeft, 8490);
  const int mid = 4900;
  const int half = 4080;
  // The bands stop at 7110, although the frame runs on to 210 + 8490 = 8700: the rest is one open
  // field for 审查意见, closed by the frame itself. From 510 to 3810 the rules at 4900 and 5980
  // enclose the captions of the right half. In the band from 5010 to 5910, 签发时间 stands at 5610
  // under the box of 签发 without a rule between them.
  s.bands = {{210, 510, {1290, 3300, 3800, 4900}},
             {510, 810, {1290, mid, 5980}},
             {810, 1110, {1290, mid, 5980}},
             {1110, 1410, {1290, mid, 5980}},
             {1410, 1710, {1290, mid, 5980}},
             {1710, 2010, {1290, mid, 5980}},
             {2010, 2310, {1290, mid, 5980}},
             {2310, 2610, {1290, mid, 5980}},
             {2610, 2910, {1290, 2600, 3800, mid, 5980}},
             {2910, 3210, {1600, mid, 5980}},
             {3210, 3810, {1290, mid, 5980}},
             {3810, 4110, {half}},
             {4110, 4710, {half}},
             {4710, 5010, {half}},
             {5010, 5910, {half}},
             {5910, 6210, {half}},
             {6210, 6810, {half}},
             {6810, 7110, {}}};
  // 关联 carries the tool tip 项目重复, so captionNames matches that column to it as well as to the
  // caption 项目重复 further down. Neither 项目重复 nor 项目过期 has a row in delineationFields, so their
  // cells get no box from that table.
  s.captions = {{u"申请序号", nullptr, cell(kLeft, 1290, 210, 510)},
                {u"关联", u"项目重复", cell(3300, 3800, 210, 510)},
                {u"许可证号", nullptr, cell(3800, mid, 210, 510)},
                {u"矿区名称", nullptr, cell(kLeft, 1290, 510, 810)},
                {u"所在政区", u"所在行政区", cell(mid, 5980, 510, 810)},
                {u"申 请 人", nullptr, cell(kLeft, 1290, 810, 1110)},
                {u"电    话", nullptr, cell(mid, 5980, 810, 1110)},
                {u"地    址", nullptr, cell(kLeft, 1290, 1110, 1410)},
                {u"邮    编", nullptr, cell(mid, 5980, 1110, 1410)},
                {u"开采主矿种", nullptr, cell(kLeft, 1290, 1410, 1710)},
                {u"规划规模", nullptr, cell(mid, 5980, 1410, 1710)},
                {u"万吨/年", u"规划规模单位", cell(7050, kRight, 1410, 1710)},
                {u"其它主矿种", nullptr, cell(kLeft, 1290, 1710, 2010)},
                {u"矿区面积", nullptr, cell(mid, 5980, 1710, 2010)},
                {u"平方公里", u"矿区面积", cell(7050, kRight, 1710, 2010)},
                {u"保留期限", u"保留期限、有效期起、有效期止", cell(kLeft, 1290, 2010, 2310)},
                {u"年", u"有效期起、有效期止", cell(1800, 2000, 2010, 2310)},
                {u"至", u"有效期起、有效期止", cell(3300, 3550, 2010, 2310)},
                {u"受理日期", nullptr, cell(mid, 5980, 2010, 2310)},
                {u"批准文号", nullptr, cell(kLeft, 1290, 2310, 2610)},
                {u"审批机关", nullptr, cell(mid, 5980, 2310, 2610)},
                {u"法定代表人", nullptr, cell(kLeft, 1290, 2610, 2910)},
                {u"规划生产能力", nullptr, cell(2600, 3800, 2610, 2910)},
                {u"总储量", nullptr, cell(mid, 5980, 2610, 2910)},
                {u"万吨", u"总储量", cell(7050, kRight, 2610, 2910)},
                {u"采矿权取得方式", nullptr, cell(kLeft, 1600, 2910, 3210)},
                {u"勘查许可证号", nullptr, cell(mid, 5980, 2910, 3210)},
                {u"项目过期", nullptr, cell(kLeft, 1290, 3210, 3810)},
                {u"项目重复", nullptr, cell(mid, 5980, 3210, 3810)},
                {u"地质储量", nullptr, cell(kLeft, half, 3810, 4110)},
                {u"可采储量", nullptr, cell(half, kRight, 3810, 4110)},
                {u"审查人", nullptr, cell(kLeft, half, 4710, 5010)},
                {u"签     发", nullptr, cell(half, kRight, 4710, 5010)},
                {u"签发时间", nullptr, cell(half, 5200, 5610, 5910)},
                {u"审    核", nullptr, cell(kLeft, half, 5910, 6210)},
                {u"复     核", nullptr, cell(half, kRight, 5910, 6210)},
                {u"审查意见", nullptr, cell(kLeft, kRight, 6810, 7110)}};
  return s;
}

forms::FieldTable delineationFields() {
  const double l = 1320;
  const double r = 6000;
  const double lh = 270;
  const double rh = 4140;
  const double hw = 3739;
  // KnTxT 33 and 34 have the same rectangle and placeBoxes hides neither, so hiding 34 is left to
  // the code that uses the sheet. With the area boxes added, KnTxT uses 0 to 36 except 9, each
  // once. The combo of 采矿权取得方式 starts at 1620, not at l, because its caption cell reaches to 1600.
  std::vector<SheetBox> boxes = {
      {u"KnTxT", 0, u"申请序号", 1, sheetLine(l, 3280, 210), u"R"},
      {u"KnTxT", 33, u"许可证号", 1, sheetLine(r, 7000, 210), u"R"},
      {u"KnTxT", 34, u"项目档案号", 1, sheetLine(r, 7000, 210)},  // hidden: the related licence's
      {u"KnTxT", 1, u"矿区名称", 1, sheetLine(l, 4880, 510)},
      {u"KnTxT", 2, u"所在行政区", 1, sheetLine(r, 7600, 510)},
      {u"KnTxT", 3, u"申请人", 1, sheetLine(l, 4880, 810)},
      {u"KnTxT", 4, u"电话", 1, sheetLine(r, 7950, 810)},
      {u"KnTxT", 5, u"地址", 1, sheetLine(l, 4880, 1110)},
      {u"KnTxT", 6, u"邮编", 1, sheetLine(r, 7950, 1110)},
      {u"KnCOM", 0, u"开采主矿种", 1, QRectF(l, 1410, 4880 - l, 300)},
      {u"KnTxT", 7, u"规划规模", 1, sheetLine(r, 7040, 1410)},
      {u"KnTxT", 8, u"其它主矿种", 1, sheetLine(l, 4880, 1710)},
      {u"KnTxT", 17, u"矿区面积", 1, sheetLine(r, 7040, 1710)},
      {u"KnTxT", 10, u"保留期限", 1, sheetLine(l, 1800, 2010), u"C"},
      {u"KnTxT", 11, u"有效期起", 1, sheetLine(2000, 3300, 2010), u"C"},
      {u"KnTxT", 12, u"有效期止", 1, sheetLine(3550, 4880, 2010), u"C"},
      {u"KnTxT", 13, u"受理日期", 1, sheetLine(r, 7950, 2010), u"C"},
      {u"KnTxT", 14, u"批准文号", 1, sheetLine(l, 4880, 2310)},
      {u"KnTxT", 15, u"审批机关", 1, sheetLine(r, 7950, 2310)},
      {u"KnTxT", 16, u"法定代表人", 1, sheetLine(l, 2580, 2610), u"C"},
      {u"KnTxT", 20, u"规划生产能力", 1, sheetLine(3820, 4880, 2610)},
      {u"KnTxT", 36, u"总储量", 1, sheetLine(r, 7040, 2610), u"", 13},
      {u"KnCOM", 1, u"采矿权取得方式", 1, QRectF(1620, 2910, 4880 - 1620, 300), u"L"},
      {u"KnTxT", 35, u"勘查许可证号", 1, sheetLine(r, 7950, 2910), u"", 18},
      {u"KnTxT", 18, u"地质储量", 1, lines(lh, hw, 4130, 555)},
      {u"KnTxT", 19, u"可采储量", 1, lines(rh, hw, 4130, 555)},
      {u"KnTxT", 21, u"审查人", 1, lines(lh, hw, 5030, 850)},
      {u"KnTxT", 22, u"签发", 1, lines(rh, hw, 5030, 555)},
      {u"KnTxT", 23, u"签发时间", 1, sheetLine(5220, 7950, 5610)},
      {u"KnTxT", 24, u"审核", 1, lines(lh, hw, 6230, 555)},
      {u"KnTxT", 25, u"复核", 1, lines(rh, hw, 6230, 555)},
      {u"KnTxT", 26, u"审查意见", 1, lines(lh, 7680, 7130, 1540)},
  };
  // The area boxes take 27 and 28 for the depths and 29 to 32 for the extents, the numbers left
  // free between 审查意见 at 26 and 许可证号 at 33.
  for (const SheetBox& box : areaPageBoxes(27, 29, 4)) boxes.push_back(box);
  return sheetFieldTable(schema::kDelineationTable, boxes);
}

}  // namespace veridane::editing
