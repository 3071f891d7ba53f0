#pragma once
// Opening the new-registration screen as a child window of the main window.

#include <QString>

class QMdiArea;
class QWidget;
class Register;
class RegShell;

/// Shows Register in the shell's MDI area and returns it. An open window is brought to the front
/// unchanged. Otherwise a new window loads in the mode the hand-over state asks for: pending
/// (regBrowse false, no querySelection: the main menu's 采矿权新立申请 sets regBrowse false first),
/// selection (a querySelection from the licence query) or browse (regBrowse and a querySelection set
/// by a case screen). The main window's status bar is hidden while registration windows are open.
Register* showRegister(RegShell& shell);

/// The open Register window of an MDI area; nullptr when there is none.
Register* findRegister(const QMdiArea* area);

/// 调库's viewer: a registered right opened read-only in the new-registration screen (regBrowse, the
/// menu entry 采矿权新立申请 disabled, the licence handed over as the selection). An open Register is
/// closed first; when it keeps its window (its edits were not given up) nothing more happens. The
/// viewer stands in front of opener (the screen whose 调库 asked), which comes back to the front when
/// the viewer closes.
void openRegisterViewer(RegShell& shell, const QString& licence, QWidget* opener);

/// Closes the viewer that 调库 opened (while the menu entry 采矿权新立申请 is disabled).
void closeRightViewer(RegShell& shell);

/// 调库 with an empty licence box: the licence picker ID_SELECT, modal. The number chosen, "" when
/// the picker was cancelled.
QString pickLicence(RegShell& shell, QWidget* parent);
