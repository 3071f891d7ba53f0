#!/usr/bin/env bash
# Configures and builds everything into build/ (the program folder is staged in build/stage).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
. "$root/scripts/phase.sh"
phase configure cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" >/dev/null
phase build cmake --build "$build" -j"$(nproc)"
