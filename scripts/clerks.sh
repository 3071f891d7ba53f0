#!/usr/bin/env bash
# Clerks working at once, for longer than the tests do: eight processes completing cases of every
# kind (and revoking, and importing a layer) on one register and one map library, then eight
# processes saving applications and allocating licence numbers, each on a SQLite register and on a
# throwaway PostgreSQL server. Prints the figures: failures out of attempts.
#   scripts/clerks.sh [seconds]     (60 by default; the build in $BUILD_DIR or build/)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
seconds="${1:-60}"

work="$(mktemp -d /tmp/mrr-clerks.XXXXXX)"
cleanup() { "$root/scripts/pg-test-cluster.sh" stop "$work"; rm -rf "$work"; }
trap cleanup EXIT
eval "$("$root/scripts/pg-test-cluster.sh" start "$work" "$build/stage/schema_postgres.sql")"

export QT_QPA_PLATFORM=offscreen MRR_CLERKS_SECONDS="$seconds"
export MRR_STAGE_DIR="$build/stage" MRR_SOURCE_DIR="$root"
status=0
run() {
  if ! "$@" >"$work/run.log" 2>&1; then
    status=1
    kept="$build/clerks-failed-$(date +%Y%m%d-%H%M%S).log"
    cp "$work/run.log" "$kept" && echo "failed run kept in $kept"
  fi
  grep -E '^\[ figures|^\[  FAILED|^\[       OK' "$work/run.log" || true
}
run "$build/tests/veltrane_shell_tests" --gtest_filter='Engines/ParallelClerksTest.*'
run "$build/tests/veltrane_registration_tests" --gtest_filter='Engines/LicenceContentionTest.*'
exit $status
