#!/usr/bin/env bash
# fuzz.sh KIND COUNT: feeds COUNT damaged copies of the example's files of one kind to the program that reads them,
# and tells how each run ended. KIND is one of
#   nam  saved cases, opened by tools/tamrun --state on the example model;
#   tam  source files of the example model, compiled by tools/tamrun;
#   yam  report files, rendered by tools/docrender;
#   dat  control-technology data files, run by tamgui.exe -controlstream in batch mode on a private display;
#   zam  object export files, imported by tools/zamimport into the example's library case.
# Each input is a seed file with one mutation: cut short, bytes flipped, NUL bytes put in, a number made huge,
# brackets nested deeply, lines duplicated or removed. Each run is classed as
#   refused    exit code 1 with a message (standard error, or the workbench's log);
#   loaded     exit code 0;
#   assertion  a failed assertion in the output or the log, whatever the exit code;
#   crashed    any other ending (a signal, an unhandled exception, another exit code, exit 1 without a message);
#   hung       still running after the time limit (FUZZ_TIMEOUT seconds, default 60; 180 for dat).
# The counts per class are printed at the end; the inputs of every crash, hang and assertion are kept with what the
# program printed in build/fuzz/KIND/<class>/ for replay. FUZZ_JOBS runs go at once (default 4); FUZZ_SEED fixes
# the mutations (default: the current time). The runs use a wine prefix of their own, made for the fuzz run and
# removed with it: a test run or a workbench started from the same build stops the build prefix's wine server when
# it ends, which would end every program running in that prefix with exit code 1 and nothing printed.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build"
kind=${1:-}
count=${2:-}
if [[ ! $kind =~ ^(nam|tam|yam|dat|zam)$ || ! $count =~ ^[0-9]+$ ]]; then
  echo "usage: fuzz.sh nam|tam|yam|dat|zam COUNT" >&2
  exit 2
fi
jobs=${FUZZ_JOBS:-4}
seed=${FUZZ_SEED:-$(date +%s)}
timeout=${FUZZ_TIMEOUT:-$([[ $kind == dat ]] && echo 180 || echo 60)}
out="$build/fuzz/$kind"
work="$(mktemp -d /tmp/fuzz-$kind.XXXXXX)"
virtual_display_pid=""
wine_started=""
cleanup() {
  [[ -n "$virtual_display_pid" ]] && kill "$virtual_display_pid" 2>/dev/null || true
  if [[ -n "$wine_started" ]]; then
    wineserver -k >/dev/null 2>&1 || true
    wineserver -w >/dev/null 2>&1 || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
rm -rf "$out"
mkdir -p "$out"/{crashed,hung,assertion} "$work/inputs"

targets=(tamrun)
[[ $kind == yam ]] && targets=(docrender)
[[ $kind == dat ]] && targets=(tamgui)
[[ $kind == zam ]] && targets=(zamimport)
cmake --build "$build" --target "${targets[@]}" >/dev/null
WORKBENCH_WINE64="$(sed -n 's/^WORKBENCH_WINE64:[A-Z]*=//p' "$build/CMakeCache.txt")"
export WORKBENCH_WINE64
source "$root/scripts/wine-env.sh" "$work/wineprefix"
wine_started=1
wine_prepare_prefix
wineserver -p >/dev/null 2>&1 || true
windows() { echo "Z:${1//\//\\}"; }

# The seeds and where the runs read them.
cp -r "$root/examples" "$work/model"
case $kind in
  nam) seeds=("$root/examples/Library.nam" "$root/examples/Sample Case.nam") ;;
  tam) seeds=("$root"/examples/*.tam) ;;
  yam) seeds=("$root"/examples/*.yam) ;;
  dat) seeds=("$root/examples/Air Pollution Control Technology Data.dat") ;;
  zam)
    # An export of the library's first object with everything it refers to.
    first_id=$(grep -m1 -o '<:[0-9a-f:]*:>' "$root/examples/Library.nam")
    "$WINE64" "$build/tools/zamimport/zamimport.exe" --state "$(windows "$work/model/Library.nam")" --export "$first_id" \
      "$(windows "$work/model/tamgui.gam")" "$(windows "$work/seed.zam")" </dev/null
    seeds=("$work/seed.zam")
    ;;
esac

# The damaged inputs, made before any run: input N is inputs/N.<ext>, its seed's name in inputs/N.seed.
python3 - "$work/inputs" "$count" "$seed" "$kind" "${seeds[@]}" <<'EOF'
import os, random, re, sys
folder, count, seed, kind, seeds = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4], sys.argv[5:]
random.seed(seed)
texts = [open(s, 'rb').read() for s in seeds]
openers = {'nam': b'{', 'tam': b'(', 'yam': b'<p>', 'dat': b'{', 'zam': b'{'}
def mutate(data):
    what = random.choice(['truncate', 'flip', 'nul', 'huge', 'nest', 'duplicate', 'remove', 'insert'])
    if what == 'truncate':
        return data[:random.randrange(len(data) + 1)]
    if what == 'flip':
        b = bytearray(data)
        for _ in range(random.randint(1, 8)):
            i = random.randrange(len(b)); b[i] ^= 1 << random.randrange(8)
        return bytes(b)
    if what == 'nul':
        b = bytearray(data)
        for _ in range(random.randint(1, 4)):
            b.insert(random.randrange(len(b) + 1), 0)
        return bytes(b)
    if what == 'huge':
        numbers = list(re.finditer(rb'\d+', data))
        if not numbers:
            return data + b'4294967296'
        m = random.choice(numbers)
        big = random.choice([b'4294967295', b'2147483648', b'99999999999999999999', b'-1', b'1e308', b'0'])
        return data[:m.start()] + big + data[m.end():]
    if what == 'nest':
        i = random.randrange(len(data) + 1); n = random.choice([100, 10000, 200000])
        return data[:i] + openers[kind] * n + data[i:]
    lines = data.split(b'\n')
    a = random.randrange(len(lines)); b = min(len(lines), a + random.randint(1, 20))
    if what == 'duplicate':
        lines[a:a] = lines[a:b] * random.randint(1, 50)
    elif what == 'remove':
        del lines[a:b]
    else:
        lines.insert(a, bytes(random.randrange(256) for _ in range(random.randint(1, 40))))
    return b'\n'.join(lines)
for n in range(count):
    k = random.randrange(len(seeds))
    ext = os.path.splitext(seeds[k])[1]
    with open(os.path.join(folder, '%05d%s' % (n, ext)), 'wb') as f:
        f.write(mutate(texts[k]))
    with open(os.path.join(folder, '%05d.seed' % n), 'w') as f:
        f.write(os.path.basename(seeds[k]))
EOF

if [[ $kind == dat ]]; then
  source "$root/scripts/virtual-display.sh"
  start_virtual_display "$work"
fi

# run_one INPUT: runs the reader on one input in a folder of its own and prints "<class> <input>".
run_one() {
  local input=$1 name slot dir status=0 class output
  name=$(basename "$input")
  dir="$work/run-${name%.*}"
  mkdir -p "$dir"
  output="$dir/output"
  case $kind in
    nam)
      (cd "$work/model" && timeout -k 5 "$timeout" "$WINE64" "$build/tools/tamrun/tamrun.exe" --state "$(windows "$input")" \
        "$(windows "$work/model/tamgui.gam")" ShowHelp_TipsOnUsingUnits) </dev/null >"$output" 2>&1 || status=$?
      ;;
    tam)
      cp -r "$work/model/." "$dir/"
      cp "$input" "$dir/$(cat "${input%.*}.seed")"
      (cd "$dir" && timeout -k 5 "$timeout" "$WINE64" "$build/tools/tamrun/tamrun.exe" "$(windows "$dir/tamgui.gam")" \
        ShowHelp_TipsOnUsingUnits) </dev/null >"$output" 2>&1 || status=$?
      ;;
    yam)
      (cd "$work/model" && timeout -k 5 "$timeout" "$WINE64" "$build/tools/docrender/docrender.exe" "$(windows "$input")" \
        --text "$(windows "$dir/out.txt")") </dev/null >"$output" 2>&1 || status=$?
      ;;
    dat)
      cp -r "$work/model/." "$dir/"
      cp "$build/workbench/tamgui.exe" "$dir/"
      cp "$input" "$dir/input.dat"
      (cd "$dir" && timeout -k 5 "$timeout" "$WINE64" "$dir/tamgui.exe" -controlstream input.dat) </dev/null \
        >"$output" 2>&1 || status=$?
      [[ -f $dir/tamgui.log ]] && cat "$dir/tamgui.log" >>"$output"
      ;;
    zam)
      (cd "$work/model" && timeout -k 5 "$timeout" "$WINE64" "$build/tools/zamimport/zamimport.exe" \
        --state "$(windows "$work/model/Library.nam")" "$(windows "$work/model/tamgui.gam")" "$(windows "$input")") \
        </dev/null >"$output" 2>&1 || status=$?
      ;;
  esac
  if grep -q -i -a 'assertion failed' "$output"; then
    class=assertion
  elif [[ $status -eq 124 || $status -eq 137 ]]; then
    class=hung
  elif [[ $status -eq 0 ]]; then
    class=loaded
  elif [[ $status -eq 1 ]] && grep -q -a '[A-Za-z]' "$output" && ! grep -q -a -i 'unhandled\|page fault' "$output"; then
    class=refused
  else
    class=crashed
  fi
  if [[ $class != loaded && $class != refused ]]; then
    cp "$input" "$out/$class/"
    { echo "seed: $(cat "${input%.*}.seed")  exit code: $status"; cat "$output"; } >"$out/$class/${name%.*}.output"
  fi
  rm -rf "$dir"
  echo "$class $name"
}
export -f run_one windows
export kind work build out timeout WINE64 WINEPREFIX WINEDEBUG WINEDLLOVERRIDES DISPLAY 2>/dev/null || true

find "$work/inputs" -type f ! -name '*.seed' | sort | xargs -P "$jobs" -I{} bash -c 'run_one "$@"' _ {} >"$out/classes"
echo "fuzz.sh $kind: $count inputs (seed $seed), kept in $out"
for class in refused loaded crashed hung assertion; do
  printf '  %-10s %6d\n' "$class" "$(grep -c "^$class " "$out/classes" || true)"
done
