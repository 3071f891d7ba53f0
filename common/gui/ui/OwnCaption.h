#pragma once
// The caption and border of a window that the window manager must not decorate: a dialog that has a
// caption but no window buttons (no control box, no close box), such as the login and the message
// boxes, and a window of fixed size that has a close box but no minimise or maximise button. Some
// window managers put all their buttons on every title bar they draw, whatever the window asks for;
// such a window therefore asks for no frame at all and draws its caption, its close box and its
// fixed border itself.

class QDialog;
class QWidget;

namespace ui {

/// Frames the dialog: no frame of the window manager, a raised border round it and a caption strip
/// along its top that shows the window title. The dialog's layout, set before the call, moves inwards
/// by the border and down by the strip. With movable, dragging the strip moves the dialog; otherwise
/// a press on it reaches the dialog as a press on the dialog itself.
void drawOwnCaption(QDialog* dialog, bool movable);

/// Frames a window of fixed size that has a caption, neither a minimise nor a maximise button, and a
/// close box when closeBox: the caption strip of drawOwnCaption (movable), the close box at its right
/// end closing the window as the window manager's would (a close event the window may refuse). The
/// window's layout, or without one each of its child widgets, moves inwards by the border and down by
/// the strip, and the window grows by as much about its centre: call it once the window's widgets,
/// size and place are set. The object name of the close box is "OwnCaptionClose".
void drawFixedBorder(QWidget* window, bool closeBox = true);

}  // namespace ui
