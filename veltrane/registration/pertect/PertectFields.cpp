#include "veltrane/registration/pertect/PertectFields.h"

#include "common/core/db/SchemaNames.h"
#include "veltrane/registration/caselogic/ApplicationFields.h"

namespace registration {

namespace {

constexpr int kSchema = forms::FieldSpec::kColumnSize;

using K = forms::BindKind;
using R = forms::FieldRule;
using F = forms::SubmitForm;

std::vector<forms::FieldSpec> rows() {
  const QString& p = kPertectP1;
  // In the order in which saving writes the columns. 区域面积 lies in the frame under the grid, beside
  // 计 算; the grid leaves room for the frame within the page area the window opens with.
  // clang-format off
  return forms::fieldSpecs({
      {p, pertectbox::kName, u"区域名称", K::Text, R::Always, u"", u"区域名称", u"区域名称", 1, kSchema, u"区域名称", {1500, 120, 2300, 300}, {60, 120, 1400, 300}},
      {p, pertectbox::kKind, u"区域类别", K::Text, R::Always, u"", u"区域类别", u"区域类别", 1, kSchema, u"区域类别", {5100, 120, 1900, 300}, {3900, 120, 1150, 300}},
      {p, pertectbox::kApproval, u"批准机关及文号", K::Text, R::Always, u"", u"批准机关及文号", u"批准机关及文号", 1, kSchema, u"批准机关及文号", {1500, 480, 3300, 300}, {60, 480, 1400, 300}},
      {p, pertectbox::kArea, u"区域面积", K::Number, R::Always, u"0.000", u"区域面积（平方公里）", u"矿区面积", 1, kSchema, u"", {1880, 190, 1000, 300}, {0, 190, 1860, 300}},
      {p, pertectbox::kDistrict, u"所在行政区", K::Text, R::Custom, u"", u"", u"所在行政区", 1, 6, u"", {6200, 480, 800, 300}, {}},
      {kGridBox, 0, u"区域坐标", K::Text, R::Custom, u"", u"区域坐标", u"坐标", 1, 0, u"矿区范围拐点坐标与标高的总行数", {20, 900, 7155, 4300}, {}, F::Coordinates},
  });
  // clang-format on
}

}  // namespace

const forms::FieldTable& pertectFields() {
  static const forms::FieldTable table(schema::kPlanningAreaTable, rows());
  return table;
}

}  // namespace registration
