#!/usr/bin/env bash
# The docrender tool as a user runs it, on the sample reports:
#   docrender-test.sh CASE SAMPLES SCRATCH RUNNER... -- DOCRENDER
# CASE "renders" renders emission-study.yam to HTML, text and page images and checks the page with Debian's tidy;
# any other CASE is the base name of a sample that docrender must refuse with exit code 1 and a message naming the
# place of the fault on standard error, writing nothing.
set -euo pipefail
case=$1 samples=$2 scratch=$3
shift 3
runner=()
while [[ $1 != -- ]]; do runner+=("$1"); shift; done
docrender=$2

fail() { echo "FAILED: $*" >&2; exit 1; }

out="$scratch/docrender-$case"
rm -rf "$out"
mkdir -p "$out"
set +e
"${runner[@]}" "$docrender" "$samples/${case/renders/emission-study}.yam" --html "$out/report.html" \
  --text "$out/report.txt" --pages "$out/pages" >"$out/stdout" 2>"$out/stderr"
status=$?
set -e
echo "exit code $status"; cat "$out/stdout"; cat "$out/stderr" >&2

if [[ $case != renders ]]; then
  [[ $status == 1 ]] || fail "docrender should refuse $case.yam with exit code 1"
  grep -q "^docrender: " "$out/stderr" || fail "no message on standard error"
  grep -q "at line [0-9]* and column [0-9]*" "$out/stderr" || fail "the message does not name the place"
  [[ ! -e $out/report.html && ! -e $out/report.txt && ! -e $out/pages ]] || fail "a refused report wrote output"
  echo "refused as it should be"
  exit 0
fi

[[ $status == 0 ]] || fail "docrender failed on the sample report"
[[ ! -s $out/stderr ]] || fail "docrender wrote to standard error"
pages=$(tr -d '\r' <"$out/stdout" | sed -n 's/^\([0-9][0-9]*\) pages$/\1/p')
[[ -n $pages && $pages -ge 1 ]] || fail "docrender did not say how many pages it wrote"
[[ $(ls "$out/pages" | wc -l) == "$pages" ]] || fail "$pages pages reported, but the folder holds $(ls "$out/pages")"
for ((page = 1; page <= pages; page++)); do
  file=$(printf '%s/pages/page-%03d.jpg' "$out" "$page")
  [[ $(head -c 3 "$file" | od -An -tx1 | tr -d ' ') == ffd8ff ]] || fail "$file is no JPEG file"
done
grep -q "Electrostatic precipitator" "$out/report.txt" || fail "the text lacks the table"
grep -q '<img src="report_Image_1.jpg"' "$out/report.html" || fail "the page shows no image"

# A real HTML parser reads the page. The export writes HTML without the accessibility attributes of later HTML
# versions, which tidy mentions; anything else it reports is a fault.
command -v tidy >/dev/null || fail "tidy is not installed (scripts/setup.sh installs it)"
set +e
tidy -q -e -latin1 "$out/report.html" 2>"$out/tidy"
tidy_status=$?
set -e
cat "$out/tidy"
[[ $tidy_status -le 1 ]] || fail "tidy found errors in the page"
if grep -v -e 'lacks "alt" attribute' -e 'lacks "summary" attribute' "$out/tidy" | grep -q .; then
  fail "tidy found faults in the page"
fi
echo "rendered $pages pages, HTML and text"
