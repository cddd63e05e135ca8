#!/usr/bin/env bash
# The memory that rendering a report to text takes, in bytes per byte of the report: generated reports made like the
# example model's (bench/make-large-report.sh) of some megabytes each, rendered by docrender --text as a user runs
# it, whose peak resident memory a native helper measures (wine's own share included, and once without it: beyond
# docrender's peak on the smallest report); and by report_memory_bench, which prints the peak the memory manager
# held in each stage (reading the report, the text export). The two reports of different sizes show whether the
# memory grows in proportion to the report. Prints the time of each docrender run too: the best of the rounds.
# Usage: bench/report-memory-bench.sh [build folder, default build-bench] [MEGABYTES...]   (default 8 32)
set -euo pipefail
source "$(dirname "$0")/bench-common.sh"
bench_build_targets "${1:-$bench_root/build-bench}" RelWithDebInfo docrender report_memory_bench
shift || true
sizes=("$@")
((${#sizes[@]})) || sizes=(8 32)
bench_measure=$bench_build_dir/bench/measure
mkdir -p "$bench_build_dir/bench"
gcc -O2 -Wall -Wextra -o "$bench_measure" "$bench_root/bench/measure.c"
source "$bench_root/scripts/wine-env.sh" "$bench_build_dir/wineprefix"
wine_prepare_prefix
wineserver -p >/dev/null 2>&1 || true
"$WINE64" cmd /c exit </dev/null >/dev/null 2>&1 || true
docrender=$bench_build_dir/tools/docrender/docrender.exe
stages=$(bench_ours report_memory_bench)

# The floor: docrender on a report of a few lines, which needs next to nothing beyond starting.
printf '<?xml version="1.0"?>\n<section><title>Floor</title><para>A report of one line.</para></section>\n' \
  >"$bench_data/floor.yam"
for _ in $(seq "$bench_rounds"); do
  bench_run_whole floor docrender "$WINE64" "$docrender" "$(winepath_of "$bench_data/floor.yam")" \
    --text "$(winepath_of "$bench_data/floor.txt")"
done
floor=$(bench_least_kb floor docrender)

for size in "${sizes[@]}"; do
  report=$bench_data/report-$size.yam
  "$bench_root/bench/make-large-report.sh" "$size" "$report"
  for _ in $(seq "$bench_rounds"); do
    bench_run_whole "text-$size" docrender "$WINE64" "$docrender" "$(winepath_of "$report")" \
      --text "$(winepath_of "$bench_data/report-$size.txt")"
  done
  "$WINE64" "$stages" "$(winepath_of "$report")" | tr -d '\r' | sed "s/^/  report_memory_bench $size MB: /"
done

echo "docrender --text on generated reports: $bench_rounds rounds each, under wine64 with a persistent wineserver;"
echo "peak resident memory of the whole process (the least of the rounds) and the best time."
echo "docrender on a report of one line: $floor KB."
for size in "${sizes[@]}"; do
  bytes=$(stat -c %s "$bench_data/report-$size.yam")
  awk -v n="$size" -v b="$bytes" -v kb="$(bench_least_kb "text-$size" docrender)" -v f="$floor" \
    -v s="$(bench_best "text-$size" docrender)" 'BEGIN {
      printf "report of %d MB (%d bytes): peak %d KB = %.1f bytes per report byte (%.1f beyond the one-line report), %.2f s\n",
        n, b, kb, kb * 1024 / b, (kb - f) * 1024 / b, s
    }'
done
