/*
 * Keeps one PROJ context per thread and, in each thread, one projection per central meridian,
 * created on first request.
 */
#include "mapengine/ProjHandles.h"

#include <QString>
#include <map>

namespace mapengine {

PJ_CONTEXT* projContext() {
  thread_local ProjContextPtr context(proj_context_create());
  return context.get();
}

PJ* krassovskyTransverseMercator(double centralMeridian) {
  thread_local std::map<double, ProjPtr> cache;
  auto found = cache.find(centralMeridian);
  if (found != cache.end()) return found->second.get();
  // Seventeen significant digits preserve the exact double, so the definition matches its cache
  // key.
  const QString definition =
      QStringLiteral("+proj=tmerc +lat_0=0 +lon_0=%1 +k=1 +x_0=0 +y_0=0 +ellps=krass +units=m +no_defs")
          .arg(centralMeridian, 0, 'g', 17);
  ProjPtr pj(proj_create(projContext(), definition.toLatin1().constData()));
  PJ* raw = pj.get();
  // A failed creation is not cached, so the next call tries again.
  if (raw) cache.emplace(centralMeridian, std::move(pj));
  return raw;
}

}  // namespace mapengine
