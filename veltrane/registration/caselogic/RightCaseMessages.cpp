/*
 * Builds the fixed texts about a former licence; the functions return a message and leave showing
 * it to the caller.
 */
#include "veltrane/registration/caselogic/RightCaseMessages.h"

namespace registration {

namespace rightcase {

ui::Message rightMissingMessage() {
  return {QStringLiteral("[原许可证号]在登记库内不存在!"), QStringLiteral("提示"), ui::MsgIcon::Warning};
}

ui::Message feeReminder(const QString& licence) {
  return {QStringLiteral("请检查许可证【") + licence + QStringLiteral("】的使用费缴纳情况。"), QStringLiteral("提示"),
          ui::MsgIcon::Information};
}

}  // namespace rightcase

}  // namespace registration
