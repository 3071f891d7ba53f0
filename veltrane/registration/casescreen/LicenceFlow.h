#pragma once
// 配许可证号 of every case screen that numbers a licence (new registration, change, extension): the
// licence-number dialog on the case's number, the application saved with what the boxes hold, the
// number chosen stored with it by the licence writer under its lock (a proposal that another clerk took
// meanwhile moves on to the next free serial, and the clerk is told), the number shown in its box only
// once it is stored, and the application list rebuilt.

#include <QString>
#include <functional>

class QWidget;

namespace forms {
class RegScreen;
}

namespace registration {

namespace licenceflow {

struct LicenceFlowSteps {
  QString table;        // the case table whose row receives the number
  QWidget* licenceBox;  // the approval page's 许可证号 box
  /// Saves the application as the boxes hold it (serial below 1: a new row, set to its 申请序号);
  /// false when it was not saved (the reason shown).
  std::function<bool(qint32& serial)> save;
};

/// Runs the flow on the screen's current case; the caller has run its sign-off check (qianfa_OK).
/// Cancelled, or a save that fails, stores nothing and leaves the box as it was.
void allocate(forms::RegScreen& screen, const LicenceFlowSteps& steps);

}  // namespace licenceflow

}  // namespace registration
