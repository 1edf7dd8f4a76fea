# The Qt example (its own QApplication and main window) builds against the
# installed tree with find_package(quarnel), and under a virtual display its
# menu opens the report window over the host's window; closing the report
# window gives the host back its menu, and the host quits normally.
if [ -z "${QUARNEL_UNDER_XVFB:-}" ]; then
    QUARNEL_UNDER_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96" sh "$0"
fi
. "$(dirname "$0")/common.sh"
. "$(dirname "$0")/xdo.sh"

cmake -S "$PREFIX/share/doc/quarnel/examples/qt" -B "$WORK/build" -G Ninja -DCMAKE_PREFIX_PATH="$PREFIX" \
    > "$WORK/cmake.log" 2>&1 || fail "the Qt example does not configure: $(tail -20 "$WORK/cmake.log")"
cmake --build "$WORK/build" > "$WORK/build.log" 2>&1 || fail "the Qt example does not build: $(tail -20 "$WORK/build.log")"

export QUARNEL_DATABASE="$DEMO_DB"
LD_LIBRARY_PATH="$LIBDIR" "$WORK/build/qt_host" "$DEMO_DB" > "$WORK/host.log" 2>&1 &
host=$!
main="$(wait_window '^Godown Desk$')"
xdotool windowfocus --sync "$main" key ctrl+r
reports="$(wait_window '^Inventory Reports$')"
xdotool windowfocus --sync "$reports" key Escape
wait_gone '^Inventory Reports$'
xdotool windowfocus --sync "$main" key ctrl+q
wait_exit "$host" || fail "the Qt host did not quit normally: $(cat "$WORK/host.log")"
