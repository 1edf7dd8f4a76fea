# The C example that sets the six properties and calls quarnel_show, run on a
# virtual display: the report window comes up, the test chooses "Godown Stock
# Details" in the report tree and presses OK as a user would (a click into
# the tree, then the keyboard), the report's preview comes up, and the test
# closes the preview and then the window; quarnel_show then returns and the
# host ends normally.
if [ -z "${QUARNEL_UNDER_XVFB:-}" ]; then
    QUARNEL_UNDER_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96" sh "$0"
fi
. "$(dirname "$0")/common.sh"
. "$(dirname "$0")/xdo.sh"

export QUARNEL_DATABASE="$DEMO_DB"
LD_LIBRARY_PATH="$LIBDIR" "$QUARNEL_STAGE/show_window" "$DEMO_DB" > "$WORK/host.log" 2>&1 &
host=$!
window="$(wait_window '^Inventory Reports$')"
# A click on the tree's empty lower part gives it the focus; then Reports >
# Stock Reports (opened) > the third report, "Godown Stock Details"; Alt+O is OK.
xdotool windowfocus --sync "$window" mousemove --window "$window" 150 380 click 1
xdotool key --delay 100 Home Down Down Right Down Down Down
xdotool search --onlyvisible --name '^Inventory Reports$' >/dev/null || fail "the report window went away early"
xdotool key alt+o
preview="$(wait_window 'Godown Stock Details')"
xdotool windowfocus --sync "$preview" key Escape
wait_gone 'Godown Stock Details'
xdotool windowfocus --sync "$window" key Escape
wait_gone '^Inventory Reports$'
wait_exit "$host" || fail "the C host failed: $(cat "$WORK/host.log")"
grep -q "the report window was closed" "$WORK/host.log" || fail "unexpected output: $(cat "$WORK/host.log")"
