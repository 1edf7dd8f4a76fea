# Installs the build into a staging prefix as `cmake --install` does for a
# user, makes a demo database with the installed quarnel, and compiles the C
# examples from their installed copies with pkg-config, so every later test
# works on what a user of the installed component has.
. "$(dirname "$0")/common.sh"
need cc pkg-config

rm -rf "$QUARNEL_STAGE"
mkdir -p "$QUARNEL_STAGE"
cmake --install "$QUARNEL_BUILD" --prefix "$PREFIX" >/dev/null

for f in bin/quarnel "$QUARNEL_LIBDIR/libquarnel.so" include/quarnel/quarnel.h \
         "$QUARNEL_LIBDIR/pkgconfig/quarnel.pc" "$QUARNEL_LIBDIR/cmake/quarnel/quarnelConfig.cmake" \
         share/quarnel/reports/VELDA/reports/rptgodownstockitems.rpt share/quarnel/demo/schema/01_tables.sql \
         share/doc/quarnel/quarnel.toml.example; do
    [ -e "$PREFIX/$f" ] || fail "the install has no $f"
done

"$PREFIX/bin/quarnel" demo-db --out "$DEMO_DB" >/dev/null

examples="$PREFIX/share/doc/quarnel/examples/c"
for example in show_window report_to_pdf; do
    # shellcheck disable=SC2046 # pkg-config's words are meant to split
    cc -std=c99 -Wall -Wextra -Werror "$examples/$example.c" $(pc "$PREFIX" --cflags --libs quarnel) \
        -o "$QUARNEL_STAGE/$example" || fail "the $example example does not build against the installed tree"
done
