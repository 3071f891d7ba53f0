/*
 * Loads a raster file as a QImage, first with Qt and, when that gives a null image, through GDAL.
 * On the GDAL route up to four bands are read whole as bytes, then joined pixel by pixel into
 * ARGB; a palette takes precedence over RGB, and RGB over grey. A failed open or band read returns
 * a null image.
 */
#include "mapengine/RasterImage.h"

#include "mapengine/GdalHandles.h"

#include <algorithm>
#include <vector>

namespace mapengine {

namespace {

constexpr qint64 kLargestImage = 64LL * 1024 * 1024;  // pixels

std::vector<GByte> readBand(GDALRasterBand& band, int width, int height) {
  std::vector<GByte> values(size_t(width) * size_t(height));
  // An empty vector is the failure signal the caller tests for.
  if (band.RasterIO(GF_Read, 0, 0, width, height, values.data(), width, height, GDT_Byte, 0, 0) != CE_None)
    values.clear();
  return values;
}

}  // namespace

QImage readRasterImage(const QString& path) {
  QImage image(path);
  if (!image.isNull()) return image;
  registerGdalDrivers();
  GdalErrorScope quiet;
  GdalDatasetPtr raster(GDALDataset::Open(path.toUtf8().constData(), GDAL_OF_RASTER | GDAL_OF_READONLY));
  if (!raster || raster->GetRasterCount() < 1) return {};
  const int width = raster->GetRasterXSize(), height = raster->GetRasterYSize();
  // Widened before multiplying, as int could overflow; 8192 x 8192 is exactly the limit and still
  // passes.
  if (qint64(width) * height > kLargestImage) return {};
  const int bands = raster->GetRasterCount();
  const GDALColorTable* palette = raster->GetRasterBand(1)->GetColorTable();
  const bool colours = bands >= 3;
  std::vector<std::vector<GByte>> values;
  for (int b = 1; b <= std::min(bands, 4); ++b) {
    values.push_back(readBand(*raster->GetRasterBand(b), width, height));
    if (values.back().empty()) return {};
  }
  const std::vector<GByte>* alpha = nullptr;
  // The last band serves as alpha only when GDAL labels it so; with two or four bands,
  // values.back() is that last band.
  if ((bands == 2 || bands == 4) && raster->GetRasterBand(bands)->GetColorInterpretation() == GCI_AlphaBand)
    alpha = &values.back();
  image = QImage(width, height, QImage::Format_ARGB32);
  for (int r = 0; r < height; ++r) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(r));
    for (int c = 0; c < width; ++c) {
      const size_t i = size_t(r) * size_t(width) + size_t(c);
      const int a = alpha ? (*alpha)[i] : 255;
      if (palette) {
        const GDALColorEntry* entry = palette->GetColorEntry(values[0][i]);
        // The more transparent of palette entry and alpha band wins: 255 and 100 give 100.
        line[c] = entry ? qRgba(entry->c1, entry->c2, entry->c3, std::min<int>(a, entry->c4)) : qRgba(0, 0, 0, 0);
      } else if (colours) {
        line[c] = qRgba(values[0][i], values[1][i], values[2][i], a);
      } else {
        line[c] = qRgba(values[0][i], values[0][i], values[0][i], a);
      }
    }
  }
  return image;
}

}  // namespace mapengine
