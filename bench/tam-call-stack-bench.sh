#!/usr/bin/env bash
# Native stack use of TAM calls, in an optimised and in an unoptimised build: builds the benchmark in two build
# folders (default build-bench and build-bench-debug, made when missing) and runs each under wine.
# Usage: bench/tam-call-stack-bench.sh [optimised build folder] [unoptimised build folder]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

run_in() {
  local build=$1 type=$2
  case $build in /*) ;; *) build=$PWD/$build ;; esac
  if [[ ! -f $build/build.ninja ]]; then
    cmake -G Ninja -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw64.cmake" \
      -DCMAKE_BUILD_TYPE="$type" >/dev/null
  fi
  cmake --build "$build" --target tam_call_stack_bench >/dev/null
  echo "== $type"
  "$root/scripts/wine-run" "$build/wineprefix" "$build/bench/tam_call_stack_bench.exe"
}

run_in "${1:-$root/build-bench}" RelWithDebInfo
run_in "${2:-$root/build-bench-debug}" Debug
