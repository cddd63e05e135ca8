#!/usr/bin/env bash
# The XML parser as a user reaches it, through xmlcheck and docrender, on documents made here:
#   xml-tools-test.sh CASE SCRATCH RUNNER... -- TOOL
# many-predefined-references (xmlcheck) and report-of-comparisons (docrender): a valid document of about 490 KB
# with 70,000 references to "&lt;" is read whole; byte-order-mark (xmlcheck): a document saved with the UTF-8 mark
# before its XML declaration is valid; unsupported-version and recursive-parameter-entities (xmlcheck): a document
# is refused with its line and column.
set -euo pipefail
case_name=$1 scratch=$2
shift 2
runner=()
while [[ $1 != -- ]]; do runner+=("$1"); shift; done
tool=$2

fail() { echo "FAILED: $*" >&2; exit 1; }

out="$scratch/xml-tools-$case_name"
rm -rf "$out"
mkdir -p "$out"

# 700 paragraphs of 100 comparisons "a &lt; ": 70,000 references in about 490 KB.
comparisons() {
  awk 'BEGIN { for (p = 0; p < 700; ++p) { printf "<para>"; for (i = 0; i < 100; ++i) printf "a &lt; "; print "</para>" } }'
}

expected_output=() expected_status=0
case $case_name in
  many-predefined-references)
    input=$out/comparisons.xml
    { echo '<!DOCTYPE section [<!ELEMENT section (para*)><!ELEMENT para (#PCDATA)>]>'
      echo '<section>'; comparisons; echo '</section>'; } >"$input"
    expected_output=("valid") ;;
  report-of-comparisons)
    input=$out/comparisons.yam
    { echo '<?xml version="1.0"?>'; echo '<section id="comparisons"><title>Comparisons</title>'; comparisons
      echo '</section>'; } >"$input" ;;
  byte-order-mark)
    input=$out/marked.xml
    printf '\xEF\xBB\xBF<?xml version="1.0" encoding="UTF-8"?>\n<!DOCTYPE a [<!ELEMENT a (#PCDATA)>]>\n<a>x</a>\n' >"$input"
    expected_output=("valid") ;;
  unsupported-version)
    input=$out/version.xml
    printf '<?xml version="0 mm"?>\n<a/>\n' >"$input"
    expected_status=1
    expected_output=('error: The XML version "0 mm" is not supported.' "at line 1 and column 15") ;;
  recursive-parameter-entities)
    # The first declaration loses its reference to %b; (nothing is declared yet), and %b; then refers to it.
    input=$out/recursive.xml
    printf '<!DOCTYPE r [\n<!ENTITY %% a "x%%b;">\n<!ENTITY %% b "y%%a;">\n<!ELEMENT r ANY>\n]>\n<r/>\n' >"$input"
    expected_status=1
    expected_output=('error: The XML parameter entity "%b;" refers to itself, directly or through other entities.'
                     "at line 3 and column 16") ;;
  *) fail "unknown case $case_name" ;;
esac
size=$(wc -c <"$input")
echo "$case_name: $input, $size bytes"

set +e
if [[ $case_name == report-of-comparisons ]]; then
  "${runner[@]}" "$tool" "$input" --text "$out/report.txt" >"$out/stdout" 2>"$out/stderr"
else
  "${runner[@]}" "$tool" "$input" >"$out/stdout" 2>"$out/stderr"
fi
status=$?
set -e
echo "exit code $status"; cat "$out/stdout"; cat "$out/stderr" >&2

[[ $status == "$expected_status" ]] || fail "exit code $status, expected $expected_status"
for expected in "${expected_output[@]}"; do
  grep -qF -- "$expected" "$out/stdout" || fail "the output lacks \"$expected\""
done
if [[ $case_name == report-of-comparisons ]]; then
  [[ ! -s $out/stderr ]] || fail "docrender wrote to standard error"
  # Every comparison reaches the text: count the "<" signs.
  signs=$(tr -cd '<' <"$out/report.txt" | wc -c)
  [[ $signs == 70000 ]] || fail "the text holds $signs of the 70000 \"<\" signs"
fi
echo "as expected"
