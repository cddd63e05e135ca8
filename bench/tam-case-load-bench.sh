#!/usr/bin/env bash
# Costs that input sets, measured through tamrun: opening cases of 20,000, 40,000 and 80,000 objects whose ids
# differ only in their first word (as ids that other programs made may), against 80,000 objects whose ids differ
# in their counting word; and compiling a routine of 25,000 and 50,000 locals, a procedure of as many parameters
# called with as many arguments. Each figure is the best of the rounds, less the time of the same run on an empty
# case or program (wine's start and the run-time library's compilation), so the figures must grow linearly: twice
# the input, about twice the time.
# Usage: bench/tam-case-load-bench.sh [build folder, default build]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
case $build in /*) ;; *) build=$PWD/$build ;; esac
rounds=${BENCH_ROUNDS:-3}
if [[ ! -f $build/build.ninja ]]; then
  echo "tam-case-load-bench: no build in $build (run scripts/build.sh first)" >&2
  exit 1
fi
cmake --build "$build" --target tamrun >/dev/null
tamrun=$build/tools/tamrun/tamrun.exe
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
source "$root/scripts/wine-env.sh" "$build/wineprefix"
wine_prepare_prefix
windows() { echo "Z:${1//\//\\}"; }

cat >"$data/bench.gam" <<'EOF'
program Bench;
uses 'bench.tam';
EOF
cat >"$data/bench.tam" <<'EOF'
class Item;
    slot Value: integer;
end class Item;
-----
slot Item.Value: integer;
    return 0;
end slot Item.Value;
-----
action Nothing;
end action Nothing;
EOF

# case FILE COUNT WORD: COUNT objects whose ids differ in the id text's word WORD (1 first .. 4 last).
case_file() {
  awk -v n="$2" -v w="$3" 'BEGIN {
    for (i = 1; i <= n; ++i) {
      split("a9c0de01 00000011 00000007 00000001", f, " ")
      f[w] = sprintf("%08x", i)
      printf "{instance item\n    <:%s:%s:%s:%s:>\n    {member Value {%d}}\n}\n", f[1], f[2], f[3], f[4], i
    }
  }' >"$1"
}

# program_file FILE KIND COUNT: a program of the kind: locals, or parameters with a call passing as many.
program_file() {
  awk -v kind="$2" -v n="$3" 'BEGIN {
    if (kind == "locals") {
      print "action Nothing;"
      for (i = 1; i <= n; ++i) printf "    var L%d: integer;\n", i
      print "    L1 := 1;\nend action Nothing;"
    } else {
      printf "procedure Many ("
      for (i = 1; i <= n; ++i) printf "%sP%d: integer", (i > 1 ? "; " : ""), i
      print ");\nend procedure Many;\n-----\naction Nothing;"
      printf "    Many ("
      for (i = 1; i <= n; ++i) printf "%s%d", (i > 1 ? ", " : ""), i
      print ");\nend action Nothing;"
    }
  }' >"$1"
}

# best_time ARGS...: the best wall time of the rounds of tamrun with the arguments, in seconds.
best_time() {
  local best="" start end took
  for _ in $(seq "$rounds"); do
    start=$(date +%s.%N)
    "$WINE64" "$tamrun" "$@" >/dev/null 2>"$data/errors" || { cat "$data/errors" >&2; exit 1; }
    end=$(date +%s.%N)
    took=$(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.3f", e - s }')
    if [[ -z $best ]] || awk -v t="$took" -v b="$best" 'BEGIN { exit !(t < b) }'; then best=$took; fi
  done
  echo "$best"
}

program=$(windows "$data/bench.gam")
: >"$data/empty.nam"
base=$(best_time --state "$(windows "$data/empty.nam")" "$program" Nothing)
echo "tamrun on an empty case: $base s (subtracted below)"
echo "opening a case"
for spec in "20000 1" "40000 1" "80000 1" "80000 4"; do
  read -r count word <<<"$spec"
  case_file "$data/case-$count-$word.nam" "$count" "$word"
  took=$(best_time --state "$(windows "$data/case-$count-$word.nam")" "$program" Nothing)
  label=$([[ $word == 4 ]] && echo "ids differing in the counting word" || echo "ids differing only in the first word")
  awk -v n="$count" -v t="$took" -v b="$base" -v l="$label" 'BEGIN {
    printf "  %6d objects, %-38s %7.3f s  %6.2f us/object\n", n, l, t - b, (t - b) / n * 1e6 }'
done

echo "compiling a routine"
printf 'program Bench;\nuses '"'"'routine.tam'"'"';\n' >"$data/routine.gam"
echo "action Nothing;
end action Nothing;" >"$data/routine.tam"
base=$(best_time "$(windows "$data/routine.gam")" Nothing)
for spec in "locals 25000" "locals 50000" "parameters 25000" "parameters 50000"; do
  read -r kind count <<<"$spec"
  program_file "$data/routine.tam" "$kind" "$count"
  took=$(best_time "$(windows "$data/routine.gam")" Nothing)
  awk -v n="$count" -v k="$kind" -v t="$took" -v b="$base" 'BEGIN {
    printf "  %6d %-38s %7.3f s  %6.2f us each\n", n, (k == "locals" ? "locals" : "parameters and arguments of a call"),
      t - b, (t - b) / n * 1e6 }'
done
