# The C example that runs a report without a window writes the same PDF text
# as `quarnel run --out` for the same report and criteria.
. "$(dirname "$0")/common.sh"
need pdftotext

export QUARNEL_DATABASE="$DEMO_DB"
LD_LIBRARY_PATH="$LIBDIR" "$QUARNEL_STAGE/report_to_pdf" "$DEMO_DB" "$WORK/c.pdf" > "$WORK/c.out" ||
    fail "report_to_pdf failed: $(cat "$WORK/c.out")"
grep -q "^[1-9][0-9]* records written to $WORK/c.pdf\$" "$WORK/c.out" || fail "unexpected output: $(cat "$WORK/c.out")"

"$PREFIX/bin/quarnel" run --db "$DEMO_DB" --node Itemstock --set lstcate=2,3 --out "$WORK/run.pdf" > /dev/null
pdftotext -layout "$WORK/c.pdf" "$WORK/c.txt"
pdftotext -layout "$WORK/run.pdf" "$WORK/run.txt"
grep -q "Godown Stock Details" "$WORK/c.txt" || fail "the PDF does not carry the report's title"
diff -u "$WORK/run.txt" "$WORK/c.txt" > "$WORK/diff" || fail "the C host's PDF differs from quarnel run --out: $(head -20 "$WORK/diff")"
