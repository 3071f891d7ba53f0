#!/usr/bin/env bash
# Times a clean CI run in a fresh clone of the current commit, phase by phase (install, configure,
# build, tests), optionally pinned to the first N cores (the build and ctest then use N jobs).
#   scripts/time-ci.sh [cores] [work folder]      e.g. scripts/time-ci.sh 2
# Prints one line per phase; the figures in bench/README.md come from this script.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cores="${1:-$(nproc)}"
work="${2:-$(mktemp -d /tmp/mrr-ci.XXXXXX)}"
pin=(taskset -c "0-$((cores - 1))")

git clone -q "$root" "$work/src"
cd "$work/src"
start=$(date +%s)
# A fresh machine has an empty compiler cache: give the run its own.
CCACHE_DIR="$work/ccache" MRR_PHASE_TIMES="$work/phases" "${pin[@]}" ./.ci/run >"$work/ci.log" 2>&1 && status=0 || status=$?
end=$(date +%s)
echo "commit $(git rev-parse --short HEAD), $cores cores, exit $status"
cat "$work/phases"
echo "total $((end - start)) s"
echo "log: $work/ci.log"
exit "$status"
