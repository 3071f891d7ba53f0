/*
 * Chooses between the two builds of a loop: the processor is asked once, the hold read whenever
 * that answer is yes.
 */
#include "mapcanvas/ProcessorBuild.h"

#include <atomic>

namespace mapcanvas {

namespace {

bool hasNewerInstructions() {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
  __builtin_cpu_init();
  // All three are required, as the newer build's target attribute lets the compiler use each.
  return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2");
#else
  return false;
#endif
}

std::atomic<bool> heldToBaseline{false};

}  // namespace

bool runsNewerBuild() {
  static const bool hasNewer = hasNewerInstructions();
  return hasNewer && !heldToBaseline.load(std::memory_order_relaxed);
}

void holdToBaselineBuild(bool hold) {
  heldToBaseline.store(hold, std::memory_order_relaxed);
}

}  // namespace mapcanvas
