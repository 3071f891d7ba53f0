#pragma once
// Geometry given in twips (1440 to the inch) turned into pixels at a device's logical resolution.

class QPaintDevice;

namespace ui {

/// Pixels for a length in twips on the device (the primary screen when null).
int twipsToPixels(double twips, const QPaintDevice* device = nullptr);
/// Twips for a length in pixels on the device (the primary screen when null).
double pixelsToTwips(int pixels, const QPaintDevice* device = nullptr);

}  // namespace ui
