/*
 * Reports whether assertions are compiled in, and ends the program through qFatal when one fails.
 */
#include "common/core/helpers/Invariant.h"

#include <QtGlobal>

namespace invariants {

bool checked() {
#ifdef MRR_ASSERTIONS_ON
  return true;
#else
  return false;
#endif
}

void fail(const char* file, int line, const char* what) {
  qFatal("%s:%d: invariant broken: %s", file, line, what);
}

}  // namespace invariants
