#!/usr/bin/env bash
# The object browser's rebuild after an edit, on the example model with 100, 1,000, 10,000 and 100,000 more
# emission units: builds the benchmark in a build folder (default build-bench, made when missing), runs it under
# wine in a copy of examples/ and prints the median time of an edit and its rebuild with the pane on the facility
# and on the list, and of the pane opening the list; first with units the model names, then with named units
# (bench/ObjectBrowserRefreshBench.cpp says why). Further arguments replace the counts, as the program takes them.
# Usage: bench/object-browser-bench.sh [build folder [counts...]]
set -euo pipefail
source "$(dirname "$0")/bench-common.sh"
bench_build_targets "${1:-$bench_root/build-bench}" RelWithDebInfo object_browser_bench
shift || true
run="$bench_data/example"
cp -r "$bench_root/examples" "$run"
cp "$(bench_ours object_browser_bench)" "$run/"
cd "$run"
"$bench_root/scripts/wine-run" "$bench_build_dir/wineprefix" ./object_browser_bench.exe "$@"
