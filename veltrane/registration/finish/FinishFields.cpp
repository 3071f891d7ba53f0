/*
 * Builds the one field table that drives the cancellation screen: a row ties a box to its column,
 * kind of value, mask, length limit, tab and place. ownRows gives the zxDATA boxes, specs appends
 * the shared approval boxes and locks three of them, and finishFields keeps the result.
 * FinishPages creates the boxes from these rows and FinishRecord binds them for loading and
 * saving, so a change to a row reaches both the layout and the stored data.
 */
#include "veltrane/registration/finish/FinishFields.h"

#include "common/core/db/SchemaNames.h"
#include "forms/frame/PageColumns.h"
#include "veltrane/registration/caselogic/ApplicationFields.h"

namespace registration {

namespace {

// Stands in the length position of rows that set no limit of their own; the postcode and the
// district give 6 and the two dates 10 instead.
constexpr int kSchema = forms::FieldSpec::kColumnSize;

using K = forms::BindKind;
using R = forms::FieldRule;
using F = forms::SubmitForm;

constexpr double kRow = 360;
// Top of a row in the upper part of the page: y(0) is 120 and y(3) is 120 + 3 * 360 = 1200. The
// boxes below that part give their tops as plain numbers, because the multi-line boxes break the
// even spacing.
constexpr double y(int row) {
  return 120 + row * kRow;
}
// The two columns of caption and box, placed by their tops in twips.
constexpr forms::PageColumns kColumns{.top = 0, .rowHeight = 1, .rightBoxWidth = 2400};
// A multi-line box with its caption in front; long captions take a wider column.
QRectF multiBox(double top, double h, bool wide = false) {
  // Both forms end at the same right edge: 2100 + 5100 and 1350 + 5850 are 7200. Change left and
  // width together to keep the edge straight.
  return wide ? QRectF(2100, top, 5100, h) : QRectF(1350, top, 5850, h);
}
// The wide flag must be the same as for the box. The caption then ends 40 before it: 60 + 1250 =
// 1310 against 1350, or 60 + 2000 = 2060 against 2100.
QRectF multiCaption(double top, double h, bool wide = false) {
  return {60, top, wide ? 2000.0 : 1250.0, h};
}

// The order of the rows is not the order on the page: 保有储量 stands near the end but lies at 2760,
// above the payments. The stacked boxes leave a gap of 60, as 2760 + 540 = 3300 with the next at
// 3360, so a taller box means moving those beneath it. The district has the rule Custom and no
// caption, since FinishRecord reads and writes it itself and a button stands in front of it.
std::vector<forms::FieldSpec> ownRows() {
  const QString& z = kZxArray;
  const int first = kFinishFirst;
  // In the order in which saving writes the columns.
  // clang-format off
  return forms::fieldSpecs({
      {z, finishbox::kApplicant, u"申请人", K::Text, R::Always, u"", u"采矿权人", u"采矿权人", first, kSchema, u"采矿权人", kColumns.leftBox(y(0)), kColumns.leftCaption(y(0))},
      {z, finishbox::kPhone, u"电话", K::Text, R::Always, u"", u"电  话", u"电话", first, kSchema, u"电话号码", kColumns.rightBox(y(0)), kColumns.rightCaption(y(0))},
      {z, finishbox::kAddress, u"地址", K::Text, R::Always, u"", u"地  址", u"地址", first, kSchema, u"地址", kColumns.leftBox(y(1)), kColumns.leftCaption(y(1))},
      {z, finishbox::kPostcode, u"邮编", K::Text, R::Always, u"", u"邮  编", u"邮编", first, 6, u"邮政编码", kColumns.rightBox(y(1), 1200), kColumns.rightCaption(y(1))},
      {z, finishbox::kMineName, u"矿山名称", K::Text, R::Always, u"", u"矿山名称", u"矿区名称", first, kSchema, u"矿山名称", kColumns.leftBox(y(2)), kColumns.leftCaption(y(2))},
      {z, finishbox::kFormerLicence, u"原许可证号", K::Text, R::Always, u"", u"原许可证号", u"原许可证号", first, kSchema, u"申请注销采矿许可证证号", kColumns.leftBox(y(3), 1650), kColumns.leftCaption(y(3))},
      {z, finishbox::kValidFrom, u"原有效期起", K::Date, R::Always, u"yyyy/mm", u"采矿权有效期", u"采矿权有效期起", first, 10, u"原采矿权有效期起", kColumns.rightBox(y(3), 1000), kColumns.rightCaption(y(3))},
      {z, finishbox::kValidTo, u"原有效期止", K::Date, R::Always, u"yyyy/mm", u"至", u"采矿权有效期止", first, 10, u"原采矿权有效期止", {6100, y(3), 1000, 300}, {5800, y(3), 300, 300}},
      {z, finishbox::kReason, u"注销原因", K::Text, R::Always, u"", u"注销原因", u"注销原因", first, kSchema, u"注销原因", multiBox(1620, 720), multiCaption(1620, 720), F::MultiLine},
      {z, finishbox::kLegalPerson, u"法定代表人", K::Text, R::Always, u"", u"法定代表人", u"法定代表人", first, kSchema, u"法定代表人", kColumns.leftBox(5880), kColumns.leftCaption(5880)},
      {z, finishbox::kFiller, u"填表人", K::Text, R::Always, u"", u"填表人", u"填表人", first, kSchema, u"填表人", kColumns.rightBox(5880), kColumns.rightCaption(5880)},
      {z, finishbox::kAuthority, u"项目审批机关", K::Text, R::Always, u"", u"批准机关", u"批准机关", first, kSchema, u"批准机关", kColumns.leftBox(2400), kColumns.leftCaption(2400)},
      {z, finishbox::kApprovalNo, u"批准文号", K::Text, R::Always, u"", u"批准文号", u"批准文号", first, kSchema, u"审批文号", kColumns.rightBox(2400), kColumns.rightCaption(2400)},
      {z, finishbox::kCompensationPaid, u"补偿费交纳情况", K::Text, R::Always, u"", u"矿产资源补偿费缴纳情况", u"矿产资源补偿费缴纳情况", first, kSchema, u"资源补偿费交纳情况", multiBox(3360, 540, true), multiCaption(3360, 540, true), F::MultiLine},
      {z, finishbox::kUseFeePaid, u"使用费交纳情况", K::Text, R::Always, u"", u"采矿权使用费缴纳情况", u"采矿权使用费缴纳情况", first, kSchema, u"采矿权使用费交纳情况", multiBox(3960, 540, true), multiCaption(3960, 540, true), F::MultiLine},
      {z, finishbox::kPriceDisposal, u"价款处置情况", K::Text, R::Always, u"", u"采矿权价款处置情况", u"采矿权价款处置情况", first, kSchema, u"采矿权价款处置情况", multiBox(4560, 540, true), multiCaption(4560, 540, true), F::MultiLine},
      {z, finishbox::kRemark, u"备注", K::Text, R::Always, u"", u"备  注", u"备 注", first, kSchema, u"备注", multiBox(5160, 540), multiCaption(5160, 540), F::MultiLine},
      {z, finishbox::kReserves, u"保有储量", K::Text, R::Always, u"", u"保有储量", u"保有储量", first, kSchema, u"保有储量", multiBox(2760, 540), multiCaption(2760, 540), F::MultiLine},
      {z, finishbox::kDistrict, u"所在行政区", K::Text, R::Custom, u"", u"", u"所在行政区", first, 6, u"", kColumns.rightBox(y(2), 1200), {}},
  });
  // clang-format on
}

// The approval boxes stand as on the new-registration screen's approval page; the cancellation reader
// takes none of their keys.
std::vector<forms::FieldSpec> specs() {
  // The application rows come first and the approval rows after them. The lock at the end works on
  // the finished list, so the approval rows must be in it by then.
  std::vector<forms::FieldSpec> rows = ownRows();
  // The specs are changed in place and then moved into rows; the list that is looped over is not
  // used again.
  for (forms::FieldSpec& field : caseApprovalFields(kFinishApproval)) {
    // The validity boxes show the licence's year and month.
    if (field.index == 17 || field.index == 18) field.mask = QStringLiteral("yyyy/mm");
    rows.push_back(std::move(field));
  }
  // A cancellation shows the licence it ends: its validity and period are the licence's, not typed.
  forms::lockRows(rows, kSpArray, {approvalbox::kValidFrom, approvalbox::kValidTo, approvalbox::kValidPeriod});
  return rows;
}

}  // namespace

// Built on the first call and kept for the rest of the program, so references to the table and
// pointers to its rows can be held.
const forms::FieldTable& finishFields() {
  static const forms::FieldTable table(schema::kCancellationTable, specs());
  return table;
}

}  // namespace registration
