#!/usr/bin/env bash
# The language front end (scan + parse) against `luac5.4 -p` (Lua 5.4 compiling a file without running it) on a
# generated 50,000-line source and its Lua twin, written line for line with the same constructs. Prints the ratio of the best times per line (ours / luac;
# below 1 ours is faster).
# Usage: bench/tam-parser-bench.sh [build folder, default build-bench]
set -euo pipefail
source "$(dirname "$0")/bench-common.sh"
bench_build "${1:-$bench_root/build-bench}" RelWithDebInfo tam_parser_bench
ours=$(bench_ours tam_parser_bench)

"$WINE64" "$ours" lua "$(winepath_of "$bench_data")"
for _ in $(seq "$bench_rounds"); do
  bench_run front-end ours "$WINE64" "$ours"
  bench_record scan ours "$(bench_field scan)"
  lines=$(bench_field lines) bytes=$(bench_field bytes) tokens=$(bench_field tokens)
  declarations=$(bench_field declarations)
  bench_run front-end luac "$bench_lua_peer" compile "$bench_data/bench.lua"
done

bench_banner "TAM scan + parse"
awk -v l="$lines" -v b="$bytes" -v t="$tokens" -v d="$declarations" \
  -v s="$(bench_best scan ours)" -v o="$(bench_best front-end ours)" -v ll="$(wc -l <"$bench_data/bench.lua")" \
  -v lb="$(wc -c <"$bench_data/bench.lua")" -v p="$(bench_best front-end luac)" 'BEGIN {
    printf "ours: %d lines, %d bytes, %d tokens, %d declarations parsed one by one\n", l, b, t, d
    printf "lua:  %d lines, %d bytes in one file\n", ll, lb
    printf "ours scan only       %8.4f s  %6.3f us/line\n", s, s / l * 1e6
    printf "ours scan + parse    %8.4f s  %6.3f us/line\n", o, o / l * 1e6
    printf "luac5.4 -p           %8.4f s  %6.3f us/line  (its work: Lua 5.4 compiling the file)\n", p, p / ll * 1e6
    printf "ratio per line, ours / luac5.4 -p: %.2f\n", (o / l) / (p / ll)
  }'
