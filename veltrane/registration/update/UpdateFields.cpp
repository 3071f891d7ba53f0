/*
 * Builds the one table that ties each box of the change screen to its column, submission key, tab
 * and place on the page. The rows shared with other applications on an existing right come from
 * rightCaseFields, and ownRows adds those of the change itself. The record, the page builder and
 * the submission format all read this table, so an edit to a row reaches saving, layout and file
 * reading together.
 */
#include "veltrane/registration/update/UpdateFields.h"

#include "common/core/db/SchemaNames.h"
#include "forms/frame/PageColumns.h"
#include "veltrane/registration/caselogic/ApplicationFields.h"

namespace registration {

namespace {

// Rows that use this leave the length to the column; the scale and the district state their own
// numbers, 10 and 6.
constexpr int kSchema = forms::FieldSpec::kColumnSize;

using K = forms::BindKind;
using R = forms::FieldRule;
using F = forms::SubmitForm;

// Left and right column of the application page: caption, then box.
constexpr forms::PageColumns kColumns{.rightBoxWidth = 2850};

// The order of the rows matters because saving writes the columns in it. Rows marked R::Custom are
// converted by ChangeRecord, so a new one also needs code in Put_Rec and Show_Rec. The rows for
// the grid, the mineral box, both lists, the scale and the district are looked up by the page
// builder without a null check and must not be removed. The district has no caption because the
// button 所在政区>> stands in that place.
std::vector<forms::FieldSpec> ownRows() {
  const QString& b = kBgArray;
  // Tab numbers count from 1, while the page array given to buildUpdatePages counts from 0.
  const int first = kUpdateFirst, area = kUpdateArea;
  // After the holder's and the former right's rows (rightCaseFields), in the order in which saving
  // writes the columns. The depth, area and fee boxes lie in the frame of
  // the area page.
  // clang-format off
  return forms::fieldSpecs({
      {b, updatebox::kReason, u"变更原因", K::Text, R::Always, u"", u"变更原因", u"变更原因", first, kSchema, u"变更内容及原因", {1350, 4440, 6300, 900}, {60, 4440, 1250, 900}, F::MultiLine},
      {b, updatebox::kAuthority, u"项目审批机关", K::Text, R::Always, u"", u"审批机关", u"审批机关", first, kSchema, u"项目审批机关", kColumns.leftBox(5), kColumns.leftCaption(5)},
      {b, updatebox::kApprovalNo, u"批准文号", K::Text, R::Always, u"", u"批准文号", u"批准文号", first, kSchema, u"批准文号", kColumns.rightBox(5), kColumns.rightCaption(5)},
      {b, updatebox::kLegalPerson, u"法定代表人", K::Text, R::Always, u"", u"法定代表人", u"法定代表人", first, kSchema, u"法定代表人", kColumns.rightBox(0), kColumns.rightCaption(0)},
      {b, updatebox::kFiller, u"填表人", K::Text, R::Always, u"", u"填表人", u"填表人", first, kSchema, u"填表人", kColumns.rightBox(4), kColumns.rightCaption(4)},
      {b, updatebox::kReserves, u"保有储量", K::Text, R::Always, u"", u"保有储量", u"保有储量", first, kSchema, u"保有储量", {1350, 5420, 6300, 720}, {60, 5420, 1250, 720}, F::MultiLine},
      {b, updatebox::kUpperDepth, u"采深上限", K::Number, R::Always, u"", u"开采深度", u"开采深度起", area, kSchema, u"开采深度上限", {900, 220, 900, 300}, {60, 220, 800, 300}},
      {b, updatebox::kLowerDepth, u"采深下限", K::Number, R::Always, u"", u"至", u"开采深度止", area, kSchema, u"开采深度下限", {2090, 220, 900, 300}, {1820, 220, 250, 300}},
      {b, updatebox::kArea, u"矿区面积", K::Number, R::Always, u"0.0000", u"矿区面积：（平方公里）", u"矿区面积", area, kSchema, u"", {2090, 600, 790, 300}, {20, 600, 2060, 300}},
      {b, updatebox::kUseFee, u"采矿权使用费", K::Number, R::Always, u"0.00", u"采矿权使用费", u"采矿权使用费", area, kSchema, u"", {4070, 600, 800, 300}, {2900, 600, 1150, 300}},
      {b, updatebox::kOtherMinerals, u"其它主矿种", K::Text, R::Always, u"", u"其它主矿种", u"其它主矿种", first, kSchema, u"其它主矿种", kColumns.leftBox(7), kColumns.leftCaption(7)},
      {kMethodCombo, 0, u"开采方式", K::Text, R::Always, u"", u"开采方式", u"开采方式", first, kSchema, u"开采方式", kColumns.rightBox(6, 1800), kColumns.rightCaption(6)},
      {kMineralBox, 0, u"开采主矿种", K::Text, R::Custom, u"", u"开采主矿种", u"开采主矿种", first, 0, u"开采矿种", kColumns.leftBox(6, 2000), kColumns.leftCaption(6), F::MineralCode},
      {kGridBox, 0, u"区域坐标", K::Text, R::Custom, u"", u"", u"坐标", area, 0, u"矿区范围拐点坐标与标高的总行数", {20, 20, 7155, 4200}, {}, F::Coordinates},
      {kEconomicCombo, 0, u"经济类型", K::Text, R::Custom, u"", u"经济类型", u"经济类型", first, kSchema, u"经济类型", kColumns.rightBox(3, 2850), kColumns.rightCaption(3), F::CodeNumber},
      {b, updatebox::kScale, u"生产规模", K::Text, R::Always, u"", u"生产规模", u"生产规模", first, 10, u"", kColumns.rightBox(7, 1500), kColumns.rightCaption(7)},
      {b, updatebox::kDistrict, u"所在行政区", K::Text, R::Custom, u"", u"", u"所在行政区", first, 6, u"", kColumns.leftBox(8), {}},
      {kChangeTicks, 0, u"变更类型", K::Text, R::Custom, u"", u"变更内容", u"变更内容", first, 0, u"", {}, {}},
  });
  // clang-format on
}

}  // namespace

const forms::FieldTable& updateFields() {
  // Built once, at the first call, and kept until the program ends, so the table's address can be
  // stored, as changeSubmitFormat does, and rows found in it stay valid.
  static const forms::FieldTable table =
      rightCaseFields(schema::kChangeTable, kBgArray,
                      {kColumns, kSchema, 1000, {2650, kColumns.y(4), 1000, 300}, {2350, kColumns.y(4), 300, 300}},
                      ownRows(), kUpdateApproval);
  return table;
}

}  // namespace registration
