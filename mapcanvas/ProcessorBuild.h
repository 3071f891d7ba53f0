#pragma once
// The few loops that take most of a crowded map's time (the grid's projection, the small areas'
// raster, the blots) are built twice: for every x86-64 processor, and for those with AVX2 (most
// made since 2013), where the same arithmetic takes far fewer instructions. Each call runs the
// build its processor has. Both builds give the same results to the bit: the newer one is built
// without FMA, which would round otherwise.

namespace mapcanvas {

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define MRR_BUILT_FOR_NEWER_PROCESSORS __attribute__((target("avx2,bmi,bmi2")))
// What a loop built twice calls must be built into each of its builds.
#define MRR_INLINED_INTO_BOTH_BUILDS __attribute__((always_inline)) inline
#define MRR_LAMBDA_INLINED_INTO_BOTH_BUILDS __attribute__((always_inline))
#else
#define MRR_BUILT_FOR_NEWER_PROCESSORS
#define MRR_INLINED_INTO_BOTH_BUILDS inline
#define MRR_LAMBDA_INLINED_INTO_BOTH_BUILDS
#endif

/// Whether this processor runs the builds for newer processors (and no test holds it to the
/// baseline).
bool runsNewerBuild();

/// Holds every loop built twice to its build for every processor, or lets it go again: the tests
/// compare the two builds on a processor that has both.
void holdToBaselineBuild(bool hold);

template <typename Work>
MRR_BUILT_FOR_NEWER_PROCESSORS decltype(auto) inNewerBuild(Work& work) {
  return work();
}
template <typename Work>
decltype(auto) inBaselineBuild(Work& work) {
  return work();
}

/// Runs a loop (a lambda marked MRR_LAMBDA_INLINED_INTO_BOTH_BUILDS, its callees inlined too) in
/// the build this processor has.
template <typename Work>
decltype(auto) inThisProcessorsBuild(Work&& work) {
  return runsNewerBuild() ? inNewerBuild(work) : inBaselineBuild(work);
}

}  // namespace mapcanvas
