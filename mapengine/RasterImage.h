#pragma once
// Reads a raster image file of an image layer for drawing: what Qt reads itself (BMP, PNG, JPEG ...)
// and, through GDAL, the formats it does not (TIFF, PCX, TGA ...).

#include <QImage>
#include <QString>

namespace mapengine {

/// The image of a raster file (grey, palette, RGB, with or without alpha); a null image when the
/// file does not open or is too large to hold.
QImage readRasterImage(const QString& path);

}  // namespace mapengine
