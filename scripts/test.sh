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

cd "$build"
export QT_QPA_PLATFORM=offscreen
phase tests ctest --output-on-failure -j"$(nproc)" --timeout 600
