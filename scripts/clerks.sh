#!/usr/bin/env bash
# Clerks of one office working at once, for longer than the tests do: processes completing cases of
# every kind (and revoking, and importing a layer) on one register and one map library under one
# authority code (then each under a code of its own), two clerks completing cases of one right one
# after the other and at one instant (each pair of kinds 32 times, or $MRR_SAME_RIGHT_ROUNDS), then
# processes saving applications and allocating licence numbers, each on a SQLite register and on a
# throwaway PostgreSQL server (the clerks' and the pairs' runs also on an office set up on that server
# as the README's office section sets it up: register and map library in one database, each clerk
# logged in as a role of the clerks' group); last the clerks of one authority while the server stops for
# $MRR_CLERKS_OUTAGE seconds (10 by default) and starts again, working on for the given seconds
# afterwards. Prints the figures: failures out of attempts, numbers refused because another clerk took
# them, rights completed twice, licence numbers and case serials given twice, and the completions and
# failures before, during and after the server's restart.
#   scripts/clerks.sh [-n clerks] [seconds]   (8 clerks and 60 seconds by default, or $MRR_CLERKS;
#                                              the build in $BUILD_DIR or build/)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
clerks="${MRR_CLERKS:-8}"
while getopts "n:" option; do
  case "$option" in
    n) clerks="$OPTARG" ;;
    *) echo "usage: $0 [-n clerks] [seconds]" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
seconds="${1:-60}"

work="$(mktemp -d /tmp/mrr-clerks.XXXXXX)"
cleanup() { "$root/scripts/pg-test-cluster.sh" stop "$work"; rm -rf "$work"; }
trap cleanup EXIT
eval "$("$root/scripts/pg-test-cluster.sh" start "$work" "$build/stage/schema_postgres.sql")"

export QT_QPA_PLATFORM=offscreen MRR_CLERKS_SECONDS="$seconds" MRR_CLERKS="$clerks"
export MRR_CLERKS_OUTAGE="${MRR_CLERKS_OUTAGE:-10}"
export MRR_STAGE_DIR="$build/stage" MRR_SOURCE_DIR="$root" MRR_SAME_RIGHT_ROUNDS="${MRR_SAME_RIGHT_ROUNDS:-32}"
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
run "$build/tests/veltrane_shell_tests" --gtest_filter='Engines/SameRightTest.*'
run "$build/tests/veltrane_registration_tests" --gtest_filter='Engines/LicenceContentionTest.*'
run "$build/tests/veltrane_shell_tests" --gtest_filter='Engines/ClerksServerRestartTest.*'
exit $status
