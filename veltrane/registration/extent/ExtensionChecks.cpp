/*
 * Tests the texts of an extension application and answers with the first failure met. First-page
 * boxes come before the approval page, whose rules are left to the shared appchecks functions.
 */
#include "veltrane/registration/extent/ExtensionChecks.h"

#include "common/core/helpers/Period.h"
#include "common/core/helpers/TextHelpers.h"
#include "veltrane/registration/caselogic/RightCaseMessages.h"
#include "veltrane/registration/extent/ExtentFields.h"

namespace registration {

namespace extensionchecks {

namespace {

CheckOutcome failOnFirstPage(const QString& text, int box) {
  return {
      CheckFailure{{text, QStringLiteral("警告"), ui::MsgIcon::Critical}, kExtentFirst, false, BoxRef{BoxRef::P1, box}},
      {}};
}

QString nameOf(int box) {
  return QStringLiteral("[") + extentFields().toolTip(kYxArray, box) + u']';
}

}  // namespace

CheckOutcome Check01(const ExtentTexts& t, bool rightFound, const QDateTime& now) {
  // This failure names no tab or box, since it concerns the right itself.
  if (!rightFound) return {CheckFailure{rightcase::rightMissingMessage(), 0, false, {}}, {}};
  // The start is tested before the end, so when both are wrong only the start is reported.
  for (const int i : {extentbox::kValidFrom, extentbox::kValidTo})
    if (!period::IsValidDate(t.yx[size_t(i)]))
      return failOnFirstPage(nameOf(i) + QStringLiteral("格式不正确或数值超界!"), i);
  return appchecks::approvalDateChecks(t.sp, kExtentApproval, now, QStringLiteral("格式不正确或数值超界!"));
}

CheckOutcome Check02(const ExtentTexts& t) {
  // The text is trimmed first, so a box holding only blanks counts as empty.
  for (const int i : {extentbox::kApplicant, extentbox::kMineName, extentbox::kFormerLicence})
    if (strings::TrimBlanks(t.yx[size_t(i)]).isEmpty())
      return failOnFirstPage(nameOf(i) + QStringLiteral("栏必须填写!"), i);
  return appchecks::approvalRequired(t.sp, kExtentApproval);
}

CheckOutcome qianfa_OK(const ExtentTexts& t) {
  return appchecks::qianfa_OK(t.sp);
}

}  // namespace extensionchecks

}  // namespace registration
