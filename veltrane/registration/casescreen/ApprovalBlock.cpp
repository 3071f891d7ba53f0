/*
 * Connects appchecks' rules to the boxes of an approval page. The constructor registers the leave
 * checks and installs the key filter on the issue-date boxes; after that, control comes in through
 * a box being left, a key press, or SPdata_Change. The validity boxes write to each other, and the
 * two skip flags mark such a write so that its own change notice is swallowed instead of starting
 * another round.
 */
#include "veltrane/registration/casescreen/ApprovalBlock.h"

#include "common/core/helpers/TextHelpers.h"
#include "common/core/runtime/VbDates.h"
#include "common/core/ui/MessageService.h"
#include "forms/frame/BoxAccess.h"
#include "forms/frame/LeaveCheck.h"
#include "forms/frame/RegScreen.h"
#include "veltrane/registration/caselogic/ApplicationChecks.h"
#include "veltrane/registration/caselogic/ApplicationFields.h"

#include <QKeyEvent>

namespace registration {

// The box array is kept by reference, so it must outlive this object, and a later change to its
// entries is seen here.
ApprovalBlock::ApprovalBlock(forms::RegScreen& screen, const std::array<QWidget*, 23>& SPdata, bool lockedValidity)
    : mScreen(screen), mSP(SPdata), mLockedValidity(lockedValidity) {
  forms::LeaveCheck* checks = mScreen.leaveChecks();
  checks->watch(mSP[approvalbox::kAcceptanceDate], [this](QWidget* box) {
    const std::optional<ui::Message> fault = appchecks::validateAcceptDate(forms::boxText(box));
    if (fault) ui::show(&mScreen, *fault);
    return !fault;
  });
  for (int i : {approvalbox::kIssueYear, approvalbox::kIssueMonth, approvalbox::kIssueDay}) {
    checks->watch(mSP[size_t(i)], [this](QWidget*) { return leaveIssueDate(); });
    mSP[size_t(i)]->installEventFilter(this);
  }
  // With locked validity the period box gets no leave check, while the date checks above still
  // apply.
  if (mLockedValidity) return;
  checks->watch(mSP[approvalbox::kValidPeriod], [this](QWidget* box) {
    const QList<ui::Message> faults = appchecks::validatePeriod(forms::boxText(box));
    for (const ui::Message& fault : faults) ui::show(&mScreen, fault);
    return faults.isEmpty();
  });
}

QString ApprovalBlock::sp(int index) const {
  return forms::boxText(mSP[size_t(index)]);
}

// Example: a new period makes endForPeriod give an end, mSkipEndDate is set and the end box
// written. The change of the end box then finds the flag, clears it and returns false, so the
// period is not computed back from the end.
bool ApprovalBlock::SPdata_Change(int index) {
  if (mLockedValidity) return true;
  switch (index) {
    case approvalbox::kValidFrom:
      // The end is kept and the period recomputed from it. The inner result is ignored, because
      // the change of the start is an edit in any case.
      if (!strings::TrimBlanks(sp(approvalbox::kValidTo)).isEmpty())
        SPdata_Change(approvalbox::kValidTo);  // the period follows the new start
      return true;
    case approvalbox::kValidTo:
      if (mSkipEndDate) {
        mSkipEndDate = false;
        return false;
      }
      // Without a start there is nothing to measure from: the period stays as it is and the change
      // still counts as an edit.
      if (!sp(approvalbox::kValidFrom).isEmpty()) {
        if (!vb::isDate(sp(approvalbox::kValidTo))) return false;  // still being typed
        if (const std::optional<QString> period = appchecks::periodForEnd(
                sp(approvalbox::kValidFrom), sp(approvalbox::kValidTo), sp(approvalbox::kValidPeriod))) {
          // Set before the write, so that a change reported during the write already finds it, and
          // only when a value is written: a flag left standing would swallow the clerk's next
          // edit.
          mSkipPeriod = true;
          forms::setBoxText(mSP[approvalbox::kValidPeriod], *period);
        }
      }
      return true;
    case approvalbox::kValidPeriod:
      if (mSkipPeriod) {
        mSkipPeriod = false;
        return false;
      }
      if (!sp(approvalbox::kValidFrom).isEmpty()) {
        if (const std::optional<QString> end = appchecks::endForPeriod(
                sp(approvalbox::kValidFrom), sp(approvalbox::kValidPeriod), sp(approvalbox::kValidTo))) {
          mSkipEndDate = true;
          forms::setBoxText(mSP[approvalbox::kValidTo], *end);
        }
      }
      return true;
    default:
      return true;
  }
}

bool ApprovalBlock::leaveIssueDate() {
  // With locked validity only the three date parts are checked; otherwise the validity boxes are
  // passed too, and the effect may bring a new start and end.
  const appchecks::IssueDateEffect effect =
      mLockedValidity ? appchecks::issueDatePartsFault(sp(approvalbox::kIssueYear), sp(approvalbox::kIssueMonth),
                                                       sp(approvalbox::kIssueDay))
                      : appchecks::validateIssueDate(sp(approvalbox::kIssueYear), sp(approvalbox::kIssueMonth),
                                                     sp(approvalbox::kIssueDay), sp(approvalbox::kValidFrom),
                                                     sp(approvalbox::kValidTo), sp(approvalbox::kValidPeriod));
  for (const ui::Message& message : effect.messages) ui::show(&mScreen, message);
  // The start goes in before the end, because SPdata_Change measures the period of a new end from
  // the start box.
  if (effect.validityStart) forms::setBoxText(mSP[approvalbox::kValidFrom], *effect.validityStart);
  if (effect.validityEnd) forms::setBoxText(mSP[approvalbox::kValidTo], *effect.validityEnd);
  if (effect.focus) mSP[size_t(effect.focus->index)]->setFocus();
  return !effect.stays;
}

bool ApprovalBlock::eventFilter(QObject* watched, QEvent* event) {
  // A key in an issue-date box before the acceptance date and the validity are given.
  if (event->type() != QEvent::KeyPress || mScreen.isBrowse()) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  // A modifier pressed alone enters nothing, so it raises no message; other keys, Tab included, go
  // on to the guard.
  if (key->key() == Qt::Key_Shift || key->key() == Qt::Key_Control || key->key() == Qt::Key_Alt) return false;
  const std::optional<appchecks::KeyGuard> guard =
      appchecks::issueDateKeyGuard(sp(approvalbox::kAcceptanceDate), sp(approvalbox::kValidPeriod), !mLockedValidity);
  if (!guard) return false;
  ui::show(&mScreen, guard->message);
  // Text already in the issue-date box is cleared as well, and the focus moves to the box the
  // guard names.
  forms::setBoxText(qobject_cast<QWidget*>(watched), QString());
  mSP[size_t(guard->focus.index)]->setFocus();
  // Returning true stops the event here, so the refused key does not reach the box.
  return true;
}

}  // namespace registration
