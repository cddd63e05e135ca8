#!/usr/bin/env bash
# Polygon boolean operations against Clipper (Debian's libpolyclipping, built natively) on the same random
# polygons, the two programs taking turns; prints the ratio of the best operations per second of each side
# (ours / Clipper; above 1 ours is faster).
# Usage: bench/polygon-binop-bench.sh [build folder, default build-bench]
set -euo pipefail
source "$(dirname "$0")/bench-common.sh"
bench_build "${1:-$bench_root/build-bench}" RelWithDebInfo polygon_binop_bench
ours=$(bench_ours polygon_binop_bench)
native=$bench_build_dir/bench/polygon_binop_clipper_bench
g++ -O2 -std=c++17 -o "$native" "$bench_root/bench/PolygonBinopClipperBench.cpp" -lpolyclipping

runs=$bench_data/runs
for _ in $(seq "$bench_rounds"); do
  "$WINE64" "$ours" >>"$runs"
  "$native" >>"$runs"
done
grep retried "$runs" | tail -1

echo "Polygon booleans: $bench_rounds rounds, ours under wine64 with a persistent wineserver, Clipper native."
echo "ratio of the best operations per second, ours / Clipper (above 1 ours is faster):"
awk '$2 ~ /^[0-9]+$/ { key = $2 " " $3; if ($4 > best[$1, key]) best[$1, key] = $4; keys[key] = 1 }
  END { for (key in keys) { split(key, k, " ")
          printf "  %5d vertices  %-12s %8.1f %8.1f %6.2f\n", k[1], k[2], best["ours", key], best["clipper", key],
            best["ours", key] / best["clipper", key] } }' "$runs" | sort -n
