#!/usr/bin/env bash
# The language against Lua 5.4 on the same programs (tam-vs-lua/programs.tam and programs.lua): an integer loop,
# a float expression loop, string building, list building and iteration, and recursive calls through a member
# function. Builds our benchmark in a build folder (default build-bench, made when missing), then runs the TAM
# programs (through the program object, under wine) and the Lua programs (lua5.4, native) in turn, five rounds
# interleaved, checks that both computed the same results, and prints the best time of each and the ratio TAM / Lua
# (below 1 means TAM is faster).
# Usage: bench/tam-lua-bench.sh [build folder]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-bench}
case $build in /*) ;; *) build=$PWD/$build ;; esac
rounds=5

if ! command -v lua5.4 >/dev/null; then
  sudo=(); [[ $(id -u) -ne 0 ]] && sudo=(sudo)
  "${sudo[@]}" apt-get update -qq </dev/null
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq lua5.4 </dev/null
fi

if [[ ! -f $build/build.ninja ]]; then
  cmake -G Ninja -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw64.cmake" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" --target tam_lua_bench >/dev/null

programs=$root/bench/tam-vs-lua
results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT
for round in $(seq $rounds); do
  "$root/scripts/wine-run" "$build/wineprefix" "$build/bench/tam_lua_bench.exe" "Z:$programs/programs.gam" \
    >"$results/tam-$round"
  lua5.4 "$programs/programs.lua" >"$results/lua-$round"
done

cat "$results"/tam-* | awk '{ print "tam", $0 }' >"$results/all"
cat "$results"/lua-* | awk '{ print "lua", $0 }' >>"$results/all"
awk '
  { sub(/\r$/, "")
    key = $1 " " $2
    if (!(key in best) || $3 < best[key]) best[key] = $3
    result[key] = $4
    if (!($2 in seen)) { seen[$2] = 1; order[++n] = $2 } }
  END {
    printf "%-16s %10s %10s %8s   %s\n", "program", "TAM s", "Lua s", "TAM/Lua", "results"
    for (i = 1; i <= n; i++) {
      p = order[i]; t = best["tam " p]; l = best["lua " p]
      same = (result["tam " p] == result["lua " p]) ? "equal" : "DIFFER: " result["tam " p] " / " result["lua " p]
      printf "%-16s %10.4f %10.4f %8.2f   %s\n", p, t, l, t / l, same
    }
  }' "$results/all"
echo "(best of $rounds interleaved rounds; TAM under wine64, Lua native)"
