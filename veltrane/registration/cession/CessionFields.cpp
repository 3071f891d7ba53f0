/*
 * Describes the boxes of the transfer screen as data: one builder per tab lists its boxes with
 * column, kind, rule, caption, tool tip, tab, length and the rectangles of box and caption.
 * specs() strings the four lists together in tab order, and cessionFields() locks the three copied
 * names on the approval page before it makes the one shared table. The table is built on the first
 * call and stays unchanged afterwards. Its tool tips also feed the message of Check02, so a change
 * of wording here shows there.
 */
#include "veltrane/registration/cession/CessionFields.h"

#include "common/core/db/SchemaNames.h"
#include "forms/frame/PageColumns.h"

namespace registration {

namespace {

// Fills the length position of a row, right after the tab, where no number is fixed here: 电话 gives
// 20 in that place, 审批通知书文号 gives this.
constexpr int kSchema = forms::FieldSpec::kColumnSize;

using K = forms::BindKind;
using R = forms::FieldRule;

// Two columns of caption and box on the two application pages.
constexpr double kRow = 350;
// The figures interlock. A left caption ends at 1430 and its box starts at 1450; the box ends at
// 1450 + 2550 = 4000, just before the right caption at 4030, which ends at 5530, just before its
// box at 5550. The right box ends at 8100, the edge wideBox keeps to as well, so a changed width
// has to be carried through all of them.
constexpr forms::PageColumns kColumns{.top = 120,
                                      .rowHeight = kRow,
                                      .leftCaptionX = 0,
                                      .leftCaptionWidth = 1430,
                                      .leftBoxX = 1450,
                                      .leftBoxWidth = 2550,
                                      .rightCaptionX = 4030,
                                      .rightCaptionWidth = 1500,
                                      .rightBoxX = 5550,
                                      .rightBoxWidth = 2550};
// Spans both columns: 1450 + 6650 = 8100, the right edge of the right-hand boxes. The 50 taken off
// leaves a gap to the next row, so two rows give a height of 2 * 350 - 50 = 650.
QRectF wideBox(double row, double rows) {
  return {1450, kColumns.y(row), 6650, rows * kRow - 50};
}
// The fee table of 第一页: rows 使用费, 补偿费, 资源税, 价款; columns 应缴, 减免, 实缴.
QRectF feeBox(double row, int column) {
  // Columns 0, 1 and 2 start at 2300, 4250 and 6200. With a width of 1800 this leaves 150 between
  // boxes, and the last one ends at 8000, inside the right edge of 8100.
  return {2300.0 + column * 1950, kColumns.y(row), 1800, 300};
}

// The row numbers place the boxes, not the order of the list: the 价款 boxes on row 21 are listed
// before the 资源税 boxes on row 20. 采矿权转让原因 covers rows 15 and 16, row 17 holds no box of this
// table, and the fee table takes rows 18 to 21. Only the first box of each fee row has a caption;
// the 减免 and 实缴 boxes are told apart by their tool tips. The fee boxes and the code lists are
// R::Custom, the other boxes of this page R::Always.
std::vector<forms::FieldSpec> firstPage() {
  const QString& p = kCessionP1;
  const QString& c = kCessionCombo;
  const int f = kCessionFirst;
  // clang-format off
  return forms::fieldSpecs({
      {p, cessionbox::kNoticeNo, u"审批通知书文号", K::Trimmed, R::Always, u"", u"", u"审批通知书文号", f, kSchema, u"", {2800, kColumns.y(0), 2600, 300}, {}},
      {p, cessionbox::kTransferor, u"转让申请人", K::Trimmed, R::Always, u"", u"转让申请人", u"转让申请人", f, 100, u"", kColumns.leftBox(1), kColumns.leftCaption(1)},
      {p, cessionbox::kLegalPerson, u"法定代表人", K::Trimmed, R::Always, u"", u"法定代表人", u"法定代表人", f, 20, u"", kColumns.rightBox(1), kColumns.rightCaption(1)},
      {p, cessionbox::kAddress, u"地址", K::Trimmed, R::Always, u"", u"地    址", u"地址", f, 100, u"", kColumns.leftBox(2), kColumns.leftCaption(2)},
      {p, cessionbox::kPhone, u"电话", K::Trimmed, R::Always, u"", u"电    话", u"电话", f, 20, u"", kColumns.rightBox(2), kColumns.rightCaption(2)},
      {p, 5, u"传真", K::Trimmed, R::Always, u"", u"传    真", u"传真", f, 20, u"", kColumns.leftBox(3), kColumns.leftCaption(3)},
      {p, cessionbox::kPostcode, u"邮编", K::Trimmed, R::Always, u"", u"邮    编", u"邮编", f, 6, u"", kColumns.rightBox(3), kColumns.rightCaption(3)},
      {p, 7, u"开户银行", K::Trimmed, R::Always, u"", u"开户银行", u"开户银行", f, 50, u"", kColumns.leftBox(4), kColumns.leftCaption(4)},
      {p, 8, u"帐号", K::Trimmed, R::Always, u"", u"帐    号", u"帐号", f, 80, u"", kColumns.rightBox(4), kColumns.rightCaption(4)},
      {c, cessionbox::kEconomicType, u"经济类型", K::Text, R::Custom, u"", u"经济类型", u"经济类型", f, 0, u"", kColumns.leftBox(5), kColumns.leftCaption(5)},
      {p, cessionbox::kMineNameBox, u"矿山名称", K::Trimmed, R::Always, u"", u"矿山名称", u"矿山名称", f, kSchema, u"", kColumns.rightBox(5), kColumns.rightCaption(5)},
      {p, 10, u"采矿权获得时间", K::Trimmed, R::Always, u"", u"采矿权获得时间", u"采矿权获得时间", f, 50, u"", kColumns.leftBox(6), kColumns.leftCaption(6)},
      {c, cessionbox::kGainMethod, u"采矿权获得方式", K::Text, R::Custom, u"", u"采矿权获得方式", u"采矿权获得方式", f, 0, u"", kColumns.rightBox(6), kColumns.rightCaption(6)},
      {c, cessionbox::kTransferMethod, u"采矿权转让方式", K::Text, R::Custom, u"", u"采矿权转让方式", u"采矿权转让方式", f, 0, u"", kColumns.leftBox(7), kColumns.leftCaption(7)},
      {p, cessionbox::kFormerLicence, u"原许可证号", K::Trimmed, R::Always, u"", u"原许可证号", u"原许可证号", f, 0, u"", kColumns.rightBox(7, 1850), kColumns.rightCaption(7)},
      {p, cessionbox::kFormerAuthority, u"原项目审批机关", K::Trimmed, R::Always, u"", u"原项目审批机关", u"原项目审批机关", f, 50, u"", kColumns.leftBox(8), kColumns.leftCaption(8)},
      {p, cessionbox::kFormerPeriod, u"原有效期限", K::Trimmed, R::Always, u"", u"原有效期限", u"原有效期限", f, kSchema, u"", kColumns.rightBox(8), kColumns.rightCaption(8)},
      {p, cessionbox::kFormerValidFrom, u"原有效期起", K::Date, R::Always, u"", u"原有效期起", u"原有效期起", f, 0, u"", kColumns.leftBox(9), kColumns.leftCaption(9)},
      {p, cessionbox::kFormerValidTo, u"原有效期止", K::Date, R::Always, u"", u"原有效期止", u"原有效期止", f, 0, u"", kColumns.rightBox(9), kColumns.rightCaption(9)},
      {p, cessionbox::kAppraisal, u"采矿权评估值", K::Number, R::Always, u"", u"采矿权评估值", u"采矿权评估值", f, 0, u"", kColumns.leftBox(10), kColumns.leftCaption(10)},
      {p, cessionbox::kTransferPrice, u"转让价格", K::Number, R::Always, u"", u"转让价格", u"转让价格", f, 0, u"", kColumns.rightBox(10), kColumns.rightCaption(10)},
      {p, 19, u"评估机构名称", K::Trimmed, R::Always, u"", u"评估机构名称", u"评估机构名称", f, 0, u"", kColumns.leftBox(11), kColumns.leftCaption(11)},
      {p, 20, u"评估机构资格证号", K::Trimmed, R::Always, u"", u"评估机构资格证号", u"评估机构资格证号", f, 0, u"", kColumns.rightBox(11), kColumns.rightCaption(11)},
      {p, 21, u"开始生产时间", K::Trimmed, R::Always, u"", u"开始生产时间", u"开始生产时间", f, 0, u"", kColumns.leftBox(12), kColumns.leftCaption(12)},
      {p, cessionbox::kArea, u"矿区面积", K::Number, R::Always, u"0.0000", u"矿区面积", u"矿区面积", f, 6, u"", kColumns.rightBox(12), kColumns.rightCaption(12)},
      {p, cessionbox::kPlace, u"地理位置", K::Trimmed, R::Always, u"", u"地理位置", u"地理位置", f, kSchema, u"", kColumns.leftBox(13, 2100), kColumns.leftCaption(13)},
      {p, 33, u"填表时间", K::Trimmed, R::Always, u"", u"填表时间", u"填表时间", f, 20, u"", kColumns.rightBox(13), kColumns.rightCaption(13)},
      {c, cessionbox::kDisputed, u"采矿权属有无争议", K::Text, R::Custom, u"", u"采矿权属有无争议", u"采矿权属有无争议", f, 0, u"", kColumns.leftBox(14), kColumns.leftCaption(14)},
      {c, cessionbox::kPriceMethod, u"采矿权价款缴纳方式", K::Text, R::Custom, u"", u"价款缴纳方式", u"采矿权价款缴纳方式", f, 0, u"", kColumns.rightBox(14), kColumns.rightCaption(14)},
      {p, 11, u"采矿权转让原因", K::Trimmed, R::Always, u"", u"采矿权转让原因", u"采矿权转让原因", f, 50, u"", wideBox(15, 2), kColumns.leftCaption(15)},
      {p, cessionbox::kUseFeeDue, u"应缴使用费", K::Number, R::Custom, u"", u"采矿权使用费", u"应缴纳的采矿权使用费", f, 0, u"", feeBox(18, 0), kColumns.leftCaption(18)},
      {p, cessionbox::kUseFeeRelief, u"减免使用费", K::Number, R::Custom, u"", u"", u"经有关部门批准减免的采矿权使用费", f, 0, u"", feeBox(18, 1), {}},
      {p, cessionbox::kUseFeePaid, u"实缴使用费", K::Number, R::Custom, u"", u"", u"实际缴纳的采矿权使用费", f, 0, u"", feeBox(18, 2), {}},
      {p, cessionbox::kCompensationDue, u"应缴补偿费", K::Number, R::Custom, u"", u"矿产资源补偿费", u"应缴纳的矿产资源补偿费", f, 0, u"", feeBox(19, 0), kColumns.leftCaption(19)},
      {p, cessionbox::kCompensationRelief, u"减免补偿费", K::Number, R::Custom, u"", u"", u"经有关部门批准减免的矿产资源补偿费", f, 0, u"", feeBox(19, 1), {}},
      {p, cessionbox::kCompensationPaid, u"实缴补偿费", K::Number, R::Custom, u"", u"", u"实际缴纳的矿产资源补偿费", f, 0, u"", feeBox(19, 2), {}},
      {p, cessionbox::kPriceDue, u"应缴采矿权价款", K::Number, R::Custom, u"", u"采矿权价款", u"应缴纳的采矿权价款", f, 0, u"", feeBox(21, 0), kColumns.leftCaption(21)},
      {p, cessionbox::kPriceRelief, u"减免采矿权价款", K::Number, R::Custom, u"", u"", u"经有关部门批准减免的采矿权价款", f, 0, u"", feeBox(21, 1), {}},
      {p, cessionbox::kPricePaid, u"实缴采矿权价款", K::Number, R::Custom, u"", u"", u"实际缴纳的采矿权价款", f, 0, u"", feeBox(21, 2), {}},
      {p, cessionbox::kResourceTaxDue, u"应缴资源税", K::Number, R::Custom, u"", u"资源税", u"应缴纳的资源税", f, 0, u"", feeBox(20, 0), kColumns.leftCaption(20)},
      {p, cessionbox::kResourceTaxRelief, u"减免资源税", K::Number, R::Custom, u"", u"", u"经有关部门批准减免的资源税", f, 0, u"", feeBox(20, 1), {}},
      {p, cessionbox::kResourceTaxPaid, u"实缴资源税", K::Number, R::Custom, u"", u"", u"实际缴纳的资源税", f, 0, u"", feeBox(20, 2), {}},
  });
  // clang-format on
}

// 主管签字时间 appears in four rows with the same column. p1DATA(49) holds the whole date under
// R::Always and has empty rectangles, so it takes no place on the page; the clerk sees p1DATA(52)
// to (54), which are R::Custom so that a single part is not taken for the column's value. The
// captions 年 and 月 sit between the parts: the year box ends at 2150, 年 runs from 2170 to 2430, and
// the month box starts at 2450. The two-row boxes fill rows 6 to 13 without a gap, so a taller one
// pushes down what follows.
std::vector<forms::FieldSpec> secondPage() {
  const QString& p = kCessionP1;
  const QString& c = kCessionCombo;
  const int s = kCessionSecond;
  // clang-format off
  return forms::fieldSpecs({
      {p, cessionbox::kTransferee, u"受让人", K::Trimmed, R::Always, u"", u"受 让 人", u"受让人", s, 100, u"", kColumns.leftBox(0), kColumns.leftCaption(0)},
      {p, 35, u"受让人法定代表人", K::Trimmed, R::Always, u"", u"法定代表人", u"受让人法定代表人", s, 20, u"", kColumns.rightBox(0), kColumns.rightCaption(0)},
      {c, cessionbox::kTransfereeEconomy, u"受让人经济类型", K::Text, R::Custom, u"", u"经济类型", u"受让人经济类型", s, 0, u"", kColumns.leftBox(1), kColumns.leftCaption(1)},
      {p, 36, u"受让人地址", K::Trimmed, R::Always, u"", u"地    址", u"受让人地址", s, 100, u"", kColumns.rightBox(1), kColumns.rightCaption(1)},
      {p, 37, u"受让人电话", K::Trimmed, R::Always, u"", u"电    话", u"受让人电话", s, 20, u"", kColumns.leftBox(2), kColumns.leftCaption(2)},
      {p, 38, u"受让人传真", K::Trimmed, R::Always, u"", u"传    真", u"受让人传真", s, 20, u"", kColumns.rightBox(2), kColumns.rightCaption(2)},
      {p, 39, u"受让人邮编", K::Trimmed, R::Always, u"", u"邮    编", u"受让人邮编", s, 6, u"", kColumns.leftBox(3), kColumns.leftCaption(3)},
      {p, 40, u"受让人开户银行", K::Trimmed, R::Always, u"", u"开户银行", u"受让人开户银行", s, 50, u"", kColumns.rightBox(3), kColumns.rightCaption(3)},
      {p, 41, u"受让人帐号", K::Trimmed, R::Always, u"", u"帐    号", u"受让人帐号", s, 80, u"", kColumns.leftBox(4), kColumns.leftCaption(4)},
      {p, 42, u"准备投资规模", K::Trimmed, R::Always, u"", u"准备投资规模", u"准备投资规模", s, 0, u"", kColumns.rightBox(4), kColumns.rightCaption(4)},
      {p, 43, u"预期建矿时间", K::Trimmed, R::Always, u"", u"预期建矿时间", u"预期建矿时间", s, 0, u"", kColumns.leftBox(5), kColumns.leftCaption(5)},
      {p, 44, u"预期开采规模", K::Trimmed, R::Always, u"", u"预期开采规模", u"预期开采规模", s, 0, u"", kColumns.rightBox(5), kColumns.rightCaption(5)},
      {p, 45, u"资金条件", K::Trimmed, R::Always, u"", u"资金条件", u"资金条件", s, 0, u"", wideBox(6, 2), kColumns.leftCaption(6)},
      {p, 46, u"技术条件", K::Trimmed, R::Always, u"", u"技术条件", u"技术条件", s, 0, u"", wideBox(8, 2), kColumns.leftCaption(8)},
      {p, 47, u"设备条件", K::Trimmed, R::Always, u"", u"设备条件", u"设备条件", s, 0, u"", wideBox(10, 2), kColumns.leftCaption(10)},
      {p, 48, u"主管部门意见", K::Trimmed, R::Always, u"", u"主管部门意见", u"主管部门意见", s, 0, u"", wideBox(12, 2), kColumns.leftCaption(12)},
      {p, cessionbox::kSignDate, u"主管签字时间", K::Date, R::Always, u"", u"", u"主管签字时间", s, 0, u"", {}, {}},
      {p, cessionbox::kSignYear, u"主管签字时间", K::Text, R::Custom, u"", u"主管签字时间", u"主管签字时间", s, 4, u"", {1450, kColumns.y(14), 700, 300}, kColumns.leftCaption(14)},
      {p, cessionbox::kSignMonth, u"主管签字时间", K::Text, R::Custom, u"", u"年", u"主管签字时间", s, 2, u"", {2450, kColumns.y(14), 450, 300}, {2170, kColumns.y(14), 260, 300}},
      {p, cessionbox::kSignDay, u"主管签字时间", K::Text, R::Custom, u"", u"月", u"主管签字时间", s, 2, u"", {3200, kColumns.y(14), 450, 300}, {2920, kColumns.y(14), 260, 300}},
      {p, cessionbox::kAuthorityOpinion, u"审批机关意见", K::Trimmed, R::Always, u"", u"审批机关意见", u"审批机关意见", s, 0, u"", wideBox(15, 2), kColumns.leftCaption(15)},
      {p, cessionbox::kApprovalTime, u"审批时间", K::Date, R::Always, u"", u"审批时间", u"审批时间", s, 0, u"", kColumns.leftBox(17), kColumns.leftCaption(17)},
  });
  // clang-format on
}

// Placed by plain coordinates instead of kColumns, so a change to the column layout does not move
// these boxes. 矿区面积 is the column of p1DATA(31) on 第一页 too, with the same four-decimal format;
// that row is R::Always and this one R::Custom, so both boxes have to be considered when the
// handling of the area changes. The coordinate grid is listed as a row as well, with no caption.
std::vector<forms::FieldSpec> areaPage() {
  const QString& b = kCessionBg;
  const int a = kCessionArea;
  // clang-format off
  return forms::fieldSpecs({
      {b, cessionbox::kRangeUpperDepth, u"采深上限", K::Number, R::Custom, u"", u"开采深度", u"开采深度起", a, 0, u"", {900, 220, 900, 300}, {60, 220, 800, 300}},
      {b, cessionbox::kRangeLowerDepth, u"采深下限", K::Number, R::Custom, u"", u"至", u"开采深度止", a, 0, u"", {2090, 220, 900, 300}, {1820, 220, 250, 300}},
      {b, cessionbox::kRangeArea, u"矿区面积", K::Number, R::Custom, u"0.0000", u"矿区面积：（平方公里）", u"矿区面积", a, 0, u"", {2090, 600, 790, 300}, {20, 600, 2060, 300}},
      {b, cessionbox::kRangeUseFee, u"采矿权使用费", K::Number, R::Custom, u"0.00", u"采矿权使用费", u"采矿权使用费", a, 0, u"", {4070, 600, 800, 300}, {2900, 600, 1150, 300}},
      {kCessionGrid, 0, u"区域坐标", K::Text, R::Custom, u"", u"", u"坐标", a, 0, u"", {20, 20, 7155, 4200}, {}},
  });
  // clang-format on
}

// 审批表: the number, the three names, the opinion, the reviewers and the issue date.
std::vector<forms::FieldSpec> approvalPage() {
  // Every row of this page is R::Custom. 签发时间 is spread over three boxes that share one column,
  // and unlike 主管签字时间 it has no row for the whole date: the value exists only when the parts are
  // joined, as signingDate does in the checks.
  const QString& s = kCessionSp;
  const int a = kCessionApproval;
  // Fractions are allowed and used: the reviewer boxes are one and a half rows high and so start
  // at rows 9, 10.5, 12 and 13.5, which brings the issue date to row 15. Row 10.5 lies at 200 +
  // 10.5 * 360 = 3980.
  const auto row = [](double r) { return 200 + r * 360; };
  const QRectF cap(60, 0, 1100, 300);
  // A pattern at height 0 that caption() shifts down to its row; it ends at 1160, short of the
  // boxes at 1250.
  const auto caption = [&](double r) { return cap.translated(0, row(r)); };
  // The 60 taken off is the gap below a box: one row gives a height of 300, one and a half give
  // 480, and the four rows of 审查意见 give 1380.
  const auto box = [&](double r, double w = 5900, double rows = 1) { return QRectF(1250, row(r), w, rows * 360 - 60); };
  // clang-format off
  return forms::fieldSpecs({
      {s, cessionbox::kApprovalNo, u"审批文号", K::Text, R::Custom, u"", u"", u"审批文号", a, kSchema, u"", {1800, row(0), 3600, 300}, {}},
      {s, cessionbox::kTransferorCopy, u"转让申请人", K::Text, R::Custom, u"", u"转让申请人", u"转让申请人", a, 0, u"", box(1), caption(1)},
      {s, cessionbox::kMineName, u"矿山名称", K::Text, R::Custom, u"", u"矿山名称", u"矿山名称", a, 0, u"", box(2), caption(2)},
      {s, cessionbox::kTransfereeCopy, u"受让人", K::Text, R::Custom, u"", u"受 让 人", u"受让人", a, 0, u"", box(3), caption(3)},
      {s, cessionbox::kAcceptanceDate, u"受理时间", K::Date, R::Custom, u"", u"受理时间", u"受理时间", a, 12, u"", box(4, 1500), caption(4)},
      {s, cessionbox::kReviewOpinion, u"审查意见", K::Text, R::Custom, u"", u"审查意见", u"审查意见", a, 0, u"", box(5, 5900, 4), caption(5)},
      {s, cessionbox::kReviewer, u"审查人", K::Text, R::Custom, u"", u"审查人", u"审查人", a, 50, u"", box(9, 5900, 1.5), caption(9)},
      {s, cessionbox::kIssuer, u"签发", K::Text, R::Custom, u"", u"签发：", u"签发", a, 100, u"", box(10.5, 5900, 1.5), caption(10.5)},
      {s, cessionbox::kRechecker, u"复核", K::Text, R::Custom, u"", u"审核：", u"审核", a, 100, u"", box(12, 5900, 1.5), caption(12)},
      {s, cessionbox::kAuditor, u"审核", K::Text, R::Custom, u"", u"复核：", u"复核", a, 100, u"", box(13.5, 5900, 1.5), caption(13.5)},
      {s, cessionbox::kIssueYear, u"签发时间", K::Text, R::Custom, u"", u"签发日期", u"签发日期", a, 4, u"", {1250, row(15), 700, 300}, caption(15)},
      {s, cessionbox::kIssueMonth, u"签发时间", K::Text, R::Custom, u"", u"年", u"签发日期", a, 2, u"", {2250, row(15), 450, 300}, {1970, row(15), 260, 300}},
      {s, cessionbox::kIssueDay, u"签发时间", K::Text, R::Custom, u"", u"月", u"签发日期", a, 2, u"", {3000, row(15), 450, 300}, {2720, row(15), 260, 300}},
  });
  // clang-format on
}

std::vector<forms::FieldSpec> specs() {
  std::vector<forms::FieldSpec> rows;
  // Taken by value on purpose: the elements of a braced list are const, and moving out of them
  // would quietly copy each field. The copy named part can be emptied by the inner loop.
  for (auto part : {firstPage(), secondPage(), areaPage(), approvalPage()})
    for (forms::FieldSpec& field : part) rows.push_back(std::move(field));
  return rows;
}

}  // namespace

// The two ranges cannot be merged: the numbers between them belong to other boxes, such as 31
// (矿区面积), 34 (受让人) and 52 to 54 (the parts of the signing date). Only the number is tested, so the
// caller has to know that it belongs to p1DATA.
bool isCessionFeeBox(int index) {
  return (index >= 22 && index <= 30) || (index >= 55 && index <= 57);
}

// The static is made once, on the first call, and the reference stays good until the program ends.
// The lambda is there because the rows must be changed before the table takes them.
const forms::FieldTable& cessionFields() {
  static const forms::FieldTable table(schema::kTransferTable, [] {
    // The approval page repeats the parties and the mine of page 1.
    std::vector<forms::FieldSpec> rows = specs();
    // The lock goes by box name and number together, since the numbers repeat: 6, 7 and 8 are the
    // three copies in SPdata, but 邮编, 开户银行 and 帐号 in p1DATA. The source of the 受让人 copy,
    // p1DATA(34), stands on 第二页.
    forms::lockRows(rows, kCessionSp,
                    {cessionbox::kTransferorCopy, cessionbox::kMineName, cessionbox::kTransfereeCopy});
    return rows;
  }());
  return table;
}

}  // namespace registration
