#pragma once
// The read-only view of a registered right (调库) that the case screens open and close. The
// new-registration screen shows it; its folder defines these (register/OpenRegister.cpp), so that the
// kit names no screen.

#include <QString>

class QWidget;
namespace forms {
class RegShell;
}  // namespace forms

namespace registration {

/// 调库's viewer: a registered right opened read-only in the new-registration screen (regBrowse, the
/// menu entry 采矿权新立申请 disabled, the licence handed over as the selection). An open Register is
/// closed first; when it keeps its window (its edits were not given up) nothing more happens. The
/// viewer stands in front of opener (the screen whose 调库 asked), which comes back to the front when
/// the viewer closes. Returns the new-registration window that stands open afterwards (the viewer, or
/// the screen that kept its edits).
QWidget* openRegisterViewer(forms::RegShell& shell, const QString& licence, QWidget* opener);

/// Closes the viewer that 调库 opened (while the menu entry 采矿权新立申请 is disabled).
void closeRightViewer(forms::RegShell& shell);

}  // namespace registration
