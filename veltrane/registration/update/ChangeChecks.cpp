/*
 * Checks the texts of a change application without touching the window. Check01 covers the form of
 * the values, Check02 the fields that must be filled, and qianfa_OK hands the approval texts to
 * the shared check. Each walks the pages in tab order and returns at the first failure, leaving
 * the approval page to appchecks at the end.
 */
#include "veltrane/registration/update/ChangeChecks.h"

#include "common/core/helpers/Period.h"
#include "common/core/helpers/TextHelpers.h"
#include "common/core/runtime/VbNumbers.h"
#include "forms/frame/FieldTable.h"
#include "veltrane/registration/caselogic/RightCaseMessages.h"
#include "veltrane/registration/update/UpdateFields.h"

#include <algorithm>

namespace registration {

namespace changechecks {

namespace {

// Builds a critical failure for one tab; the area flag follows from the tab, so callers cannot set
// the two differently.
CheckOutcome failAt(const QString& text, int tab, std::optional<BoxRef> focus) {
  const bool areaPage = tab == kUpdateArea;
  return {CheckFailure{{text, QStringLiteral("警告"), ui::MsgIcon::Critical}, tab, areaPage, focus}, {}};
}

}  // namespace

CheckOutcome Check01(const ChangeTexts& t, bool rightFound, const QDateTime& now) {
  // A missing right is reported first, with tab 0 and no box to focus.
  if (!rightFound) return {CheckFailure{rightcase::rightMissingMessage(), 0, false, {}}, {}};
  // Only the first five characters must be numeric, so "12345abc" passes. An empty code passes too
  // and is left to Check02.
  if (!t.kcdm.isEmpty() && !vb::isNumeric(t.kcdm.left(5)))
    return failAt(QStringLiteral("[开采主矿种]栏必须填写矿种代码!"), kUpdateFirst, std::nullopt);
  const auto numberMessage = [](int i) {
    return QStringLiteral("[") + updateFields().toolTip(kBgArray, i) + QStringLiteral("]栏必须填写数字!");
  };
  for (const int i : {updatebox::kValidFrom, updatebox::kValidTo})
    if (!period::IsValidDate(t.bg[size_t(i)])) return failAt(numberMessage(i), kUpdateFirst, BoxRef{BoxRef::P1, i});
  // Unlike the two dates above, these boxes may be empty here; Check02 asks for them.
  for (const int i : {updatebox::kUpperDepth, updatebox::kLowerDepth, updatebox::kUseFee})
    if (const QString& text = t.bg[size_t(i)]; !text.isEmpty() && !vb::isNumeric(text))
      return failAt(numberMessage(i), kUpdateArea, BoxRef{BoxRef::P1, i});
  // A lower depth of 300 against an upper depth of 250 fails; equal depths pass.
  if (vb::val(t.bg[updatebox::kLowerDepth]) > vb::val(t.bg[updatebox::kUpperDepth]))
    return failAt(QStringLiteral("矿区起始深度应大于终止深度！"), kUpdateArea,
                  BoxRef{BoxRef::P1, updatebox::kUpperDepth});
  return appchecks::approvalDateChecks(t.sp, kUpdateApproval, now);
}

CheckOutcome Check02(const ChangeTexts& t) {
  const auto required = [](int i) {
    return QStringLiteral("[") + updateFields().toolTip(kBgArray, i) + QStringLiteral("]栏必须填写!");
  };
  if (t.kcdm.isEmpty())
    return failAt(QStringLiteral("[开采主矿种]栏必须填写矿种代码!"), kUpdateFirst, BoxRef{BoxRef::Mineral, 0});
  // These texts are trimmed first, so a box holding just blanks counts as empty.
  for (const int i : {updatebox::kApplicant, updatebox::kMineName, updatebox::kFormerLicence})
    if (strings::TrimBlanks(t.bg[size_t(i)]).isEmpty()) return failAt(required(i), kUpdateFirst, BoxRef{BoxRef::P1, i});
  for (const int i : {updatebox::kUpperDepth, updatebox::kLowerDepth, updatebox::kUseFee, updatebox::kArea})
    if (t.bg[size_t(i)].isEmpty()) return failAt(required(i), kUpdateArea, BoxRef{BoxRef::P1, i});
  return appchecks::approvalRequired(t.sp, kUpdateApproval);
}

CheckOutcome qianfa_OK(const ChangeTexts& t) {
  return appchecks::qianfa_OK(t.sp);
}

}  // namespace changechecks

}  // namespace registration
