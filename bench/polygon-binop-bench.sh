#!/usr/bin/env bash
# Polygon boolean operations against Clipper: builds our benchmark in a build folder (default build-bench, made
# when missing), builds the Clipper comparison natively, runs both on the same polygons and prints the ratio.
# Usage: bench/polygon-binop-bench.sh [build folder]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-bench}
case $build in /*) ;; *) build=$PWD/$build ;; esac

if ! dpkg-query -W -f='${Status}' libpolyclipping-dev 2>/dev/null | grep -q "install ok installed"; then
  sudo=(); [[ $(id -u) -ne 0 ]] && sudo=(sudo)
  "${sudo[@]}" apt-get update -qq </dev/null
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq libpolyclipping-dev </dev/null
fi

if [[ ! -f $build/build.ninja ]]; then
  cmake -G Ninja -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw64.cmake" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" --target polygon_binop_bench >/dev/null

native=$build/bench/polygon_binop_clipper_bench
mkdir -p "$(dirname "$native")"
g++ -O2 -std=c++17 -o "$native" "$root/bench/PolygonBinopClipperBench.cpp" -lpolyclipping

ours=$("$root/scripts/wine-run" "$build/wineprefix" "$build/bench/polygon_binop_bench.exe")
theirs=$("$native")
echo "$ours"
echo "$theirs"
echo
echo "ratio of our operations per second to Clipper's:"
paste <(echo "$ours" | awk '$2 ~ /^[0-9]+$/ {print $2, $3, $4}') \
      <(echo "$theirs" | awk '$2 ~ /^[0-9]+$/ {print $4}') |
  awk '{printf "  %5d vertices  %-12s %6.2f\n", $1, $2, $3 / $4}'
