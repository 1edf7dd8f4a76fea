# Shared by the package tests (sourced). The ctest environment gives
# QUARNEL_BUILD, QUARNEL_SOURCE, QUARNEL_STAGE and QUARNEL_LIBDIR.
set -eu

PREFIX="$QUARNEL_STAGE/prefix"
LIBDIR="$PREFIX/$QUARNEL_LIBDIR"
DEMO_DB="$QUARNEL_STAGE/demo.db"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# A fresh folder for one test's files, removed when the test ends.
WORK="$(mktemp -d "${TMPDIR:-/tmp}/quarnel-package.XXXXXX")"
trap 'rm -rf "$WORK"' EXIT

# Nothing from the user's own settings or error log leaks in or out.
export XDG_CONFIG_HOME="$WORK/config" XDG_STATE_HOME="$WORK/state" XDG_DATA_HOME="$WORK/data"
export QUARNEL_ERROR_LOG="$WORK/error.log"
unset QUARNEL_CONFIG QUARNEL_COMPONENT_FOLDER QUARNEL_DEMO_SCHEMA_DIR 2>/dev/null || true

# pkg-config against one installed tree: pc PREFIX ARGS...
pc() {
    pc_root="$1"
    shift
    PKG_CONFIG_PATH="$pc_root/$QUARNEL_LIBDIR/pkgconfig" PKG_CONFIG_LIBDIR="" pkg-config "$@"
}

need() {
    for tool in "$@"; do
        command -v "$tool" >/dev/null 2>&1 || fail "$tool is missing (scripts/install-deps installs it)"
    done
}
