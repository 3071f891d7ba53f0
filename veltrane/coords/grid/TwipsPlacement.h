#pragma once
// Places a control of the grid control's frames at a position and size given in twips, as the
// control was laid out.

#include "common/ui/Twips.h"

#include <QWidget>

inline void placeInTwips(QWidget* widget, int left, int top, int width, int height) {
  widget->setGeometry(ui::twipsToPixels(left), ui::twipsToPixels(top), ui::twipsToPixels(width),
                      ui::twipsToPixels(height));
}
