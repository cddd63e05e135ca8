#!/usr/bin/env bash
# The language front end's speed over a generated 50,000-line source: builds the benchmark in a build folder
# (default build-bench, made when missing) and runs it under wine.
# Usage: bench/tam-parser-bench.sh [build folder]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-bench}
case $build in /*) ;; *) build=$PWD/$build ;; esac

if [[ ! -f $build/build.ninja ]]; then
  cmake -G Ninja -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw64.cmake" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" --target tam_parser_bench >/dev/null
"$root/scripts/wine-run" "$build/wineprefix" "$build/bench/tam_parser_bench.exe"
