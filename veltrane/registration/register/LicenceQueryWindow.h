#pragma once
// The licence query as the main window opens it (menu 许可证号查询, F9): one modeless window in the
// bottom right corner of the visible part of the main window's client area, above the status bar of
// any case screen there, which hands a registered licence to the new-registration screen.

#include <QList>
#include <QRect>
#include <QString>

class QMdiArea;
class QWidget;
namespace forms {
class RegShell;
}  // namespace forms

namespace registration {

class XKZ_Query;

/// The area whose bottom right corner a window of frameSize takes so that it covers none of the bars
/// (global rectangles): the area, its bottom raised above each bar the window would otherwise cover.
QRect cornerClearOfBars(QRect area, const QList<QRect>& bars, const QSize& frameSize);

/// The corner area of the licence query: the MDI area's part on the screen, clear of the status bars
/// of the case screens in it.
QRect licenceQueryCorner(const QMdiArea* area, const QSize& frameSize);

/// Shows the licence query, or brings the open one to the front.
XKZ_Query* showLicenceQuery(forms::RegShell& shell, QWidget* mainWindow);

/// Opens Register on the rows of a licence number, editable (selection mode). An open Register is
/// closed first while the menu entry 采矿权新立申请 is enabled (it may ask about unsaved work and stay
/// open); an open viewer of a case screen is only brought to the front, and the hand-over waits
/// until it closes.
void openRegisterOnLicence(forms::RegShell& shell, const QString& licence);

}  // namespace registration
