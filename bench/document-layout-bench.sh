#!/usr/bin/env bash
# Report layout speed: builds the benchmark in a build folder (default build-bench, made when missing) and runs it
# under wine. It lays out a generated report of about 500 A4 pages and one of half that size, two reports of long
# tables and listings, and reports of 10,000, 20,000 and 40,000 sibling sections, and prints pages per second for
# each: equal figures mean the layout's cost grows in proportion to the document.
# Usage: bench/document-layout-bench.sh [build folder]
set -euo pipefail
source "$(dirname "$0")/bench-common.sh"
bench_build_targets "${1:-$bench_root/build-bench}" RelWithDebInfo document_layout_bench
"$bench_root/scripts/wine-run" "$bench_build_dir/wineprefix" "$(bench_ours document_layout_bench)" \
  25 50 long2500 long5000 siblings10000 siblings20000 siblings40000
