#!/usr/bin/env bash
# The tree list's speed with 10,000 rows: builds the benchmark in a build folder (default build-bench, made when
# missing) and runs it under wine; it prints the time per operation.
# Usage: bench/list-glyph-bench.sh [build folder]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-bench}
case $build in /*) ;; *) build=$PWD/$build ;; esac

if [[ ! -f $build/build.ninja ]]; then
  cmake -G Ninja -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw64.cmake" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" -j4 --target list_glyph_bench >/dev/null
"$root/scripts/wine-run" "$build/wineprefix" "$build/bench/list_glyph_bench.exe"
