# The Debian package CPack builds holds the library, the binary, the header,
# the pkg-config file and the reports under /usr, carries the project's one
# version number (the one `quarnel --version` prints) and declares what it
# needs at run time.
. "$(dirname "$0")/common.sh"
need cpack dpkg-deb

cpack --config "$QUARNEL_BUILD/CPackConfig.cmake" -B "$WORK/deb" > "$WORK/cpack.log" 2>&1 ||
    fail "cpack failed: $(tail -20 "$WORK/cpack.log")"
deb="$(ls "$WORK"/deb/*.deb)"

dpkg-deb --contents "$deb" | awk '{ print $6 }' > "$WORK/contents"
for f in ./usr/bin/quarnel "./usr/$QUARNEL_LIBDIR/libquarnel.so.0" "./usr/$QUARNEL_LIBDIR/libquarnel.so" \
         ./usr/include/quarnel/quarnel.h "./usr/$QUARNEL_LIBDIR/pkgconfig/quarnel.pc" \
         ./usr/share/quarnel/reports/VELDA/reports/rptgodownstockitems.rpt \
         ./usr/share/quarnel/reports/Inventory/Reports/RptGoodsArrDespRecdtls.rpt; do
    grep -q "^$f\( ->.*\)\?\$" "$WORK/contents" || fail "the package does not hold $f"
done

version="$("$QUARNEL_BUILD/app/quarnel" --version)"
[ "$(dpkg-deb --field "$deb" Version)" = "$version" ] ||
    fail "package version $(dpkg-deb --field "$deb" Version), quarnel --version $version"
depends="$(dpkg-deb --field "$deb" Depends)"
for p in libqt6widgets6 libsqlite3-0 qt6-qpa-plugins fonts-dejavu-core; do
    echo "$depends" | grep -q "$p" || fail "Depends does not name $p: $depends"
done
