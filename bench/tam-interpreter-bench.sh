#!/usr/bin/env bash
# The code-tree interpreter against Lua 5.4: an integer loop and a float loop of ten million iterations each, as
# hand-built trees and as the same loops in Lua (TAMInterpreterPeers.lua). Prints the ratio of the best times
# (ours / Lua; below 1 ours is faster). The recursive calls are in tam-call-stack-bench.sh.
# Usage: bench/tam-interpreter-bench.sh [build folder, default build-bench]
set -euo pipefail
source "$(dirname "$0")/bench-common.sh"
bench_build "${1:-$bench_root/build-bench}" RelWithDebInfo tam_interpreter_bench
ours=$(bench_ours tam_interpreter_bench)
peers=$bench_root/bench/TAMInterpreterPeers.lua

for _ in $(seq "$bench_rounds"); do
  for loop in integer float; do
    bench_run "$loop" ours "$WINE64" "$ours" "$loop"
    bench_run "$loop" lua "$bench_lua_peer" run "$peers" "$loop"
  done
done

bench_banner "TAM interpreter"
echo
printf '%-8s %9s %9s %7s\n' loop "ours s" "lua s" ratio
for loop in integer float; do
  awk -v n="$loop" -v o="$(bench_best "$loop" ours)" -v p="$(bench_best "$loop" lua)" \
    'BEGIN { printf "%-8s %9.4f %9.4f %7.2f\n", n, o, p, o / p }'
done
