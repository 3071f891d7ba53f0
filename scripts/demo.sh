#!/usr/bin/env bash
# Installs what is missing, builds, stages a demo program folder and starts Veltrane on it.
#   scripts/demo.sh [folder]       (default: build/demo)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
demo="${1:-$build/demo}"

"$root/scripts/setup.sh"
BUILD_DIR="$build" "$root/scripts/build.sh"
"$build/resources/stagedemo" "$build/stage" "$demo"
exec "$demo/veltrane" --program-dir "$demo"
