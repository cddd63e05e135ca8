#!/usr/bin/env bash
# TAM calls: the native stack figures in an optimised and an unoptimised build (default folders build-bench and
# build-bench-debug, made when missing), then ten million recursive calls in the optimised build against the same
# recursion in Lua 5.4 (TAMInterpreterPeers.lua): the ratio of the best times (ours / Lua; below 1 ours is faster)
# and the stack each side uses per level.
# Usage: bench/tam-call-stack-bench.sh [optimised build folder] [unoptimised build folder]
set -euo pipefail
source "$(dirname "$0")/bench-common.sh"
peers=$bench_root/bench/TAMInterpreterPeers.lua

bench_build "${2:-$bench_root/build-bench-debug}" Debug tam_call_stack_bench
echo "== Debug"
"$WINE64" "$(bench_ours tam_call_stack_bench)"
bench_stop_wine

bench_build "${1:-$bench_root/build-bench}" RelWithDebInfo tam_call_stack_bench
ours=$(bench_ours tam_call_stack_bench)
echo "== RelWithDebInfo"
"$WINE64" "$ours"

for _ in $(seq "$bench_rounds"); do
  bench_run calls ours "$WINE64" "$ours" calls
  ours_output=$bench_output
  bench_run calls lua "$bench_lua_peer" run "$peers" calls
done
lua_stack=$("$bench_lua_peer" run "$peers" stack | awk '/bytes per level/ { print $NF }')

echo
bench_banner "TAM recursive calls"
field() { awk -v k="$1" '$0 ~ "^" k { print $(NF - 1) }' <<<"$ours_output"; }
awk -v o="$(bench_best calls ours)" -v p="$(bench_best calls lua)" \
  -v n="$(field 'native stack')" -v v="$(field 'value stack')" -v l="$lua_stack" 'BEGIN {
    printf "10,000,000 calls, 100 levels deep: ours %.4f s, lua %.4f s, ratio %.2f\n", o, p, o / p
    printf "stack per level: ours %d bytes native + %d bytes value stack; lua %.0f bytes of Lua stack and call records (no native stack)\n", n, v, l
  }'
