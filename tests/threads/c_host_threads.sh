#!/bin/sh
# Runs the threaded C host (c_host_threads.c) on a fresh demo database file,
# or on the server when QUARNEL_TEST_BACKEND=postgres (QUARNEL_TEST_CONNECT
# names it, as for the other database tests).
#   c_host_threads.sh HOST_PROGRAM QUARNEL_EXECUTABLE
set -eu
host="$1"
quarnel="$2"
work="$(mktemp -d "${TMPDIR:-/tmp}/quarnel-threads.XXXXXX")"
trap 'rm -rf "$work"' EXIT
trap 'exit 130' INT TERM HUP

if [ "${QUARNEL_TEST_BACKEND:-}" = postgres ]; then
    # The host's connection names a data source the settings map to the server.
    server="odbc:${QUARNEL_TEST_CONNECT:-DSN=quarnel_pg}"
    connection="DSN=quarnel_threads"
    export QUARNEL_DATABASE="$server" QUARNEL_DATA_SOURCE="quarnel_threads=$server"
else
    "$quarnel" demo-db --out "$work/demo.db" >/dev/null
    connection="$work/demo.db"
    export QUARNEL_DATABASE="$connection"
fi
export QUARNEL_ERROR_LOG="$work/error.log"
mkdir "$work/out"
if ! "$host" "$connection" "$work/out"; then
    [ -s "$work/error.log" ] && { echo "error log:"; tail -20 "$work/error.log"; } >&2
    exit 1
fi
