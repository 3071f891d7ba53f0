#pragma once
// Owning handles for GDAL/OGR objects, and the small helpers every GDAL call of the engine shares:
// one-time driver registration and a scope in which GDAL reports errors to us instead of stderr.

#include <gdal_priv.h>
#include <ogrsf_frmts.h>

#include <QString>
#include <memory>

namespace mapengine {

/// Closes a dataset quietly (GDAL may still write to the file while it closes).
struct GdalDatasetCloser {
  void operator()(GDALDataset* dataset) const;
};
using GdalDatasetPtr = std::unique_ptr<GDALDataset, GdalDatasetCloser>;

struct OgrFeatureDeleter {
  void operator()(OGRFeature* feature) const { OGRFeature::DestroyFeature(feature); }
};
using OgrFeaturePtr = std::unique_ptr<OGRFeature, OgrFeatureDeleter>;

struct OgrGeometryDeleter {
  void operator()(OGRGeometry* geometry) const { OGRGeometryFactory::destroyGeometry(geometry); }
};
using OgrGeometryPtr = std::unique_ptr<OGRGeometry, OgrGeometryDeleter>;

/// Registers the GDAL drivers once per process.
void registerGdalDrivers();

/// While it lives, GDAL errors are kept quiet (no output on stderr); lastMessage() gives the last one.
class GdalErrorScope {
 public:
  GdalErrorScope();
  ~GdalErrorScope();
  GdalErrorScope(const GdalErrorScope&) = delete;
  GdalErrorScope& operator=(const GdalErrorScope&) = delete;

  static QString lastMessage();
};

}  // namespace mapengine
