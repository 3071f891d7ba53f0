/*
 * Closes datasets and registers drivers with GDAL's error output under control.
 */
#include "mapengine/GdalHandles.h"

#include <cpl_error.h>
#include <mutex>

namespace mapengine {

void GdalDatasetCloser::operator()(GDALDataset* dataset) const {
  if (!dataset) return;
  GdalErrorScope quiet;
  GDALClose(GDALDataset::ToHandle(dataset));
}

void registerGdalDrivers() {
  static std::once_flag once;
  std::call_once(once, [] { GDALAllRegister(); });
}

GdalErrorScope::GdalErrorScope() {
  CPLPushErrorHandler(CPLQuietErrorHandler);
  // Clears any older error, so that lastMessage() cannot report one from before the scope; scopes
  // nest, as handlers form a stack.
  CPLErrorReset();
}

GdalErrorScope::~GdalErrorScope() {
  CPLPopErrorHandler();
}

QString GdalErrorScope::lastMessage() {
  return QString::fromUtf8(CPLGetLastErrorMsg());
}

}  // namespace mapengine
