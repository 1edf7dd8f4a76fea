#!/usr/bin/env bash
# The layering check catches what it is there to catch: each probe adds one
# offending include (or statement) to a copy of src/ and the check must fail
# naming it; the copy without probes passes.
#   tests/layers/probe.sh <check-layers> <src dir> <folder links file>
set -euo pipefail
check=$1
src=$2
links=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fresh() {
  rm -rf "$work/src"
  cp -r "$src" "$work/src"
  cp "$links" "$work/links"
}

# expect_failure LABEL WORDS: the check fails and its message holds WORDS.
expect_failure() {
  local label=$1 words=$2 out
  if out=$("$check" "$work/src" "$work/links" 2>&1); then
    echo "FAIL: $label: the check passed" >&2
    exit 1
  fi
  if [[ $out != *"$words"* ]]; then
    echo "FAIL: $label: the check failed without saying \"$words\":" >&2
    echo "$out" >&2
    exit 1
  fi
  echo "ok: $label"
}

fresh
"$check" "$work/src" "$work/links" >/dev/null

# A lower folder reaching up.
fresh
echo '#include "reportwindow/frmnewreport.h"' >"$work/src/engine/definitions/probe.cpp"
expect_failure "the engine's definitions include the report window" "which engine/definitions does not build on"

# A rule that holds even where a link would allow it: the engine linked to
# the suite still may not include it.
fresh
sed -i 's|^engine/rows \(.*\)$|engine/rows \1 suite|' "$work/links"
echo '#include "suite/ui_toolkit.h"' >"$work/src/engine/rows/probe.cpp"
expect_failure "the engine includes the suite through a new link" "engine/rows never includes it"

# A statement in the screen code.
fresh
printf 'const char* probe = "SELECT ItemID FROM aItem";\n' >"$work/src/qt/probe.cpp"
expect_failure "SQL in src/qt" "SQL in src/qt"
echo "every probe was caught"
