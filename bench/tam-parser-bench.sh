#!/usr/bin/env bash
# The language front end (scan + parse) against Lua 5.4's compiler (what `luac5.4 -p` does: compile a file without
# running it) on a generated 50,000-line source and its Lua twin, written line for line with the same constructs.
# Both sides are timed in their own processes in two ways, like for like:
#   cold  each side's first pass in a fresh process (ours: the first scan and parse of every declaration; Lua: the
#         first compilation of the file, read into memory beforehand)
#   warm  each side's second pass in the same process, after the first has grown its heap (Lua collects its
#         garbage between the two passes, as ours deletes each tree when it is made)
# Lua also generates bytecode, ours builds syntax trees. The sides take turns, round after round; the best time of
# each is compared. Prints both ratios per line (ours / Lua; below 1 ours is faster), and our scan alone (warm).
# Usage: bench/tam-parser-bench.sh [build folder, default build-bench]
set -euo pipefail
source "$(dirname "$0")/bench-common.sh"
bench_build "${1:-$bench_root/build-bench}" RelWithDebInfo tam_parser_bench
ours=$(bench_ours tam_parser_bench)

"$WINE64" "$ours" lua "$(winepath_of "$bench_data")"
for _ in $(seq "$bench_rounds"); do
  bench_run cold ours "$WINE64" "$ours"
  bench_record warm ours "$(bench_field warm)"
  bench_record scan ours "$(bench_field scan)"
  lines=$(bench_field lines) bytes=$(bench_field bytes) tokens=$(bench_field tokens)
  declarations=$(bench_field declarations)
  bench_run cold lua "$bench_lua_peer" compile "$bench_data/bench.lua"
  bench_record warm lua "$(bench_field warm)"
done

bench_banner "TAM scan + parse"
awk -v l="$lines" -v b="$bytes" -v t="$tokens" -v d="$declarations" -v s="$(bench_best scan ours)" \
  -v oc="$(bench_best cold ours)" -v ow="$(bench_best warm ours)" -v pc="$(bench_best cold lua)" \
  -v pw="$(bench_best warm lua)" -v ll="$(wc -l <"$bench_data/bench.lua")" -v lb="$(wc -c <"$bench_data/bench.lua")" \
  'BEGIN {
    printf "ours: %d lines, %d bytes, %d tokens, %d declarations parsed one by one\n", l, b, t, d
    printf "lua:  %d lines, %d bytes in one file\n", ll, lb
    printf "%-34s %9s %9s %9s %9s\n", "", "cold s", "us/line", "warm s", "us/line"
    printf "%-34s %9.4f %9.3f %9.4f %9.3f\n", "ours scan + parse", oc, oc / l * 1e6, ow, ow / l * 1e6
    printf "%-34s %9.4f %9.3f %9.4f %9.3f\n", "Lua 5.4 compile (luac5.4 -p)", pc, pc / ll * 1e6, pw, pw / ll * 1e6
    printf "%-34s %9s %9.2f %9s %9.2f\n", "ratio per line, ours / Lua", "", (oc / l) / (pc / ll), "", (ow / l) / (pw / ll)
    printf "ours scan alone (warm): %.4f s, %.3f us/line\n", s, s / l * 1e6
  }'
