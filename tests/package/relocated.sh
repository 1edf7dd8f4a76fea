# An installed tree copied to another prefix still finds its own reports, with
# no setting: both the quarnel binary and libquarnel.so (loaded into a C host
# from the new place) read the definitions of the moved tree, not those of the
# first prefix or of the source tree. The moved copy's definition carries a
# column caption nobody else has, so the PDF shows whose definition ran.
. "$(dirname "$0")/common.sh"
need pdftotext

moved="$WORK/elsewhere/usr"
mkdir -p "$moved"
cp -a "$PREFIX/." "$moved/"
definition="$moved/share/quarnel/reports/VELDA/reports/rptgodownstockitems.rpt"
sed -i 's/^caption = "Description"$/caption = "Moved Tree"/' "$definition"
grep -q '"Moved Tree"' "$definition" || fail "the marker did not go into $definition"

export QUARNEL_DATABASE="$DEMO_DB"
"$moved/bin/quarnel" run --db "$DEMO_DB" --node Itemstock --set lstcate=2,3 --out "$WORK/binary.pdf" > /dev/null
LD_LIBRARY_PATH="$moved/$QUARNEL_LIBDIR" "$QUARNEL_STAGE/report_to_pdf" "$DEMO_DB" "$WORK/library.pdf" > /dev/null
for pdf in binary library; do
    pdftotext "$WORK/$pdf.pdf" "$WORK/$pdf.txt"
    grep -q "Moved Tree" "$WORK/$pdf.txt" || fail "the $pdf did not read the moved tree's definition"
done

# The moved tree's pkg-config file points into the moved tree.
[ "$(cd "$(pc "$moved" --variable=libdir quarnel)" && pwd -P)" = "$(cd "$moved/$QUARNEL_LIBDIR" && pwd -P)" ] ||
    fail "quarnel.pc of the moved tree names $(pc "$moved" --variable=libdir quarnel)"
