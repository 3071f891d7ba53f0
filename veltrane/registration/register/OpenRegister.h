#pragma once
// Opening the new-registration screen as a child window of the main window.

#include "veltrane/registration/casescreen/RightViewer.h"

#include <QString>

class QMdiArea;
class QWidget;
namespace forms {
class RegShell;
}  // namespace forms

namespace registration {

class Register;

/// Shows Register in the shell's MDI area and returns it. An open window is brought to the front
/// unchanged. Otherwise a new window loads in the mode the hand-over state asks for: pending
/// (regBrowse false, no querySelection: the main menu's 采矿权新立申请 sets regBrowse false first),
/// selection (a querySelection from the licence query) or browse (regBrowse and a querySelection set
/// by a case screen). The main window's status bar is hidden while registration windows are open.
Register* showRegister(forms::RegShell& shell);

/// The open Register window of an MDI area; nullptr when there is none.
Register* findRegister(const QMdiArea* area);

}  // namespace registration
