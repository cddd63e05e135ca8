#!/usr/bin/env bash
# Report layout speed: builds the benchmark in a build folder (default build-bench, made when missing) and runs it
# under wine. It lays out a generated report of about 500 A4 pages and one of half that size, and prints pages per
# second for each: equal figures mean the layout's cost grows in proportion to the document.
# Usage: bench/document-layout-bench.sh [build folder]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-bench}
case $build in /*) ;; *) build=$PWD/$build ;; esac

if [[ ! -f $build/build.ninja ]]; then
  cmake -G Ninja -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw64.cmake" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" -j4 --target document_layout_bench >/dev/null
"$root/scripts/wine-run" "$build/wineprefix" "$build/bench/document_layout_bench.exe"
