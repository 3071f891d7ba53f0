#!/usr/bin/env bash
# Configures and builds everything into build/ (the program folder is staged in build/stage).
# MRR_CI=1 (set by .ci/run) makes the clean build of a CI machine: warnings are errors, each area is
# compiled in unity batches with the precompiled headers and without compiler cache (no use on a clean
# machine), lightly optimised and without debug information. Its test sources_compile_alone then
# compiles every source of the batches alone against the same precompiled headers. Both builds check
# the project's invariants (MRR_ASSERTIONS, common/core/helpers/Invariant.h), whatever NDEBUG says.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
. "$root/scripts/phase.sh"

options=(-G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" -DMRR_ASSERTIONS=ON)
if [ "${MRR_CI:-}" = 1 ]; then
  options=(-G Ninja -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O1 -DNDEBUG" "-DCMAKE_C_FLAGS_RELEASE=-O1 -DNDEBUG"
           -DCMAKE_COMPILE_WARNING_AS_ERROR=ON -DCMAKE_UNITY_BUILD=ON -DMRR_USE_PCH=ON -DMRR_USE_CCACHE=OFF
           -DMRR_ASSERTIONS=ON)
fi
phase configure cmake -S "$root" -B "$build" "${options[@]}" >/dev/null
phase build cmake --build "$build" -j"$(nproc)"
