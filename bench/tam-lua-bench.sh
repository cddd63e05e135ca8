#!/usr/bin/env bash
# The language against Lua 5.4 on the same programs (tam-vs-lua/programs.tam and programs.lua): an integer loop,
# a float expression loop, string building, list building and iteration, and recursive member calls (a member
# function of one object calling members of itself and of another object, with arguments and results).
#
# Two methods, side by side:
# - in-process: our side (tam_lua_bench, which compiles the program list through the program object as tamrun does)
#   times the run of the action alone, Lua's side the run of the chunk (bench/LuaPeer.c);
# - whole process: the wall-clock time of the whole process, less that of the same process running the empty program
#   Empty: our side is tam_lua_bench under wine (process start, units, built-ins, compilation of the run-time library
#   and of the program list, the run, the end), Lua's side `lua5.4 programs.lua PROGRAM`.
# Each round runs every program once per side and method, the sides taking turns; the best time of each is kept. The
# script checks that both computed the same result and prints the ratios (ours / Lua; below 1 ours is faster), and
# what our empty program spends before its run.
# Usage: bench/tam-lua-bench.sh [build folder, default build-bench]    (BENCH_ROUNDS: rounds, at least 5)
set -euo pipefail
source "$(dirname "$0")/bench-common.sh"
bench_build "${1:-$bench_root/build-bench}" RelWithDebInfo tam_lua_bench
ours=$(bench_ours tam_lua_bench)
rounds=$((bench_rounds < 5 ? 5 : bench_rounds))
programs_dir=$bench_root/bench/tam-vs-lua
programs="IntegerLoop FloatLoop StringBuilding ListBuilding Recursion"
declare -A ours_result lua_result

# Records our start-up figures of the last run (seconds) under NAME.
record_startup() {
  local key
  for key in units builtins compile; do
    bench_record "$1" "ours-$key" "$(bench_field "$key" | tr -d "\r")"
  done
}

for _ in $(seq "$rounds"); do
  for program in $programs Empty; do
    bench_run "$program" ours "$WINE64" "$ours" "$(winepath_of "$programs_dir/programs.gam")" "$program"
    ours_result[$program]=$(bench_field result | tr -d "\r")
    bench_record "$program" ours-whole "${bench_measured% *}"
    record_startup "$program"
    bench_run "$program" lua "$bench_lua_peer" run "$programs_dir/programs.lua" "$program"
    lua_result[$program]=$(bench_field result)
    bench_run_whole "$program" lua-whole lua5.4 "$programs_dir/programs.lua" "$program"
  done
done

echo "TAM programs against Lua 5.4: $rounds rounds, ours and Lua taking turns on the same programs; best time of each"
echo "side. Ours: $bench_build_dir, under wine64 with a persistent wineserver; Lua 5.4 native. Load before the"
echo "last round: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) processors."
echo
echo "In-process (the run of the program alone, timed by each side):"
printf '%-16s %9s %9s %7s   %s\n' program "ours s" "lua s" ratio results
for program in $programs; do
  same="equal"
  [[ ${ours_result[$program]} == "${lua_result[$program]}" ]] ||
    same="DIFFER: ${ours_result[$program]} / ${lua_result[$program]}"
  awk -v n="$program" -v o="$(bench_best "$program" ours)" -v p="$(bench_best "$program" lua)" -v s="$same" \
    'BEGIN { printf "%-16s %9.4f %9.4f %7.2f   %s\n", n, o, p, o / p, s }'
done
echo
ours_empty=$(bench_best Empty ours-whole)
lua_empty=$(bench_best Empty lua-whole)
echo "Whole process, less the empty program's (ours $(printf %.4f "$ours_empty") s, lua $(printf %.4f "$lua_empty") s):"
printf '%-16s %9s %9s %7s\n' program "ours s" "lua s" ratio
for program in $programs; do
  awk -v n="$program" -v o="$(bench_best "$program" ours-whole)" -v oe="$ours_empty" \
    -v p="$(bench_best "$program" lua-whole)" -v pe="$lua_empty" \
    'BEGIN { printf "%-16s %9.4f %9.4f %7.2f\n", n, o - oe, p - pe, (o - oe) / (p - pe) }'
done
echo
awk -v w="$ours_empty" -v u="$(bench_best Empty ours-units)" -v b="$(bench_best Empty ours-builtins)" \
  -v c="$(bench_best Empty ours-compile)" 'BEGIN {
    printf "Our empty program, %.4f s: units database %.4f s, built-in routines %.4f s, compilation of the\n", w, u, b
    printf "run-time library and the program list %.4f s; the rest, %.4f s, is the start and end of the process.\n",
      c, w - u - b - c }'
