/*
 * Runs the approval boxes of a case screen: it checks them as they are left, holds back early
 * typing in the issue date, and keeps validity start (17), end (18) and period (22) in step. The
 * rules come from appchecks; this class reads the boxes, shows the messages and writes the results
 * back. With locked validity the three validity boxes are neither checked nor recalculated.
 */
#include "veltrane/registration/casekit/ApprovalBlock.h"

#include "common/core/helpers/TextHelpers.h"
#include "common/core/runtime/VbDates.h"
#include "common/core/ui/MessageService.h"
#include "forms/frame/BoxAccess.h"
#include "forms/frame/LeaveCheck.h"
#include "forms/frame/RegScreen.h"
#include "veltrane/registration/casekit/ApplicationChecks.h"

#include <QKeyEvent>

namespace registration {

ApprovalBlock::ApprovalBlock(forms::RegScreen& screen, const std::array<QWidget*, 23>& SPdata, bool lockedValidity)
    : mScreen(screen), mSP(SPdata), mLockedValidity(lockedValidity) {
  forms::LeaveCheck* checks = mScreen.leaveChecks();
  checks->watch(mSP[6], [this](QWidget* box) {
    const std::optional<ui::Message> fault = appchecks::validateAcceptDate(forms::boxText(box));
    if (fault) ui::show(&mScreen, *fault);
    return !fault;
  });
  for (int i : {8, 9, 10}) {
    checks->watch(mSP[size_t(i)], [this](QWidget*) { return leaveIssueDate(); });
    mSP[size_t(i)]->installEventFilter(this);
  }
  if (mLockedValidity) return;
  checks->watch(mSP[22], [this](QWidget* box) {
    // Shows every fault, as one text can have two: "5.12x" is not numeric and also has more than
    // 11 after the point.
    const QList<ui::Message> faults = appchecks::validatePeriod(forms::boxText(box));
    for (const ui::Message& fault : faults) ui::show(&mScreen, fault);
    return faults.isEmpty();
  });
}

QString ApprovalBlock::sp(int index) const {
  return forms::boxText(mSP[size_t(index)]);
}

// Returns false when the change is the block's own write or the end is not yet a date, and true
// otherwise.
bool ApprovalBlock::SPdata_Change(int index) {
  if (mLockedValidity) return true;
  switch (index) {
    case 17:
      if (!strings::TrimBlanks(sp(18)).isEmpty()) SPdata_Change(18);  // the period follows the new start
      return true;
    case 18:
      if (mSkipEndDate) {
        mSkipEndDate = false;
        return false;
      }
      if (!sp(17).isEmpty()) {
        if (!vb::isDate(sp(18))) return false;  // still being typed
        if (const std::optional<QString> period = appchecks::periodForEnd(sp(17), sp(18), sp(22))) {
          // The flag goes up before the write, so that a change call set off by the write stops
          // there instead of computing the end back from the period.
          mSkipPeriod = true;
          forms::setBoxText(mSP[22], *period);
        }
      }
      return true;
    case 22:
      if (mSkipPeriod) {
        mSkipPeriod = false;
        return false;
      }
      if (!sp(17).isEmpty()) {
        if (const std::optional<QString> end = appchecks::endForPeriod(sp(17), sp(22), sp(18))) {
          // endForPeriod gives nothing when the box already holds the result. Otherwise a write
          // without a change could leave the flag standing, and it would swallow the clerk's next
          // edit.
          mSkipEndDate = true;
          forms::setBoxText(mSP[18], *end);
        }
      }
      return true;
    default:
      return true;
  }
}

bool ApprovalBlock::leaveIssueDate() {
  const appchecks::IssueDateEffect effect =
      mLockedValidity ? appchecks::issueDatePartsFault(sp(8), sp(9), sp(10))
                      : appchecks::validateIssueDate(sp(8), sp(9), sp(10), sp(17), sp(18), sp(22));
  for (const ui::Message& message : effect.messages) ui::show(&mScreen, message);
  // Both values were worked out before the first write, so a recalculation caused by the new start
  // cannot alter the end written next.
  if (effect.validityStart) forms::setBoxText(mSP[17], *effect.validityStart);
  if (effect.validityEnd) forms::setBoxText(mSP[18], *effect.validityEnd);
  if (effect.focus) mSP[size_t(effect.focus->index)]->setFocus();
  return !effect.stays;
}

bool ApprovalBlock::eventFilter(QObject* watched, QEvent* event) {
  // A key in an issue-date box before the acceptance date and the validity are given.
  if (event->type() != QEvent::KeyPress || mScreen.isBrowse()) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  // A modifier pressed alone enters no text, so it raises no message.
  if (key->key() == Qt::Key_Shift || key->key() == Qt::Key_Control || key->key() == Qt::Key_Alt) return false;
  const std::optional<appchecks::KeyGuard> guard = appchecks::issueDateKeyGuard(sp(6), sp(22), !mLockedValidity);
  if (!guard) return false;
  ui::show(&mScreen, guard->message);
  // Returning true below swallows the key; the box is emptied too, and focus moves to the box that
  // must be filled first.
  forms::setBoxText(qobject_cast<QWidget*>(watched), QString());
  mSP[size_t(guard->focus.index)]->setFocus();
  return true;
}

}  // namespace registration
