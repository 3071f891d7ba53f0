#pragma once
// Geometry given in twips (1440 to the inch) turned into pixels at a device's logical resolution.

class QPaintDevice;
class QRect;
class QRectF;
class QWidget;

namespace ui {

/// Pixels for a length in twips on the device (the primary screen when null).
int twipsToPixels(double twips, const QPaintDevice* device = nullptr);
/// Twips for a length in pixels on the device (the primary screen when null).
double pixelsToTwips(int pixels, const QPaintDevice* device = nullptr);

/// A rectangle in twips as pixels on the device (the primary screen when null).
QRect twipsRectToPixels(const QRectF& twips, const QPaintDevice* device = nullptr);

/// Places a widget at a position and size given in twips (screen resolution), as forms were laid out.
void placeInTwips(QWidget* widget, const QRectF& twips);
void placeInTwips(QWidget* widget, double left, double top, double width, double height);

}  // namespace ui
