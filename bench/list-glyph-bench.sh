#!/usr/bin/env bash
# The tree list's speed with 10,000 rows: builds the benchmark in a build folder (default build-bench, made when
# missing) and runs it under wine; it prints the time per operation.
# Usage: bench/list-glyph-bench.sh [build folder]
set -euo pipefail
source "$(dirname "$0")/bench-common.sh"
bench_build_targets "${1:-$bench_root/build-bench}" RelWithDebInfo list_glyph_bench
"$bench_root/scripts/wine-run" "$bench_build_dir/wineprefix" "$(bench_ours list_glyph_bench)"
