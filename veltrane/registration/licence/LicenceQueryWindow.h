#pragma once
// The licence query as the main window opens it (menu 许可证号查询, F9): one modeless window in the
// bottom right corner of the main window's client area, which hands a registered licence to the
// new-registration screen.

#include <QString>

class QWidget;
class RegShell;
class XKZ_Query;

/// Shows the licence query, or brings the open one to the front.
XKZ_Query* showLicenceQuery(RegShell& shell, QWidget* mainWindow);

/// Opens Register on the rows of a licence number, editable (selection mode). An open Register is
/// closed first while the menu entry 采矿权新立申请 is enabled (it may ask about unsaved work and stay
/// open); an open viewer of a case screen is only brought to the front, and the hand-over waits
/// until it closes.
void openRegisterOnLicence(RegShell& shell, const QString& licence);
