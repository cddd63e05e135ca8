#!/usr/bin/env bash
# docrender against Apache FOP on the same long document: a generated report of about 240 A4 pages (chapters,
# sections, paragraphs with bold and italic words, lists, notes, tables and listings) and equivalent XSL-FO
# documents (bench/DocRenderBenchDocuments.cpp writes them). Each side renders it to page images at 96 dots per
# inch, as 24-bit RGB PNG files on both sides (docrender --pages --png; fop -png with colour mode rgb), and to text
# (docrender --text; fop -txt). FOP's text output puts every glyph on a character grid and overwrites or drops
# text set in proportional or larger fonts, so FOP gets the text document as docrender's text export lays out
# every report: one fixed-pitch font of 10 points, no bold or italic, a column 165.1 mm wide. Both text outputs are
# then checked for every heading, paragraph, list item, note, table row and listing line of the report, in
# order; docrender's must hold them all. FOP's text output still loses table rows and listing lines that it sets
# over each other: the check says how many it holds, and the text figures compare the work of the whole document
# all the same. The whole process is timed on both sides, reading the document included; the two take turns.
# Prints the best times, the pages each side made, the bytes of the images and how many times faster docrender is
# per page. Without FOP (Debian package fop) it says so and times docrender alone.
# Usage: bench/docrender-bench.sh [build folder, default build-bench]   (BENCH_CHAPTERS: chapters, default 25)
set -euo pipefail
source "$(dirname "$0")/bench-common.sh"
bench_build "${1:-$bench_root/build-bench}" RelWithDebInfo docrender
ours=$bench_build_dir/tools/docrender/docrender.exe
peer=yes
command -v fop >/dev/null || peer=
chapters=${BENCH_CHAPTERS:-25}

documents=$bench_data/documents
g++ -O2 -Wall -Wextra -o "$documents" "$bench_root/bench/DocRenderBenchDocuments.cpp"
"$documents" "$chapters" "$bench_data/report.yam" "$bench_data/report.fo" "$bench_data/report-text.fo"
report=$(winepath_of "$bench_data/report.yam")
cat >"$bench_data/fop.xconf" <<'XML'
<fop version="1.0"><renderers><renderer mime="image/png"><color-mode>rgb</color-mode></renderer></renderers></fop>
XML

ours_pages=0
peer_pages=0
for _ in $(seq "$bench_rounds"); do
  rm -rf "$bench_data/pages" "$bench_data/png"
  bench_run_whole images ours "$WINE64" "$ours" "$report" --pages "$(winepath_of "$bench_data/pages")" --png
  ours_pages=$(tr -d '\r' <<<"$bench_output" | sed -n 's/^\([0-9][0-9]*\) pages$/\1/p')
  bench_run_whole text ours "$WINE64" "$ours" "$report" --text "$(winepath_of "$bench_data/report.txt")"
  if [[ -n $peer ]]; then
    mkdir -p "$bench_data/png"
    bench_run_whole images fop fop -c "$bench_data/fop.xconf" -dpi 96 -fo "$bench_data/report.fo" \
      -png "$bench_data/png/page.png"
    peer_pages=$(find "$bench_data/png" -name '*.png' | wc -l)
    bench_run_whole text fop fop -fo "$bench_data/report-text.fo" -txt "$bench_data/report-fop.txt"
  fi
done

echo "docrender against Apache FOP: $bench_rounds rounds, the two taking turns on the same document; best time"
echo "of each. Ours: $bench_build_dir, under wine64 with a persistent wineserver; FOP native (Java). Whole"
echo "processes timed by the wall clock, reading the document and starting the program included."
"$documents" --check "$chapters" "$bench_data/report.txt" | sed "s|^$bench_data/report.txt|docrender text|" ||
  { echo "docrender's text misses part of the report" >&2; exit 1; }
echo "docrender images: $(file -b "$bench_data/pages/page-001.png")"
echo "docrender images: $(du -cb "$bench_data"/pages/*.png | tail -1 | cut -f1) bytes"
if [[ -z $peer ]]; then
  echo "Apache FOP is not installed and could not be installed (Debian package fop): the peer is skipped."
  for output in images text; do
    awk -v n="$output" -v o="$(bench_best "$output" ours)" -v p="$ours_pages" \
      'BEGIN { printf "%-7s docrender %8.2f s for %d pages = %.4f s per page\n", n, o, p, o / p }'
  done
  exit 0
fi
"$documents" --check "$chapters" "$bench_data/report-fop.txt" | sed "s|^$bench_data/report-fop.txt|FOP text|" || true
echo "FOP images: $(file -b "$(find "$bench_data/png" -name "*.png" | sort | head -1)")"
echo "FOP images: $(du -cb "$bench_data"/png/*.png | tail -1 | cut -f1) bytes"
echo
printf '%-7s %9s %6s %9s %6s %12s %12s %9s\n' output "ours s" pages "fop s" pages "ours s/page" "fop s/page" "fop/ours"
for output in images text; do
  awk -v n="$output" -v o="$(bench_best "$output" ours)" -v p="$(bench_best "$output" fop)" -v op="$ours_pages" \
    -v pp="$peer_pages" 'BEGIN {
      printf "%-7s %9.2f %6d %9.2f %6d %12.4f %12.4f %9.1f\n", n, o, op, p, pp, o / op, p / pp, (p / pp) / (o / op)
    }'
done
echo "fop/ours: how many times faster docrender is per page (text: per page of each side's page images)."
