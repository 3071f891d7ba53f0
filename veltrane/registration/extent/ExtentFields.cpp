/*
 * Builds the one table that tells the screen, the record and the submission reader which box
 * belongs to which column, page, file key and position. The shared rows of a right's case come
 * first and the extension's own rows follow. The order also decides the order of the written
 * columns, so moving a row changes more than the layout.
 */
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

// The right-hand boxes end at 4950 + 2250 = 7200, the same edge as the multi-line boxes at 1350 +
// 5850, inside the first page's width of 7400.
constexpr forms::PageColumns kColumns{.rightCaptionX = 3850, .rightBoxX = 4950, .rightBoxWidth = 2250};

// Custom rows, the economic type and the district, are written and shown by ExtensionRecord
// itself. Rows with empty rectangles get their place from the approval page. The file key may
// differ from the column: 保有地质储量 feeds 保有储量.
std::vector<forms::FieldSpec> ownRows() {
  const QString& x = kYxArray;
  const QString& s = kSpArray;
  const int first = kExtentFirst, approval = kExtentApproval;
  // After the holder's and the former right's rows (rightCaseFields), in the order in which saving
  // writes the columns.
  // clang-format off
  return forms::fieldSpecs({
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

}  // namespace

// Built at the first call and kept for the whole run, so pointers to its rows stay valid.
const forms::FieldTable& extentFields() {
  static const forms::FieldTable table =
      rightCaseFields(schema::kExtensionTable, kYxArray,
                      {kColumns, 13, 1100, {2670, kColumns.y(4), 1100, 300}, {2460, kColumns.y(4), 200, 300}},
                      ownRows(), kExtentApproval);
  return table;
}

}  // namespace registration
