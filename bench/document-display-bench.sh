#!/usr/bin/env bash
# The document display's relayout on resizing: builds the benchmark in a build folder (default build-bench, made
# when missing) and runs it under wine. It lays a generated report of about 100 A4 pages out in the display glyph
# at four window widths and prints the best of three relayouts for each.
# Usage: bench/document-display-bench.sh [build folder]
set -euo pipefail
source "$(dirname "$0")/bench-common.sh"
bench_build_targets "${1:-$bench_root/build-bench}" RelWithDebInfo document_display_bench
"$bench_root/scripts/wine-run" "$bench_build_dir/wineprefix" "$(bench_ours document_display_bench)"
