#!/usr/bin/env bash
# Installs what is missing, builds, starts a throwaway PostgreSQL server (with PostGIS, for the map library
# on the server) and runs every test.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
. "$root/scripts/phase.sh"

phase install "$root/scripts/setup.sh"
BUILD_DIR="$build" "$root/scripts/build.sh"

work="$(mktemp -d /tmp/mrr-pg.XXXXXX)"
cleanup() { "$root/scripts/pg-test-cluster.sh" stop "$work"; rm -rf "$work"; }
trap cleanup EXIT
eval "$("$root/scripts/pg-test-cluster.sh" start "$work" "$build/stage/schema_postgres.sql" postgis)"

# When tests fail, what the shared server and the disk looked like at the end (a server that stopped
# fails every later test that reaches it).
report_failure() {
  echo "--- tests failed; test server: $(pg_isready -h 127.0.0.1 -p "$MRR_TEST_PORT" 2>&1 || true)"
  df -h "$build" "$work" /tmp 2>/dev/null || true
  echo "--- last lines of the test server's log:"
  tail -n 40 "$work/data/server.log" 2>/dev/null || true
}

cd "$build"
export QT_QPA_PLATFORM=offscreen
phase tests ctest --output-on-failure -j"$(nproc)" --timeout 600 || { report_failure; exit 8; }
