/*
 * Judges the box texts of a cancellation in two steps: Check01 wants a registered licence and
 * well-formed dates, Check02 wants the required boxes filled. Neither shows anything; a failure
 * carries its message, page and box back to the screen, which presents it.
 */
#include "veltrane/registration/finish/FinishChecks.h"

#include "common/core/helpers/Period.h"
#include "common/core/helpers/TextHelpers.h"
#include "veltrane/registration/caselogic/ApplicationFields.h"
#include "veltrane/registration/finish/CancelledLicence.h"
#include "veltrane/registration/finish/FinishFields.h"

namespace registration {

namespace finishchecks {

namespace {

CheckOutcome failAt(const QString& text, int tab, BoxRef focus) {
  return {CheckFailure{{text, QStringLiteral("警告"), ui::MsgIcon::Critical}, tab, false, focus}, {}};
}

// The name in a message is the field's tooltip, so changing a tooltip changes the message too.
QString zxName(int i) {
  return finishFields().toolTip(kZxArray, i);
}

}  // namespace

CheckOutcome Check01(const FinishTexts& t, bool licenceFound, const QDateTime& now) {
  // Tab 0 and an empty focus mean that no page or box is named.
  if (!licenceFound) return {CheckFailure{cancelledlicence::missingMessage(), 0, false, {}}, {}};
  for (const int i : {finishbox::kValidFrom, finishbox::kValidTo})
    if (!period::IsValidDate(t.zx[size_t(i)]))
      return failAt(QStringLiteral("[") + zxName(i) + QStringLiteral("]格式不正确或数值越界!"), kFinishFirst,
                    BoxRef{BoxRef::P1, i});
  // An issue date without its day is the first of that month, as the record writer stores it.
  return appchecks::approvalDateChecks(t.sp, kFinishApproval, now, QStringLiteral("格式不正确或数值越界!"),
                                       appchecks::IssueDateForm::MonthWhenDayEmpty);
}

CheckOutcome Check02(const FinishTexts& t) {
  // A text of blanks counts as empty, and the first hit ends the check: with applicant and mine
  // name both blank, only the applicant is reported.
  for (const int i : {finishbox::kApplicant, finishbox::kMineName, finishbox::kFormerLicence})
    if (strings::TrimBlanks(t.zx[size_t(i)]).isEmpty())
      return failAt(QStringLiteral("[") + zxName(i) + QStringLiteral("]栏必须填写!"), kFinishFirst,
                    BoxRef{BoxRef::P1, i});
  // The validity end is looked at only after the shared check has passed, so an earlier failure is
  // never replaced by this one.
  CheckOutcome outcome = appchecks::approvalRequired(t.sp, kFinishApproval);
  // Unlike a new registration, a cancellation needs the validity end too.
  if (outcome.ok() && strings::TrimBlanks(t.sp[approvalbox::kValidTo]).isEmpty())
    return failAt(QStringLiteral("[") + finishFields().toolTip(QStringLiteral("SPdata"), approvalbox::kValidTo) +
                      QStringLiteral("]栏必须填写!"),
                  kFinishApproval, BoxRef{BoxRef::SP, approvalbox::kValidTo});
  return outcome;
}

}  // namespace finishchecks

}  // namespace registration
