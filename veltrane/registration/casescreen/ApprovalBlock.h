#pragma once
// The input rules of an approval page (审批表), the same on every case screen: the validity start, end
// and period kept in step, the leave-box checks of the acceptance date, the issue-date trio (which
// fills the validity) and the period, and the sign-off guard that refuses a key in an issue-date box
// before the acceptance date and the period are given. The rules are appchecks'; this puts them on a
// screen's SPdata boxes and shows their messages.

#include <QObject>
#include <array>

class QWidget;
namespace forms {
class RegScreen;
}  // namespace forms

namespace registration {

class ApprovalBlock : public QObject {
 public:
  /// Watches the boxes (they must exist); the screen's leave checks run the box rules. With
  /// lockedValidity (a cancellation's licence summary) the validity boxes are the right's own: the
  /// issue date neither fills them nor needs the period, and they do not follow each other.
  ApprovalBlock(forms::RegScreen& screen, const std::array<QWidget*, 23>& SPdata, bool lockedValidity = false);

  /// A box changed while edits are tracked: the validity start (17), end (18) and period (22) keep
  /// each other in step. False when the change does not count as an edit (a write of the ripple).
  bool SPdata_Change(int index);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QString sp(int index) const;
  bool leaveIssueDate();

  forms::RegScreen& mScreen;
  const std::array<QWidget*, 23>& mSP;
  bool mLockedValidity = false;
  bool mSkipEndDate = false;
  bool mSkipPeriod = false;
};

}  // namespace registration
