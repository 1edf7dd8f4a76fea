# Driving windows on the virtual display with xdotool (sourced after common.sh).
need xdotool
unset QT_QPA_PLATFORM  # the real X platform, not the off-screen one

# A host left running by a failed check ends with the test.
host=""
trap 'if [ -n "$host" ]; then kill "$host" 2>/dev/null || true; fi; rm -rf "$WORK"' EXIT

# The id of the first window whose title matches, waiting up to 60 s.
wait_window() {
    timeout 60 xdotool search --sync --onlyvisible --name "$1" 2>/dev/null | head -n 1 | grep . ||
        fail "no window titled like '$1' came up"
}

# Waits up to 30 s until no visible window's title matches.
wait_gone() {
    n=0
    while xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; do
        n=$((n + 1))
        [ "$n" -lt 300 ] || fail "the window titled like '$1' did not close"
        sleep 0.1
    done
}

# Waits up to 30 s for a background process; its exit status is the result.
wait_exit() {
    n=0
    while kill -0 "$1" 2>/dev/null; do
        n=$((n + 1))
        if [ "$n" -ge 300 ]; then
            kill "$1"
            fail "process $1 did not end"
        fi
        sleep 0.1
    done
    wait "$1"
}
