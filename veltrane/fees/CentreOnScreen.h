#pragma once
// The fee windows open centred on the screen.

class QWidget;

namespace fees {

/// Moves a top-level window to the middle of its screen's available area.
void centreOnScreen(QWidget* window);

}  // namespace fees
