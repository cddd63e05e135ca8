#!/usr/bin/env bash
# XML parsing with DTD validation against xmllint: builds our benchmark in a build folder (default build-bench,
# made when missing), lets it generate DTD-valid documents of 1 MB and 10 MB and time itself on them, then times
# `xmllint --valid --noout` and our xmlcheck tool (whole process under wine) on the same files and prints ratios.
# Usage: bench/xml-parse-bench.sh [build folder]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-bench}
case $build in /*) ;; *) build=$PWD/$build ;; esac

if ! command -v xmllint >/dev/null; then
  sudo=(); [[ $(id -u) -ne 0 ]] && sudo=(sudo)
  "${sudo[@]}" apt-get update -qq </dev/null
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq libxml2-utils </dev/null
fi

if [[ ! -f $build/build.ninja ]]; then
  cmake -G Ninja -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw64.cmake" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" --target xml_parse_bench xmlcheck >/dev/null

data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
run() { "$root/scripts/wine-run" "$build/wineprefix" "$@"; }

# Best of three wall-clock runs of a command, in seconds.
best_of_three() {
  local best=
  for _ in 1 2 3; do
    local start end
    start=$(date +%s.%N)
    "$@" >/dev/null
    end=$(date +%s.%N)
    best=$(awk -v b="$best" -v s="$start" -v e="$end" 'BEGIN { t = e - s; print (b == "" || t < b) ? t : b }')
  done
  echo "$best"
}

ours=$(run "$build/bench/xml_parse_bench.exe" "$(printf 'Z:%s' "$data")")
echo "$ours"
run "$build/tools/xmlcheck/xmlcheck.exe" "Z:$data/bench-1MB.xml" >/dev/null   # warm the wine server
echo
for name in bench-1MB bench-10MB; do
  file=$data/$name.xml
  mb=$(awk -v s="$(stat -c %s "$file")" 'BEGIN { printf "%.2f", s / 1e6 }')
  lint=$(best_of_three xmllint --valid --noout "$file")
  check=$(best_of_three run "$build/tools/xmlcheck/xmlcheck.exe" "Z:$file")
  parse=$(echo "$ours" | awk -v f="$name.xml" '$2 == "parse" && $3 == f { print $6 }')
  tree=$(echo "$ours" | awk -v f="$name.xml" '$2 == "tree" && $3 == f { print $6 }')
  awk -v n="$name" -v mb="$mb" -v l="$lint" -v c="$check" -v p="$parse" -v t="$tree" 'BEGIN {
    printf "%s: xmllint --valid --noout %.3f s (%.1f MB/s); xmlcheck under wine %.3f s (%.1f MB/s)\n", n, l, mb / l, c, mb / c
    printf "%s: in-process parse+validate %.3f s = %.2fx xmllint; with tree %.3f s = %.2fx xmllint (above 1 is faster)\n",
      n, p, l / p, t, l / t
  }'
done
