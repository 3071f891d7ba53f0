#include "veltrane/registration/pertect/PertectChecks.h"

#include "common/core/runtime/VbNumbers.h"

namespace registration {

namespace pertectchecks {

CheckOutcome Check01(const PertectTexts& t) {
  const auto bad = [](const QString& s) { return !s.isEmpty() && !vb::isNumeric(s); };
  const auto fail = [](const QString& text, int index) {
    return CheckOutcome{
        CheckFailure{{text, QStringLiteral("警告"), ui::MsgIcon::Critical}, 1, true, BoxRef{BoxRef::P1, index}}, {}};
  };
  if (bad(t.p1[3])) return fail(QStringLiteral("'矿区面积'栏必须填写数字!"), 3);
  if (bad(t.p1[4])) return fail(QStringLiteral("[所在行政区]'栏必须填写数字!"), 4);
  return {};
}

}  // namespace pertectchecks

}  // namespace registration
