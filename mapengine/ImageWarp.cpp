/*
 * Fits an affine mapping to three point pairs and warps an image placed by such a mapping onto
 * longitude and latitude. warpToGeographic() first finds the degrees the image covers, derives the
 * output size from them, wraps the source in a virtual raster that carries the mapping, warps that
 * in memory and copies the outcome to a PNG. Each step needs the one before it, and a failure at
 * any of them ends in nullopt.
 */
#include "mapengine/ImageWarp.h"

#include "mapengine/GdalHandles.h"

#include <gdal_utils.h>

#include <QFile>
#include <cmath>
#include <memory>

namespace mapengine {

namespace {

constexpr int kLargestSide = 8192;  // pixels per side of a warped image

/// An argument list for GDAL's utility functions.
class Arguments {
 public:
  ~Arguments() { CSLDestroy(mList); }
  Arguments& operator<<(const QString& value) {
    // CSLAddString() copies the text, so the temporary may go, but it can move the list, so the
    // returned pointer must be stored back.
    mList = CSLAddString(mList, value.toUtf8().constData());
    return *this;
  }
  // Seventeen significant digits carry a double through text without loss, which keeps the extent
  // exact.
  Arguments& operator<<(double value) { return *this << QString::number(value, 'g', 17); }
  char** list() const { return mList; }

 private:
  char** mList = nullptr;
};

/// While it lives, GDAL keeps no side files (.aux.xml) beside what it writes.
class NoSideFiles {
 public:
  NoSideFiles() { CPLSetThreadLocalConfigOption("GDAL_PAM_ENABLED", "NO"); }
  // Clearing the thread's own value lets the process-wide setting apply again.
  ~NoSideFiles() { CPLSetThreadLocalConfigOption("GDAL_PAM_ENABLED", nullptr); }
};

GdalDatasetPtr adopt(GDALDatasetH handle) {
  return GdalDatasetPtr(GDALDataset::FromHandle(handle));
}

/// The rectangle of longitudes and latitudes that the image covers, its edges sampled; nullopt
/// when a point of an edge has no longitude and latitude.
std::optional<MapRect> footprint(int width, int height, const GeoTransform& t, const ImageProjection& projection) {
  // Straight image edges can turn into curves in degrees, so corners alone could miss the
  // extremes. With 32 steps a width of 3200 is sampled at columns 0, 100 and so on up to 3200,
  // both corners included.
  constexpr int steps = 32;
  MapRect rect;
  for (int i = 0; i <= steps; ++i) {
    const double c = width * double(i) / steps, r = height * double(i) / steps;
    for (const MapPoint& pixel :
         {MapPoint{c, 0}, MapPoint{c, double(height)}, MapPoint{0, r}, MapPoint{double(width), r}}) {
      const MapPoint plane{t[0] + pixel.x * t[1] + pixel.y * t[2], t[3] + pixel.x * t[4] + pixel.y * t[5]};
      const std::optional<MapPoint> degrees = projection.toDegrees(plane);
      if (!degrees) return std::nullopt;
      rect.include(*degrees);
    }
  }
  // A flat rectangle would later give a resolution of zero and a division by it.
  if (rect.width() <= 0 || rect.height() <= 0) return std::nullopt;
  return rect;
}

bool endsInAlpha(GDALDataset& dataset) {
  const int bands = dataset.GetRasterCount();
  return bands > 1 && dataset.GetRasterBand(bands)->GetColorInterpretation() == GCI_AlphaBand;
}

/// The source as an in-memory virtual raster, a palette expanded to colours, placed by transform.
GdalDatasetPtr placedSource(GDALDataset& source, const GeoTransform& transform) {
  // The virtual raster reads its pixels from source, which must stay open as long as the result is
  // used. Expanding a palette to rgba also adds an alpha band, which endsInAlpha() then finds.
  Arguments arguments;
  arguments << QStringLiteral("-of") << QStringLiteral("VRT");
  if (source.GetRasterBand(1)->GetColorTable()) arguments << QStringLiteral("-expand") << QStringLiteral("rgba");
  std::unique_ptr<GDALTranslateOptions, void (*)(GDALTranslateOptions*)> options(
      GDALTranslateOptionsNew(arguments.list(), nullptr), GDALTranslateOptionsFree);
  if (!options) return {};
  GdalDatasetPtr placed = adopt(GDALTranslate("", GDALDataset::ToHandle(&source), options.get(), nullptr));
  GeoTransform copy = transform;
  if (placed && placed->SetGeoTransform(copy.data()) != CE_None) placed.reset();
  return placed;
}

}  // namespace

std::optional<GeoTransform> affineThrough(const std::array<MapPoint, 3>& pixels,
                                          const std::array<MapPoint, 3>& points) {
  // Solve x = a + b·c + d·r and y = e + f·c + g·r through the three pairs.
  const double c1 = pixels[1].x - pixels[0].x, r1 = pixels[1].y - pixels[0].y;
  const double c2 = pixels[2].x - pixels[0].x, r2 = pixels[2].y - pixels[0].y;
  // Twice the signed area of the pixel triangle: zero when two positions coincide or all three lie
  // on a line, and then no single mapping exists.
  const double det = c1 * r2 - c2 * r1;
  if (!std::isfinite(det) || std::abs(det) < 1e-12) return std::nullopt;
  GeoTransform t{};
  // Cramer's rule on differences from the first pair, run once for x and once for y. Pixels (0,0),
  // (100,0), (0,50) with x values 10, 12, 10 give det 5000, perColumn 2 * 50 / 5000 = 0.02, perRow
  // 0 and base 10.
  const auto solve = [&](double v0, double v1, double v2, double* base, double* perColumn, double* perRow) {
    const double d1 = v1 - v0, d2 = v2 - v0;
    *perColumn = (d1 * r2 - d2 * r1) / det;
    *perRow = (c1 * d2 - c2 * d1) / det;
    *base = v0 - *perColumn * pixels[0].x - *perRow * pixels[0].y;
  };
  solve(points[0].x, points[1].x, points[2].x, &t[0], &t[1], &t[2]);
  solve(points[0].y, points[1].y, points[2].y, &t[3], &t[4], &t[5]);
  // Points on a line give a mapping that folds the image flat.
  const double area = t[1] * t[5] - t[2] * t[4];
  // area / span is the sine of the angle between the column and row directions, so the limit works
  // alike for metres and degrees.
  const double span = std::hypot(t[1], t[4]) * std::hypot(t[2], t[5]);
  if (!std::isfinite(area) || span == 0 || std::abs(area) < 1e-9 * span) return std::nullopt;
  return t;
}

std::optional<GeoTransform> warpToGeographic(const QString& source, const GeoTransform& pixelToPlane,
                                             const ImageProjection& projection, const QString& target) {
  if (!projection.isValid() || projection.isPlane()) return std::nullopt;
  registerGdalDrivers();
  GdalErrorScope quiet;
  // Stands before the datasets so that it is still in force when they close, which is when GDAL
  // may write side files.
  NoSideFiles noSideFiles;
  GdalDatasetPtr raster(GDALDataset::Open(source.toUtf8().constData(), GDAL_OF_RASTER | GDAL_OF_READONLY));
  if (!raster || raster->GetRasterCount() < 1) return std::nullopt;
  const int width = raster->GetRasterXSize(), height = raster->GetRasterYSize();
  const std::optional<MapRect> extent = footprint(width, height, pixelToPlane, projection);
  if (!extent) return std::nullopt;
  // About as many pixels as the source, square in degrees.
  double resolution = std::sqrt(extent->width() * extent->height() / (double(width) * height));
  // The larger value wins, so neither side outgrows the limit. 20000 x 10000 pixels over 2 x 1
  // degrees ask for 0.0001, but 2 / 8192 is coarser and gives 8192 x 4096.
  resolution = std::max({resolution, extent->width() / kLargestSide, extent->height() / kLargestSide});
  const int columns = std::max(1, int(std::ceil(extent->width() / resolution)));
  const int rows = std::max(1, int(std::ceil(extent->height() / resolution)));

  GdalDatasetPtr placed = placedSource(*raster, pixelToPlane);
  if (!placed) return std::nullopt;
  Arguments arguments;
  arguments << QStringLiteral("-of") << QStringLiteral("MEM") << QStringLiteral("-s_srs") << projection.definition()
            << QStringLiteral("-t_srs") << QStringLiteral("+proj=longlat +ellps=krass +no_defs")
            << QStringLiteral("-te") << extent->minX << extent->minY << extent->maxX << extent->maxY
            << QStringLiteral("-ts") << double(columns) << double(rows) << QStringLiteral("-r")
            << QStringLiteral("near");
  // The alpha band makes the area outside the image transparent. A source that already ends in
  // alpha must not get a second one.
  if (!endsInAlpha(*placed)) arguments << QStringLiteral("-dstalpha");
  std::unique_ptr<GDALWarpAppOptions, void (*)(GDALWarpAppOptions*)> options(
      GDALWarpAppOptionsNew(arguments.list(), nullptr), GDALWarpAppOptionsFree);
  if (!options) return std::nullopt;
  GDALDatasetH input = GDALDataset::ToHandle(placed.get());
  GdalDatasetPtr warped = adopt(GDALWarp("", nullptr, 1, &input, options.get(), nullptr));
  GeoTransform result{};
  if (!warped || warped->GetGeoTransform(result.data()) != CE_None) return std::nullopt;

  // GDAL's PNG driver can only copy a finished dataset, hence the warp into memory first.
  GDALDriver* png = GetGDALDriverManager()->GetDriverByName("PNG");
  GdalDatasetPtr written(
      png ? png->CreateCopy(target.toUtf8().constData(), warped.get(), FALSE, nullptr, nullptr, nullptr) : nullptr);
  const bool complete = written != nullptr;
  // Closes the file, so that a failed target can be removed below.
  written.reset();
  if (!complete) {
    QFile::remove(target);
    return std::nullopt;
  }
  return result;
}

}  // namespace mapengine
