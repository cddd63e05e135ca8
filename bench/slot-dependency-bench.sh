#!/usr/bin/env bash
# The cost of one slot read by many others (bench/slot-dependencies/slots.tam): 20,000, 40,000 and 80,000 points
# each read a shared total, the total changes, each is read again, and the points go. The action runs through
# tam_lua_bench, which times the run of the action alone; the time per point stays the same when the cost grows in
# proportion to the number of readers. Given a second build folder (say, one of an earlier commit), both take
# turns, round after round, so that a change in the machine's load falls on both alike; the best time of each is
# printed. A run that fails prints its error instead of a time.
# Usage: bench/slot-dependency-bench.sh [build folder, default build-bench] [earlier build folder]
#        (BENCH_ROUNDS: rounds, default 3)
set -euo pipefail
source "$(dirname "$0")/bench-common.sh"
rounds=${BENCH_ROUNDS:-3}
bench_build_targets "${1:-$bench_root/build-bench}" RelWithDebInfo tam_lua_bench
sides=("$bench_build_dir")
if [[ -n ${2:-} ]]; then
  bench_build_targets "$2" RelWithDebInfo tam_lua_bench
  sides+=("$bench_build_dir")
fi
source "$bench_root/scripts/wine-env.sh" "${sides[0]}/wineprefix"
wine_prepare_prefix
wineserver -p >/dev/null 2>&1 || true
program=$(winepath_of "$bench_root/bench/slot-dependencies/slots.gam")
sizes="20000 40000 80000"
declare -A failed

for _ in $(seq "$rounds"); do
  for size in $sizes; do
    for side in "${!sides[@]}"; do
      output=$("$WINE64" "${sides[$side]}/bench/tam_lua_bench.exe" "$program" "Points$size" 2>&1 </dev/null || true)
      seconds=$(awk '$1 == "seconds" { print $2 }' <<<"$output" | tr -d '\r')
      if [[ -n $seconds ]]; then
        bench_record "$size" "$side" "$seconds"
      else
        failed[$size,$side]=$(tr -d '\r' <<<"$output" | grep -m1 -i 'error' || echo "failed")
      fi
    done
  done
done

echo "One slot read by many: $rounds rounds, best time of each; load before the last round:" \
  "$(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) processors."
for side in "${!sides[@]}"; do
  echo
  echo "${sides[$side]}:"
  printf '%8s %10s %14s\n' points seconds "us per point"
  for size in $sizes; do
    best=$(bench_best "$size" "$side")
    if [[ -n $best ]]; then
      awk -v n="$size" -v s="$best" 'BEGIN { printf "%8d %10.4f %14.2f\n", n, s, s * 1e6 / n }'
    else
      printf '%8d   %s\n' "$size" "${failed[$size,$side]:-failed}"
    fi
  done
done
