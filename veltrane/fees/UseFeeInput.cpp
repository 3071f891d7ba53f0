/*
 * Checks the texts of the use-fee window in two ways. One walks a snapshot of the boxes in index
 * order and stops at the first fault, giving its index and message; the other judges a single box
 * as it is left. Neither keeps any state between calls.
 */
#include "veltrane/fees/UseFeeInput.h"

#include "common/core/runtime/Decimal.h"
#include "common/core/runtime/VbDates.h"
#include "common/core/runtime/VbNumbers.h"

namespace fees {

namespace {

const QString kMustEnter = QStringLiteral("内容必须输入！");
const QString kBadCharacter = QStringLiteral("非法字符输入！");

// The sum is compared in decimals, so paid 10.1, reduction 1.5 and exemption 0.4 match a due of 12
// with no binary rounding error.
bool sumHolds(const UseFeeBoxes& b) {
  return money::Decimal::val(b[4]) + money::Decimal::val(b[8]) + money::Decimal::val(b[9]) == money::Decimal::val(b[7]);
}

}  // namespace

QString useFeeTooltip(int index) {
  switch (index) {
    case 0:
      return QStringLiteral("采矿许可证号");
    case 1:
      return QStringLiteral("缴费年度");
    case 2:
      return QStringLiteral("采矿权人");
    case 3:
      return QStringLiteral("矿山面积");
    case 4:
      return QStringLiteral("实纳金额");
    // The due box ends here, so its message in checkUseFeeBoxes has no box name in front.
    default:
      return {};
  }
}

UseFeeFault checkUseFeeBoxes(const UseFeeBoxes& b) {
  for (int i = 0; i < 12; ++i) {
    const QString& text = b[size_t(i)];
    switch (i) {
      case 0:
      case 2:
        if (text.trimmed().isEmpty()) return {i, useFeeTooltip(i) + kMustEnter};
        break;
      case 1:
      case 3:
      case 4:
      case 7:
        if (!vb::isNumeric(text)) return {i, useFeeTooltip(i) + kMustEnter};
        if (!sumHolds(b)) return {i, QStringLiteral("实缴金额与应缴金额不符！")};
        break;
      case 5:
      case 8:
      case 9:
        if (!text.trimmed().isEmpty() && !vb::isNumeric(text)) return {i, kBadCharacter};
        break;
      case 6:
        if (!vb::isDate(text)) return {i, QStringLiteral("[缴纳日期]格式非法！")};
        break;
      default:
        break;
    }
  }
  return {};
}

QString leaveBoxFault(int index, const QString& text) {
  // Blank passes even for boxes that checkUseFeeBoxes wants filled, so moving through an unfilled
  // window raises no message.
  if (text.trimmed().isEmpty()) return {};
  if (index == 6) return vb::isDate(text) ? QString() : QStringLiteral("非法日期格式输入！");
  static const int numberBoxes[] = {1, 3, 4, 5, 7, 8, 9, 10};
  for (int n : numberBoxes)
    if (n == index) return vb::isNumeric(text) ? QString() : kBadCharacter;
  return {};
}

}  // namespace fees
