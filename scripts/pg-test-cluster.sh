#!/usr/bin/env bash
# A throwaway PostgreSQL cluster on loopback for the tests, reached through psqlODBC.
#   pg-test-cluster.sh start <work folder> <schema script|-> [postgis]   prints the environment to export
#     ("-" loads no schema; "postgis" adds that extension to the test database)
#   pg-test-cluster.sh stop <work folder>
#   pg-test-cluster.sh stop-server <work folder>    stops the server as an administrator does (its
#   pg-test-cluster.sh start-server <work folder>   sessions ended), and starts it again on its port
#   pg-test-cluster.sh save-data <work folder>      the server stopped, its data folder copied aside as a
#   pg-test-cluster.sh restore-data <work folder>   backup, started again; later put back in its place
# PostgreSQL refuses to run as root: as root the server runs as the postgres system user.
set -euo pipefail

cmd="$1"
work="$2"
bindir="$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -n1)"
as_pg() { if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi; }
start_server() {
  as_pg "$bindir/pg_ctl" -D "$work/data" -l "$work/data/server.log" -w \
    -o "-p $1 -k $work/socket -c listen_addresses=127.0.0.1 -c fsync=off -c max_connections=400" start >/dev/null
}

case "$cmd" in
  stop)
    [ -d "$work/data" ] && as_pg "$bindir/pg_ctl" -D "$work/data" -m immediate stop >/dev/null 2>&1 || true
    exit 0 ;;
  stop-server)
    as_pg "$bindir/pg_ctl" -D "$work/data" -m fast -w stop >/dev/null
    exit 0 ;;
  start-server)
    start_server "$(cat "$work/port")"
    exit 0 ;;
  save-data)
    as_pg "$bindir/pg_ctl" -D "$work/data" -m fast -w stop >/dev/null
    rm -rf "$work/data.saved" && cp -a "$work/data" "$work/data.saved"
    start_server "$(cat "$work/port")"
    exit 0 ;;
  restore-data)
    as_pg "$bindir/pg_ctl" -D "$work/data" -m fast -w stop >/dev/null
    rm -rf "$work/data" && mv "$work/data.saved" "$work/data"
    start_server "$(cat "$work/port")"
    exit 0 ;;
esac

schema="$3"
extension="${4:-}"
mkdir -p "$work/data" "$work/socket" "$work/odbc"
[ "$(id -u)" -eq 0 ] && chown -R postgres:postgres "$work/data" "$work/socket"
chmod 755 "$work"
port=$(( 20000 + RANDOM % 20000 ))
password="test-$(od -An -N8 -tx1 /dev/urandom | tr -d ' \n')"
pwfile="$work/pwfile"
echo "$password" > "$pwfile"
[ "$(id -u)" -eq 0 ] && chown postgres "$pwfile"

as_pg "$bindir/initdb" -D "$work/data" -U mrr --pwfile="$pwfile" -E UTF8 --locale=C.UTF-8 -A scram-sha-256 >/dev/null
rm -f "$pwfile"
# As an office's pg_hba.conf has it (README, "An office on a PostgreSQL server"): the clerks reach none
# of the server's other databases; the offices' own databases take the rules below. The tests' offices
# each have a clerks' group of their own: here no role but the administrator reaches those databases
# (mrrtest stays open to the roles of the tests that work in schemas of their own).
hba="$work/data/pg_hba.conf"
{ printf 'host  all  mrr  127.0.0.1/32  scram-sha-256\n'
  printf 'local all  mrr  scram-sha-256\n'
  printf 'host  postgres,template1,mrrprov  all  127.0.0.1/32  reject\n'
  printf 'local postgres,template1,mrrprov  all  reject\n'
  printf 'host  mrrtest  +KYQ_CLERKS  127.0.0.1/32  reject\n'
  cat "$hba"; } > "$work/pg_hba.new"
cat "$work/pg_hba.new" > "$hba" && rm -f "$work/pg_hba.new"
echo "$port" > "$work/port"
start_server "$port"

export PGPASSWORD="$password"
psql -q -h 127.0.0.1 -p "$port" -U mrr -d postgres -c "create database mrrtest encoding 'UTF8' template template0" >/dev/null
[ "$schema" != - ] && psql -q -v ON_ERROR_STOP=1 -h 127.0.0.1 -p "$port" -U mrr -d mrrtest -f "$schema" >/dev/null
# The province's server database (the remote link's tests): a second database of the same schema.
psql -q -h 127.0.0.1 -p "$port" -U mrr -d postgres -c "create database mrrprov encoding 'UTF8' template template0" >/dev/null
[ "$schema" != - ] && psql -q -v ON_ERROR_STOP=1 -h 127.0.0.1 -p "$port" -U mrr -d mrrprov -f "$schema" >/dev/null
[ "$extension" = postgis ] && psql -q -v ON_ERROR_STOP=1 -h 127.0.0.1 -p "$port" -U mrr -d mrrtest -c "create extension postgis" >/dev/null

driver="$(ls /usr/lib/*/odbc/psqlodbcw.so 2>/dev/null | head -n1)"
# The same driver a second time under a name that tells nothing of the server, as an office may
# have registered it, with a data source of the test database through it.
cat > "$work/odbc/odbcinst.ini" <<INI
[PostgreSQL Unicode]
Description=PostgreSQL ODBC driver (Unicode)
Driver=$driver

[Registry Server]
Description=Driver of the registry's server
Driver=$driver
INI
cat > "$work/odbc/odbc.ini" <<INI
[mrrtest]
Driver=PostgreSQL Unicode
Servername=127.0.0.1
Port=$port
Database=mrrtest

[mrrregistry]
Driver=Registry Server
Servername=127.0.0.1
Port=$port
Database=mrrtest
INI

echo "export ODBCSYSINI=$work/odbc"
echo "export ODBCINI=$work/odbc/odbc.ini"
echo "export MRR_TEST_DSN=mrrtest"
echo "export MRR_TEST_DSN_PLAIN_DRIVER=mrrregistry"
echo "export MRR_TEST_CLUSTER=$work"
echo "export MRR_TEST_PROVINCE_DB=mrrprov"
echo "export MRR_TEST_PORT=$port"
echo "export MRR_TEST_DSN_USER=mrr"
echo "export MRR_TEST_DSN_PASSWORD=$password"
