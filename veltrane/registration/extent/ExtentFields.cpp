#include "veltrane/registration/extent/ExtentFields.h"

#include "common/core/db/SchemaNames.h"
#include "forms/frame/PageColumns.h"
#include "veltrane/registration/caselogic/ApplicationFields.h"

namespace registration {

namespace {

constexpr int kSchema = forms::FieldSpec::kColumnSize;

using K = forms::BindKind;
using R = forms::FieldRule;
using F = forms::SubmitForm;

constexpr forms::PageColumns kColumns{.rightCaptionX = 3850, .rightBoxX = 4950, .rightBoxWidth = 2250};

std::vector<forms::FieldSpec> ownRows() {
  const QString& x = kYxArray;
  const QString& s = kSpArray;
  const int first = kExtentFirst, approval = kExtentApproval;
  // In the order in which saving writes the columns.
  // clang-format off
  return forms::fieldSpecs({
      {x, extentbox::kApplicant, u"申请人", K::Text, R::Always, u"", u"采矿权人", u"采矿权人", first, kSchema, u"采矿权人", kColumns.leftBox(0), kColumns.leftCaption(0)},
      {x, extentbox::kPhone, u"电话", K::Text, R::Always, u"", u"电 话", u"电话", first, kSchema, u"电话号码", kColumns.rightBox(2), kColumns.rightCaption(2)},
      {x, extentbox::kAddress, u"地址", K::Text, R::Always, u"", u"地    址", u"地址", first, kSchema, u"地址", kColumns.leftBox(1), kColumns.leftCaption(1)},
      {x, extentbox::kPostcode, u"邮编", K::Text, R::Always, u"", u"邮 编", u"邮编", first, 6, u"邮政编码", kColumns.rightBox(1, 1200), kColumns.rightCaption(1)},
      {x, extentbox::kMineName, u"矿山名称", K::Text, R::Always, u"", u"矿山名称", u"矿区名称", first, kSchema, u"矿山名称", kColumns.leftBox(2), kColumns.leftCaption(2)},
      {x, extentbox::kFormerLicence, u"原许可证号", K::Text, R::Always, u"", u"原许可证号", u"原许可证号", first, 13, u"原采矿许可证证号", kColumns.leftBox(3, 1650), kColumns.leftCaption(3)},
      {x, extentbox::kValidFrom, u"原有效期起", K::Date, R::Always, u"yyyy/mm/dd", u"原有效期", u"原采矿权有效期起", first, 10, u"原采矿权有效期起", kColumns.leftBox(4, 1100), kColumns.leftCaption(4)},
      {x, extentbox::kValidTo, u"原有效期止", K::Date, R::Always, u"yyyy/mm/dd", u"至", u"原采矿权有效期止", first, 10, u"原采矿权有效期止", {2670, kColumns.y(4), 1100, 300}, {2460, kColumns.y(4), 200, 300}},
      {x, extentbox::kReason, u"延续理由", K::Text, R::Always, u"", u"延续理由", u"延续理由", first, kSchema, u"延续理由", {1350, 2700, 5850, 1200}, {60, 2700, 1250, 1200}, F::MultiLine},
      {x, extentbox::kLegalPerson, u"法定代表人", K::Text, R::Always, u"", u"法定代表人", u"法定代表人", first, kSchema, u"法定代表人", kColumns.rightBox(0), kColumns.rightCaption(0)},
      {x, extentbox::kFiller, u"填表人", K::Text, R::Always, u"", u"填表人", u"填表人", first, kSchema, u"填表人", kColumns.rightBox(4), kColumns.rightCaption(4)},
      {x, extentbox::kReserves, u"保有储量", K::Text, R::Always, u"", u"保有储量", u"保有储量", first, kSchema, u"保有地质储量", {1350, 4020, 5850, 1200}, {60, 4020, 1250, 1200}, F::MultiLine},
      {s, approvalbox::kCaseUpperDepth, u"采深上限", K::Number, R::Always, u"", u"", u"开采深度", approval, 0, u"", {}, {}},
      {s, approvalbox::kCaseLowerDepth, u"采深下限", K::Number, R::Always, u"", u"", u"开采深度", approval, 0, u"", {}, {}},
      {s, approvalbox::kArea, u"矿区面积", K::Number, R::Always, u"0.0000", u"", u"矿区面积", approval, 0, u"", {}, {}},
      {s, approvalbox::kMiningMethod, u"开采方式", K::Text, R::Always, u"", u"", u"开采方式", approval, 0, u"", {}, {}},
      {kExtentEconomicCombo, 0, u"经济类型", K::Text, R::Custom, u"", u"经济类型", u"经济类型", first, kSchema, u"", kColumns.rightBox(3), kColumns.rightCaption(3), F::CodeNumber},
      {x, extentbox::kScale, u"生产规模", K::Text, R::Always, u"", u"生产规模", u"生产规模", first, kSchema, u"", kColumns.leftBox(5, 1500), kColumns.leftCaption(5)},
      {x, extentbox::kDistrict, u"所在行政区", K::Text, R::Custom, u"", u"", u"所在行政区", first, 6, u"", kColumns.leftBox(6), {}},
  });
  // clang-format on
}

std::vector<forms::FieldSpec> specs() {
  std::vector<forms::FieldSpec> rows = ownRows();
  for (forms::FieldSpec& field : caseApprovalFields(kExtentApproval)) rows.push_back(std::move(field));
  return rows;
}

}  // namespace

const forms::FieldTable& extentFields() {
  static const forms::FieldTable table(schema::kExtensionTable, specs());
  return table;
}

}  // namespace registration
