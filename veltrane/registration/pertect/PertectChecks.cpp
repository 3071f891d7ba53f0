/*
 * Tests the area and district texts of the planning-area screen and returns the first failure,
 * tied to its box, or an empty outcome if both pass.
 */
#include "veltrane/registration/pertect/PertectChecks.h"

#include "common/core/runtime/VbNumbers.h"
#include "veltrane/registration/pertect/PertectFields.h"

namespace registration {

namespace pertectchecks {

CheckOutcome Check01(const PertectTexts& t) {
  // An empty text passes, so neither box is mandatory: "" and "12.5" are accepted, "12a" is not.
  const auto bad = [](const QString& s) { return !s.isEmpty() && !vb::isNumeric(s); };
  const auto fail = [](const QString& text, int index) {
    return CheckOutcome{
        CheckFailure{{text, QStringLiteral("警告"), ui::MsgIcon::Critical}, 1, true, BoxRef{BoxRef::P1, index}}, {}};
  };
  if (bad(t.p1[pertectbox::kArea])) return fail(QStringLiteral("'矿区面积'栏必须填写数字!"), pertectbox::kArea);
  if (bad(t.p1[pertectbox::kDistrict]))
    return fail(QStringLiteral("[所在行政区]'栏必须填写数字!"), pertectbox::kDistrict);
  return {};
}

}  // namespace pertectchecks

}  // namespace registration
