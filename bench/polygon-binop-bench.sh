#!/usr/bin/env bash
# Polygon boolean operations against Clipper (Debian's libpolyclipping, built natively) on the same random
# polygons, the two programs taking turns; prints the best operations per second of each side, their ratio
# (ours / Clipper; above 1 ours is faster) and the ratio of the best times (ours / Clipper; below 1 ours is faster). First checks that the two agree: for each size and operation the
# output elements of all results (within 2 %) and, up to 100 vertices, the even-odd area they enclose (within
# 1e-4 of it: Clipper works on coordinates rounded to 1/1024); a disagreement ends the benchmark with exit code 1.
# Usage: bench/polygon-binop-bench.sh [build folder, default build-bench]
set -euo pipefail
source "$(dirname "$0")/bench-common.sh"
bench_build "${1:-$bench_root/build-bench}" RelWithDebInfo polygon_binop_bench
ours=$(bench_ours polygon_binop_bench)
native=$bench_build_dir/bench/polygon_binop_clipper_bench
g++ -O2 -std=c++17 -I "$bench_root" -o "$native" "$bench_root/bench/PolygonBinopClipperBench.cpp" -lpolyclipping

checks=$bench_data/checks
"$WINE64" "$ours" --areas >"$checks"
"$native" --areas >>"$checks"
echo "Results of ours and Clipper, all pairs of each size added up:"
awk '$2 ~ /^[0-9]+$/ { key = $2 " " $3; elements[$1, key] = $5; area[$1, key] = $6; keys[key] = 1 }
  END { bad = 0
        for (key in keys) { split(key, k, " ")
          e = elements["ours", key] / elements["clipper", key]; ok = e > 0.98 && e < 1.02
          a = area["clipper", key]
          if (a >= 0) { d = area["ours", key] / a - 1; ok = ok && d < 1e-4 && d > -1e-4 }
          printf "  %5d vertices  %-12s elements %9d %9d  area %14.1f %14.1f  %s\n", k[1], k[2],
            elements["ours", key], elements["clipper", key], area["ours", key], a, ok ? "agree" : "DISAGREE"
          bad += !ok }
        exit bad > 0 }' "$checks" | sort -n || { echo "ours and Clipper disagree" >&2; exit 1; }

runs=$bench_data/runs
for _ in $(seq "$bench_rounds"); do
  "$WINE64" "$ours" >>"$runs"
  "$native" >>"$runs"
done
grep retried "$runs" | tail -1

echo "Polygon booleans: $bench_rounds rounds, ours under wine64 with a persistent wineserver, Clipper native."
echo "best operations per second of ours and of Clipper, their ratio (ours / Clipper, above 1 ours is faster) and"
echo "the ratio of the best times of the same work (ours / Clipper, below 1 ours is faster):"
awk '$2 ~ /^[0-9]+$/ { key = $2 " " $3; if ($4 > best[$1, key]) best[$1, key] = $4; keys[key] = 1 }
  END { for (key in keys) { split(key, k, " ")
          printf "  %5d vertices  %-12s %8.1f %8.1f %6.2f  time %6.2f\n", k[1], k[2], best["ours", key],
            best["clipper", key], best["ours", key] / best["clipper", key], best["clipper", key] / best["ours", key] } }' \
  "$runs" | sort -n
