#!/usr/bin/env bash
# The language against Lua 5.4 on the same programs (tam-vs-lua/programs.tam and programs.lua): an integer loop,
# a float expression loop, string building, list building and iteration, and recursive calls through a member
# function. Our side compiles the program list through the program object and times the run of one action; Lua's
# side times the run of the same program in-process (bench/LuaPeer.c). Both take turns, program by program, for
# the rounds of bench-common.sh; the script checks that both computed the same result and prints the ratio of the
# best times (ours / Lua; below 1 ours is faster).
# Usage: bench/tam-lua-bench.sh [build folder, default build-bench]
set -euo pipefail
source "$(dirname "$0")/bench-common.sh"
bench_build "${1:-$bench_root/build-bench}" RelWithDebInfo tam_lua_bench
ours=$(bench_ours tam_lua_bench)
programs_dir=$bench_root/bench/tam-vs-lua
programs="IntegerLoop FloatLoop StringBuilding ListBuilding Recursion"
declare -A ours_result lua_result

for _ in $(seq "$bench_rounds"); do
  for program in $programs; do
    bench_run "$program" ours "$WINE64" "$ours" "$(winepath_of "$programs_dir/programs.gam")" "$program"
    ours_result[$program]=$(bench_field result | tr -d "\r")
    bench_run "$program" lua "$bench_lua_peer" run "$programs_dir/programs.lua" "$program"
    lua_result[$program]=$(bench_field result)
  done
done

bench_banner "TAM programs against Lua 5.4"
echo
printf '%-16s %9s %9s %7s   %s\n' program "ours s" "lua s" ratio results
for program in $programs; do
  same="equal"
  [[ ${ours_result[$program]} == "${lua_result[$program]}" ]] ||
    same="DIFFER: ${ours_result[$program]} / ${lua_result[$program]}"
  awk -v n="$program" -v o="$(bench_best "$program" ours)" -v p="$(bench_best "$program" lua)" -v s="$same" \
    'BEGIN { printf "%-16s %9.4f %9.4f %7.2f   %s\n", n, o, p, o / p, s }'
done
