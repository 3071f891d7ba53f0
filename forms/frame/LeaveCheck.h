#pragma once
// Checks that run when the focus leaves a box and can keep it there (the old Validate event): a check
// that answers false has said why, and the focus goes back into the box. A focus change caused by a
// message box, a pop-up or the window losing activation runs no check; a focus taken to no widget (the
// window deactivated or going away) runs it afterwards, only while the box is still there.

#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

namespace forms {

class LeaveCheck : public QObject {
  Q_OBJECT
 public:
  using Check = std::function<bool(QWidget* box)>;

  explicit LeaveCheck(QObject* parent = nullptr);

  /// Runs check whenever the focus leaves box; false keeps the focus in box. One check per box.
  void watch(QWidget* box, Check check);
  /// No checks while false (a screen filling its boxes, a read-only viewer).
  void setActive(bool active) { mActive = active; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  /// Runs the box's check; a refusal puts the focus back into the box.
  void runCheck(const QPointer<QWidget>& box);

  std::vector<std::pair<QPointer<QWidget>, Check>> mChecks;
  bool mActive = true;
  bool mRunning = false;
};

}  // namespace forms
