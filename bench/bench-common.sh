# Sourced by the benchmark scripts. Ours runs under wine64 with a persistent wineserver (as the tests run), the
# peers run natively; both are measured by the same native helper, round after round, so that a change in the
# machine's load falls on both sides alike. Each side's best figures are compared.
bench_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bench_rounds=${BENCH_ROUNDS:-5}
bench_data=$(mktemp -d)
bench_results=$bench_data/results
: >"$bench_results"

# Stops the persistent wineserver of the current build folder's prefix.
bench_stop_wine() {
  if [[ -n ${WINEPREFIX-} ]]; then
    wineserver -k >/dev/null 2>&1 || true
    wineserver -w >/dev/null 2>&1 || true
  fi
}

bench_cleanup() {
  bench_stop_wine
  rm -rf "$bench_data"
}
trap bench_cleanup EXIT

# bench_build FOLDER BUILD_TYPE TARGET...: installs the peers when missing, configures the build folder once,
# builds the targets and the measuring helper, and starts wine in the folder's prefix. Sets bench_build_dir.
bench_build() {
  local build=$1 type=$2
  shift 2
  case $build in /*) ;; *) build=$PWD/$build ;; esac
  bench_build_dir=$build
  "$bench_root/scripts/setup.sh" --bench
  if [[ ! -f $build/build.ninja ]]; then
    cmake -G Ninja -S "$bench_root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$bench_root/cmake/toolchain-mingw64.cmake" \
      -DCMAKE_BUILD_TYPE="$type" >/dev/null
  fi
  cmake --build "$build" -j4 --target "$@" >/dev/null
  mkdir -p "$build/bench"
  bench_measure=$build/bench/measure
  gcc -O2 -Wall -Wextra -o "$bench_measure" "$bench_root/bench/measure.c"

  source "$bench_root/scripts/wine-env.sh" "$build/wineprefix"
  wine_prepare_prefix
  wineserver -p >/dev/null 2>&1 || true
  "$WINE64" cmd /c exit </dev/null >/dev/null 2>&1 || true
}

# bench_ours PROGRAM: the path of one of our benchmark programs, to run as "$WINE64" PROGRAM ARGS...
bench_ours() { echo "$bench_build_dir/bench/$1.exe"; }

# bench_run NAME SIDE COMMAND...: runs the command once and records "NAME SIDE seconds KB": the seconds it prints
# itself on a line "seconds S" (ours times its work in-process, without wine's start), else the wall-clock time,
# and its peak resident memory. The command's output is left in bench_output.
bench_run() {
  local name=$1 side=$2
  shift 2
  local errors=$bench_data/stderr
  if ! bench_output=$("$bench_measure" "$@" 2>"$errors"); then
    grep -v '^measure ' "$errors" >&2 || true
    echo "bench: failed: $*" >&2
    return 1
  fi
  local wall kb own
  read -r _ wall kb < <(grep '^measure ' "$errors" | tail -1)
  own=$(awk '$1 == "seconds" { print $2 }' <<<"$bench_output")
  echo "$name $side ${own:-$wall} $kb" >>"$bench_results"
}

# bench_best NAME SIDE: the lowest seconds recorded; bench_least_kb NAME SIDE: the lowest peak memory in KB.
bench_best() { awk -v n="$1" -v s="$2" '$1 == n && $2 == s && (b == "" || $3 < b) { b = $3 } END { print b }' "$bench_results"; }
bench_least_kb() { awk -v n="$1" -v s="$2" '$1 == n && $2 == s && (b == "" || $4 < b) { b = $4 } END { print b }' "$bench_results"; }

bench_banner() {
  echo "$1: $bench_rounds rounds, ours and the peer taking turns on the same inputs; best time of each side."
  echo "Ours: $bench_build_dir, under wine64 with a persistent wineserver, timed in-process."
  echo "Peers: native, timed by wall clock less their start-up time (the same command on an empty input)."
}
