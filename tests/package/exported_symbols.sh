# libquarnel.so exports exactly the functions its header declares: no C++
# symbol of the component (nor of a library compiled into it) leaks out, and
# nothing declared is missing.
. "$(dirname "$0")/common.sh"
need nm

nm -D --defined-only "$QUARNEL_LIBRARY" | awk 'NF == 3 { print $3 }' | sed 's/@.*//' | sort -u > "$WORK/exported"
grep -oE '\bquarnel_[a-z_]+[[:space:]]*\(' "$QUARNEL_SOURCE/include/quarnel/quarnel.h" | sed 's/[[:space:]]*($//' |
    sort -u > "$WORK/declared"
[ -s "$WORK/declared" ] || fail "no function found in the header"
diff -u "$WORK/declared" "$WORK/exported" || fail "exports differ from the header (- declared only, + exported only)"

soname="$(objdump -p "$QUARNEL_LIBRARY" | awk '$1 == "SONAME" { print $2 }')"
case "$soname" in
    libquarnel.so.[0-9]*) ;;
    *) fail "the SONAME is '$soname', not libquarnel.so.N" ;;
esac
