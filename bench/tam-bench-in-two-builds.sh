#!/usr/bin/env bash
# Runs a language benchmark in an optimised and an unoptimised build, where native stack use differs: builds the
# target in two build folders (default build-bench and build-bench-debug, made when missing) and runs each under
# wine.
# Usage: bench/tam-bench-in-two-builds.sh TARGET [optimised build folder] [unoptimised build folder]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
target=$1

run_in() {
  local build=$1 type=$2
  case $build in /*) ;; *) build=$PWD/$build ;; esac
  if [[ ! -f $build/build.ninja ]]; then
    cmake -G Ninja -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw64.cmake" \
      -DCMAKE_BUILD_TYPE="$type" >/dev/null
  fi
  cmake --build "$build" --target "$target" >/dev/null
  echo "== $type"
  "$root/scripts/wine-run" "$build/wineprefix" "$build/bench/$target.exe"
}

run_in "${2:-$root/build-bench}" RelWithDebInfo
run_in "${3:-$root/build-bench-debug}" Debug
