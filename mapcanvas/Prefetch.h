#pragma once

#include <QtGlobal>

namespace mapcanvas {

/// Asks the processor to bring what a pointer points at into its cache ahead of its use: only a
/// hint, and nothing where the compiler has no such hint.
inline void prefetch(const void* at) {
#if defined(__GNUC__)
  __builtin_prefetch(at);
#else
  Q_UNUSED(at);
#endif
}

}  // namespace mapcanvas
