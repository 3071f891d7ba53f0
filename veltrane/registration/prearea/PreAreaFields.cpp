/*
 * Describes each box of the delineation screen as one row that ties its control array and index to
 * a database column, a page, a submission key and a place on the form. ownRows lists the rows,
 * preAreaFields locks the two review copies and wraps the rows in a table built once and shared by
 * its callers. The checks take the box names of their messages from this table, so a row serves
 * more than the layout. Array name and index identify a box, and the indexes come from preareabox;
 * row order is a separate matter and follows saving.
 */
#include "veltrane/registration/prearea/PreAreaFields.h"

#include "common/core/db/SchemaNames.h"
#include "forms/frame/PageColumns.h"
#include "veltrane/registration/caselogic/ApplicationFields.h"

namespace registration {

namespace {

// Stands in the length position of a row whose limit is not given as a number. Other rows state
// their own limit, such as 6 for the postcode, 10 for a date written yyyy/mm/dd and 18 for 勘查许可证号,
// while the lists, the grid and the review copies give 0.
constexpr int kSchema = forms::FieldSpec::kColumnSize;

using K = forms::BindKind;
using R = forms::FieldRule;
using F = forms::SubmitForm;

// Places the boxes of page 1 by row number in a left and a right column. Rows 4 to 8 are not used
// through it, because the three wide boxes are placed there by their own tops; a new box in one of
// those rows has to be checked against them.
constexpr forms::PageColumns kColumns{};
// A box across both columns, from 1350 to 7100. The three users start at 1560, 2160 and 2760 with
// a height of 540, so each ends 60 above the next: 1560 + 540 = 2100. Their texts may have several
// lines, which the letter has to join again.
QRectF wideBox(double top, double h) {
  return {1350, top, 5750, h};
}
// The caption ends at 60 + 1250 = 1310, 40 before its box begins, and takes the same top and
// height as that box.
QRectF wideCaption(double top, double h) {
  return {60, top, 1250, h};
}
// The approval page: two columns of sign-off boxes, then the acceptance and issue dates.
QRectF spBox(double x, double top, double w, double h = 300) {
  // Serves boxes and captions alike. The left boxes run from 900 to 3400 and the right ones from
  // 4500 to 7000; the opinion box, 6100 wide from 900, ends at 7000 too. Sign-off boxes pass 600
  // as height in place of the default 300, so the row at 120 ends at 720, clear of the next at
  // 840.
  return {x, top, w, h};
}

// Several rows depart from one box for one column. Year, month and day all name 签发时间, with the
// submission key on the year row alone; the two review copies name no column; 项目档案号 has a column
// but no place on the page. The rows are not sorted by index: box 14 comes before box 7. Moving a
// row therefore changes the order of saving, not the identity of its box.
std::vector<forms::FieldSpec> ownRows() {
  const QString& p = kPreAreaP1;
  const QString& s = kPreAreaSp;
  // The page is set row by row and does not follow from the array: p1DATA(11) to (13) lie on the
  // range page. The checks name the tabs on their own, so a box moved to another page must be
  // changed there as well.
  const int first = kPreAreaFirst, area = kPreAreaRange, approval = kPreAreaApproval;
  // In the order in which saving writes the columns.
  // clang-format off
  return forms::fieldSpecs({
      {p, preareabox::kApplicant, u"申请人", K::Text, R::Always, u"", u"申请人", u"申请人", first, kSchema, u"申请人", kColumns.leftBox(0), kColumns.leftCaption(0)},
      {p, preareabox::kPhone, u"电话", K::Text, R::Always, u"", u"电  话", u"电话", first, kSchema, u"电话号码", kColumns.rightBox(0), kColumns.rightCaption(0)},
      {p, preareabox::kAddress, u"地址", K::Text, R::Always, u"", u"地  址", u"地址", first, kSchema, u"地址", kColumns.leftBox(1), kColumns.leftCaption(1)},
      {p, preareabox::kPostcode, u"邮编", K::Text, R::Always, u"", u"邮  编", u"邮编", first, 6, u"邮政编码", kColumns.rightBox(1, 1200), kColumns.rightCaption(1)},
      {p, preareabox::kZoneName, u"矿区名称", K::Text, R::Always, u"", u"矿区名称", u"矿区名称", first, kSchema, u"矿山名称", kColumns.leftBox(2), kColumns.leftCaption(2), F::MineName},
      {kMineralBox, 0, u"开采主矿种", K::Text, R::Custom, u"", u"开采矿种", u"开采矿种", first, 0, u"开采矿种", kColumns.rightBox(2, 2000), kColumns.rightCaption(2), F::MineralCode},
      {p, preareabox::kPlannedScale, u"规划规模", K::Number, R::Always, u"", u"规划规模", u"规划规模", first, kSchema, u"规划规模", kColumns.leftBox(3, 1200), kColumns.leftCaption(3)},
      {p, preareabox::kPlannedCapacity, u"规划生产能力", K::Text, R::Always, u"", u"规划生产能力", u"规划生产能力", first, kSchema, u"规划生产能力", wideBox(1560, 540), wideCaption(1560, 540), F::MultiLine},
      {p, preareabox::kGeologicalReserves, u"地质储量", K::Text, R::Always, u"", u"地质储量", u"地质储量", first, kSchema, u"地质储量", wideBox(2160, 540), wideCaption(2160, 540), F::MultiLine},
      {p, preareabox::kMineableReserves, u"可采储量", K::Text, R::Always, u"", u"可采储量", u"可采储量", first, kSchema, u"可采储量", wideBox(2760, 540), wideCaption(2760, 540), F::MultiLine},
      {p, preareabox::kPeriod, u"保留期限", K::Text, R::Custom, u"", u"保留期限", u"保留期限", first, kSchema, u"保留期限", kColumns.leftBox(9, 600), kColumns.leftCaption(9)},
      {p, preareabox::kLegalPerson, u"法定代表人", K::Text, R::Always, u"", u"法定代表人", u"法定代表人", first, kSchema, u"法定代表人", kColumns.rightBox(3), kColumns.rightCaption(3)},
      {p, preareabox::kAuthority, u"审批机关", K::Text, R::Always, u"", u"审批机关", u"审批机关", first, kSchema, u"项目审批机关", kColumns.leftBox(10), kColumns.leftCaption(10)},
      {p, preareabox::kApprovalNo, u"批准文号", K::Text, R::Always, u"", u"批准文号", u"批准文号", first, kSchema, u"批准文号", kColumns.rightBox(10), kColumns.rightCaption(10)},
      {p, preareabox::kOtherMinerals, u"其它主矿种", K::Text, R::Custom, u"", u"其它矿种", u"其它主矿种", first, kSchema, u"其它主矿种", kColumns.leftBox(11, 2150), kColumns.leftCaption(11)},
      {p, preareabox::kDistrict, u"所在行政区", K::Text, R::Custom, u"", u"", u"所在行政区", first, 6, u"", kColumns.rightBox(11, 1200), {}},
      {p, preareabox::kLicenceNo, u"许可证号", K::Text, R::Always, u"", u"关联许可证号：", u"许可证号", first, 13, u"", kColumns.leftBox(12, 1650), kColumns.leftCaption(12)},
      {p, preareabox::kArchiveNo, u"项目档案号", K::Text, R::Always, u"", u"", u"项目档案号", first, kSchema, u"", {}, {}},
      {kAcquisitionCombo, 0, u"采矿权取得方式", K::Text, R::Custom, u"", u"取得方式", u"采矿权取得方式", first, 0, u"", kColumns.rightBox(12, 2000), kColumns.rightCaption(12)},
      {p, preareabox::kExplorationLicence, u"勘查许可证号", K::Text, R::Custom, u"", u"勘查许可证号", u"勘查许可证号", first, 18, u"", {1350, kColumns.y(13), 2300, 300}, kColumns.leftCaption(13)},
      {p, preareabox::kTotalReserves, u"总储量", K::Number, R::Custom, u"", u"总储量", u"总储量", first, 13, u"", kColumns.rightBox(13, 1200), kColumns.rightCaption(13)},
      {p, preareabox::kValidFrom, u"有效期起", K::Date, R::Always, u"yyyy/mm/dd", u"自", u"保留期起", first, 10, u"保留期限起", {2850, kColumns.y(9), 1100, 300}, {2450, kColumns.y(9), 350, 300}},
      {p, preareabox::kValidTo, u"有效期止", K::Date, R::Always, u"yyyy/mm/dd", u"至", u"保留期止", first, 10, u"保留期限止", {4400, kColumns.y(9), 1100, 300}, {4000, kColumns.y(9), 350, 300}},
      {kGridBox, 0, u"区域坐标", K::Text, R::Custom, u"", u"", u"坐标", area, 0, u"矿区范围拐点坐标与标高的总行数", {20, 20, 7155, 4200}, {}, F::Coordinates},
      {p, preareabox::kUpperDepth, u"采深上限", K::Number, R::Always, u"", u"开采深度", u"开采深度", area, kSchema, u"开采深度上限", {900, 220, 900, 300}, {60, 220, 800, 300}},
      {p, preareabox::kLowerDepth, u"采深下限", K::Number, R::Always, u"", u"至", u"开采深度", area, kSchema, u"开采深度下限", {2090, 220, 900, 300}, {1820, 220, 250, 300}},
      {p, preareabox::kArea, u"矿区面积", K::Number, R::Always, u"0.0000", u"矿区面积：（平方公里）", u"矿区面积", area, kSchema, u"", {2090, 600, 910, 300}, {20, 600, 2060, 300}},
      {s, preareabox::kIssuer, u"签发", K::Text, R::Always, u"", u"签发：", u"签发", approval, kSchema, u"签发", spBox(900, 120, 2500, 600), spBox(60, 120, 800, 300)},
      {s, preareabox::kRechecker, u"复核", K::Text, R::Always, u"", u"审核：", u"审核", approval, kSchema, u"复核", spBox(4500, 120, 2500, 600), spBox(3600, 120, 850, 300)},
      {s, preareabox::kAuditor, u"审核", K::Text, R::Always, u"", u"复核：", u"复核", approval, kSchema, u"审核", spBox(900, 840, 2500, 600), spBox(60, 840, 800, 300)},
      {s, preareabox::kReviewer, u"审查人", K::Text, R::Custom, u"", u"审查人：", u"审查人", approval, 0, u"审查人", spBox(4500, 840, 2500, 600), spBox(3600, 840, 850, 300)},
      {s, preareabox::kReviewApplicant, u"", K::Text, R::Custom, u"", u"申请人", u"申请人", approval, 0, u"", spBox(900, 1560, 2500), spBox(60, 1560, 800, 300)},
      {s, preareabox::kReviewZoneName, u"", K::Text, R::Custom, u"", u"矿区名称", u"矿区名称", approval, 0, u"", spBox(4500, 1560, 2500), spBox(3600, 1560, 850, 300)},
      {s, preareabox::kReviewOpinion, u"审查意见", K::Text, R::Always, u"", u"审查意见", u"审查意见", approval, kSchema, u"审查意见", spBox(900, 1980, 6100, 1500), spBox(60, 1980, 800, 300), F::MultiLine},
      {s, preareabox::kAcceptanceDate, u"受理日期", K::Date, R::Always, u"yyyy/mm/dd", u"受理时间：", u"受理日期", approval, 12, u"受理日期", spBox(1500, 3600, 1300), spBox(60, 3600, 1400, 300)},
      {s, preareabox::kIssueYear, u"签发时间", K::Date, R::Custom, u"", u"签发时间：", u"签发时间", approval, 4, u"签发时间", spBox(4500, 3600, 600), spBox(3300, 3600, 1150, 300)},
      {s, preareabox::kIssueMonth, u"签发时间", K::Text, R::Custom, u"", u"年", u"签发时间", approval, 2, u"", spBox(5400, 3600, 400), spBox(5120, 3600, 260, 300)},
      {s, preareabox::kIssueDay, u"签发时间", K::Text, R::Custom, u"", u"月", u"签发时间", approval, 2, u"", spBox(6100, 3600, 400), spBox(5820, 3600, 260, 300)},
  });
  // clang-format on
}

}  // namespace

const forms::FieldTable& preAreaFields() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid. The lambda runs at once, because the rows must be locked before the table receives
  // them.
  static const forms::FieldTable table(schema::kDelineationTable, [] {
    // The approval page repeats the applicant and the zone's name of page 1.
    std::vector<forms::FieldSpec> rows = ownRows();
    // Both boxes repeat texts typed on page 1, so a change belongs there. The reply letter takes
    // its addressee from the applicant copy, not from page 1.
    forms::lockRows(rows, kPreAreaSp, {preareabox::kReviewApplicant, preareabox::kReviewZoneName});
    return rows;
  }());
  return table;
}

}  // namespace registration
