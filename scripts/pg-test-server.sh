#!/usr/bin/env bash
# A throw-away PostgreSQL server for the tests and benchmarks of the publishing
# server corvexa-web: a new cluster in a temporary folder, reachable only
# through a unix socket in that folder.
#
#   eval "$(scripts/pg-test-server.sh start [--durable])"
#       sets CORVEXA_TEST_POSTGRES_URL (the tests' connection URL) and
#       CORVEXA_TEST_POSTGRES_DIR (the folder). Without --durable the server
#       does not sync to disk (faster tests); benchmarks use --durable.
#       When no server can be started it prints one loud line on stderr and
#       nothing on stdout: the PostgreSQL tests are then skipped, loudly.
#   scripts/pg-test-server.sh stop [DIR]
#       stops the server of DIR (default $CORVEXA_TEST_POSTGRES_DIR) and
#       removes its folder.
#
# initdb refuses to run as root: as root the cluster belongs to the user
# postgres (created by the Debian package postgresql).
set -uo pipefail

loud() { echo "*** pg-test-server: $* ***" >&2; }

bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)

as_owner() {
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u postgres -- "$@"
  else
    "$@"
  fi
}

start() {
  local sync="-c fsync=off -c synchronous_commit=off -c full_page_writes=off"
  [ "${1:-}" = "--durable" ] && sync=""
  if [ -z "$bin" ] || [ ! -x "$bin/initdb" ]; then
    loud "PostgreSQL is not installed (package postgresql): the PostgreSQL tests will be SKIPPED"
    return 0
  fi
  if [ "$(id -u)" -eq 0 ] && ! id postgres >/dev/null 2>&1; then
    loud "no user postgres to run the server as: the PostgreSQL tests will be SKIPPED"
    return 0
  fi
  local dir
  # As root the folder is the postgres user's: /tmp, which that user can reach.
  local parent=${TMPDIR:-/tmp}
  [ "$(id -u)" -eq 0 ] && parent=/tmp
  dir=$(mktemp -d "$parent/corvexa-pg.XXXXXX") || { loud "cannot make a temporary folder: the PostgreSQL tests will be SKIPPED"; return 0; }
  [ "$(id -u)" -eq 0 ] && chown postgres: "$dir"
  chmod 700 "$dir"
  if ! as_owner "$bin/initdb" -D "$dir/data" -U postgres --auth=trust --no-sync -E UTF8 --locale=C \
      >"$dir/initdb.log" 2>&1 ||
     ! as_owner "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 30 \
      -o "-c listen_addresses='' -c unix_socket_directories='$dir' $sync" start >/dev/null 2>&1 ||
     ! as_owner "$bin/createdb" -h "$dir" -U postgres corvexa_test >/dev/null 2>&1; then
    loud "the test server did not start (see below): the PostgreSQL tests will be SKIPPED"
    tail -n 5 "$dir/initdb.log" "$dir/server.log" >&2 2>/dev/null
    stop "$dir"
    return 0
  fi
  echo "export CORVEXA_TEST_POSTGRES_DIR='$dir'"
  echo "export CORVEXA_TEST_POSTGRES_URL='postgresql://postgres@/corvexa_test?host=$dir'"
}

stop() {
  local dir=${1:-${CORVEXA_TEST_POSTGRES_DIR:-}}
  [ -n "$dir" ] && [ -d "$dir" ] || return 0
  case "$dir" in */corvexa-pg.*) ;; *) loud "not a test server folder: $dir"; return 1 ;; esac
  [ -f "$dir/data/postmaster.pid" ] && as_owner "$bin/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1
  rm -rf "$dir"
}

case "${1:-}" in
  start) shift; start "$@" ;;
  stop) shift; stop "$@" ;;
  *) echo "usage: $0 start [--durable] | stop [DIR]" >&2; exit 2 ;;
esac
