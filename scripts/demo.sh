#!/usr/bin/env bash
# Installs what is missing, builds the three programs and what they need to run (no tests, no
# benchmarks) in a build folder of its own, stages a demo program folder and starts Veltrane on it.
#   scripts/demo.sh [folder]       (default: build-demo/demo)
# DEMO_BUILD_DIR=<folder> builds elsewhere (default: build-demo); CMAKE_BUILD_PARALLEL_LEVEL=<n>
# compiles n files at a time (default: one per processor).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${DEMO_BUILD_DIR:-$root/build-demo}"
demo="${1:-$build/demo}"

"$root/scripts/setup.sh"
echo "== Configuring $build"
# The build of a clean machine (as in CI, warnings aside): each area compiled in unity batches, lightly
# optimised, without debug information, precompiled headers, compiler cache or the invariants' checks.
cmake -S "$root" -B "$build" -G Ninja -DBUILD_TESTING=OFF -DBUILD_BENCHMARKS=OFF \
  -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O1 -DNDEBUG" "-DCMAKE_C_FLAGS_RELEASE=-O1 -DNDEBUG" \
  -DCMAKE_UNITY_BUILD=ON -DMRR_USE_PCH=OFF -DMRR_USE_CCACHE=OFF -DMRR_ASSERTIONS=OFF
echo "== Building the programs and the tools of the demo"
cmake --build "$build" --target programs -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
echo "== Staging the demo folder"
"$build/resources/stagedemo" "$build/stage" "$demo"
echo "== Starting Veltrane"
# A desktop session sets XDG_RUNTIME_DIR; a bare shell or xvfb-run does not, and Qt would say so on
# every start. A private folder of the user's own stands in for it.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  export XDG_RUNTIME_DIR="${TMPDIR:-/tmp}/runtime-$(id -u)"
  mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR" 2>/dev/null || true
fi
exec "$demo/veltrane" --program-dir "$demo"
