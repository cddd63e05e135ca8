#!/usr/bin/env bash
# The docrender tool as a user runs it, on the sample reports:
#   docrender-test.sh SAMPLE SAMPLES SCRATCH RUNNER... -- DOCRENDER
# The samples emission-study (the standard dialect), workbench-report (the workbench's elements) and
# byte-order-mark (saved with the UTF-8 mark before its XML declaration) must render to HTML, text and page images,
# with their texts and images, and a page that Debian's tidy reads; so must nested-to-the-limit, a report made here
# whose notes nest as deeply as docrender allows. Any other sample is one that docrender must refuse with exit code
# 1 and a message naming the place of the fault on standard error, writing nothing: nested-beyond-the-limit, made
# here one level deeper, at the line and column of its deepest element.
set -euo pipefail
sample=$1 samples=$2 scratch=$3
shift 3
runner=()
while [[ $1 != -- ]]; do runner+=("$1"); shift; done
docrender=$2

fail() { echo "FAILED: $*" >&2; exit 1; }

out="$scratch/docrender-$sample"
rm -rf "$out"
mkdir -p "$out"
input="$samples/$sample.yam"

# nested_notes DEPTH FILE: a report in the workbench's dialect whose elements nest DEPTH levels deep, one element
# to a line, the element at level k on line k + 1. The notes have ids, so that each takes two levels of the
# formatted document, and the deepest element is an example slot, which takes six.
nested_notes() {
  awk -v depth="$1" 'BEGIN {
    print "<?xml version=\"1.0\"?>"
    print "<section><title>Nested notes</title>"
    for (level = 2; level <= depth - 2; ++level) printf "<note id=\"note%d\">\n", level
    printf "<para>The deepest note <tam_exampletextslot icon=\"User\" label=\"Depth\" value=\"%d\"/></para>\n", depth
    for (level = 2; level <= depth - 2; ++level) print "</note>"
    print "</section>"
  }' >"$2"
}

# What a reader finds in the text of each sample that renders, and the images its page shows.
case $sample in
  emission-study)
    texts=("Electrostatic precipitator" 'Emission Study: Costs < Limits & "Quotes"')
    images=4 ;;
  workbench-report)
    # Out of the workbench no object is live: objects and slots show the identifiers the report holds.
    texts=("Kiln Stack Controls" "of object <:0000002a:00000001:00000002:00000003:> removes"
           "slot ComplianceDate of object <:0000002a:00000001:00000002:00000004:>"
           "select Installation.Kiln in the Objects pane of the Case window and press Recalculate."
           "Gas flow & temperature" "12,500 acfm < permit limit" "Removal efficiency" "99.5 %")
    # The icons of the two slot states.
    images=2
    # The slot samples are tables inside a paragraph, which the HTML export writes within the paragraph's tags;
    # tidy warns about that nesting, so only its errors count.
    tidy_warnings_count=no ;;
  absurd-lengths)
    # Formatting codes with lengths beyond any page are laid out within the lengths a document can have.
    texts=("Formatting codes passed through unchanged" "row-a" "cell-g" "Huge indent" "Tiny font" "bulleted"
           "The end of the report.")
    images=0
    # Ten metres of indent are some five thousand spaces of text, not gigabytes.
    max_text_bytes=100000 ;;
  byte-order-mark)
    texts=("Saved with a byte-order mark" "The report reads as any other.")
    images=0 ;;
  nested-to-the-limit | nested-beyond-the-limit)
    # The limit, as docrender tells it when it refuses a report far deeper than any it takes.
    nested_notes 10000 "$out/deeper-than-any.yam"
    "${runner[@]}" "$docrender" "$out/deeper-than-any.yam" --text "$out/deeper-than-any.txt" 2>"$out/limit" || true
    limit=$(sed -n 's/.*may nest their elements at most \([0-9][0-9]*\) levels deep.*/\1/p' "$out/limit")
    [[ -n $limit ]] || { cat "$out/limit" >&2; fail "docrender did not refuse a report 10000 levels deep"; }
    echo "reports may nest $limit levels deep"
    input="$out/$sample.yam"
    if [[ $sample == nested-to-the-limit ]]; then
      nested_notes "$limit" "$input"
      texts=("Nested notes" "The deepest note" "Depth")
      # The notes' icon and the slot's, each written once.
      images=2
      # The slot is a table inside a paragraph, as in workbench-report: only tidy's errors count.
      tidy_warnings_count=no
    else
      nested_notes $((limit + 1)) "$input"
      texts=()
      place="at line $((limit + 1)) and column 24"
    fi ;;
  *) texts=() ;;
esac

set +e
"${runner[@]}" "$docrender" "$input" --html "$out/report.html" \
  --text "$out/report.txt" --pages "$out/pages" >"$out/stdout" 2>"$out/stderr"
status=$?
set -e
echo "exit code $status"; cat "$out/stdout"; cat "$out/stderr" >&2

if [[ ${#texts[@]} == 0 ]]; then
  [[ $status == 1 ]] || fail "docrender should refuse $sample.yam with exit code 1"
  grep -q "^docrender: " "$out/stderr" || fail "no message on standard error"
  grep -q "at line [0-9]* and column [0-9]*" "$out/stderr" || fail "the message does not name the place"
  [[ -z ${place:-} ]] || grep -qF "$place" "$out/stderr" || fail "the message does not name $place"
  [[ ! -e $out/report.html && ! -e $out/report.txt && ! -e $out/pages ]] || fail "a refused report wrote output"
  echo "refused as it should be"
  exit 0
fi

[[ $status == 0 ]] || fail "docrender failed on $sample.yam"
[[ ! -s $out/stderr ]] || fail "docrender wrote to standard error"
pages=$(tr -d '\r' <"$out/stdout" | sed -n 's/^\([0-9][0-9]*\) pages$/\1/p')
[[ -n $pages && $pages -ge 1 ]] || fail "docrender did not say how many pages it wrote"
[[ $(ls "$out/pages" | wc -l) == "$pages" ]] || fail "$pages pages reported, but the folder holds $(ls "$out/pages")"
is_jpeg() { [[ $(head -c 3 "$1" | od -An -tx1 | tr -d ' ') == ffd8ff ]]; }
for ((page = 1; page <= pages; page++)); do
  file=$(printf '%s/pages/page-%03d.jpg' "$out" "$page")
  is_jpeg "$file" || fail "$file is no JPEG file"
done

[[ $(stat -c %s "$out/report.txt") -le ${max_text_bytes:-10000000} ]] || fail "the text is larger than it can be"
# The text as one line, so that a wrapped line does not hide a phrase.
text=$(tr -s '\r\n' '  ' <"$out/report.txt" | tr -s ' ')
for expected in "${texts[@]}"; do
  [[ $text == *"$expected"* ]] || fail "the text lacks \"$expected\""
done
# Each image the page shows is a file of its own beside it; one that cannot be read would be the error image, the
# same for all.
for ((image = 1; image <= images; image++)); do
  grep -q "<img src=\"report_Image_$image.jpg\"" "$out/report.html" || fail "the page does not show image $image"
  is_jpeg "$out/report_Image_$image.jpg" || fail "image $image is no JPEG file"
done
[[ ! -e "$out/report_Image_$((images + 1)).jpg" ]] || fail "the page shows more than $images images"

# A real HTML parser reads the page. The export writes HTML without the accessibility attributes of later HTML
# versions, which tidy mentions; anything else it reports is a fault.
command -v tidy >/dev/null || fail "tidy is not installed (scripts/setup.sh installs it)"
set +e
tidy -q -e -latin1 "$out/report.html" 2>"$out/tidy"
tidy_status=$?
set -e
cat "$out/tidy"
[[ $tidy_status -le 1 ]] || fail "tidy found errors in the page"
if [[ ${tidy_warnings_count:-yes} == yes ]] && grep -v -e 'lacks "alt" attribute' -e 'lacks "summary" attribute' "$out/tidy" | grep -q .; then
  fail "tidy found faults in the page"
fi
echo "rendered $pages pages, HTML and text"
