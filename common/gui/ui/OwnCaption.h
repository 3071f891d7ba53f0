#pragma once
// The caption and border of a dialog that has a caption but no window buttons (no control box, no
// close box), such as the login and the message boxes. Some window managers put their buttons on every title bar they
// draw, whatever the window asks for; such a dialog therefore asks for no frame at all and draws its caption and its
// fixed border itself.

class QDialog;

namespace ui {

/// Frames the dialog: no frame of the window manager, a raised border round it and a caption strip
/// along its top that shows the window title. The dialog's layout, set before the call, moves inwards
/// by the border and down by the strip. With movable, dragging the strip moves the dialog; otherwise
/// a press on it reaches the dialog as a press on the dialog itself.
void drawOwnCaption(QDialog* dialog, bool movable);

}  // namespace ui
