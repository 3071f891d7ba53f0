/*
 * Ties each GEOS context to its thread through a thread_local holder, so threads share no handle.
 */
#include "mapengine/GeosHandles.h"

namespace mapengine {

namespace {

struct ContextHolder {
  GEOSContextHandle_t handle = GEOS_init_r();
  ~ContextHolder() { GEOS_finish_r(handle); }
};

}  // namespace

GEOSContextHandle_t geosContext() {
  thread_local ContextHolder holder;
  return holder.handle;
}

}  // namespace mapengine
