# Sourced by the benchmark scripts. Ours runs under wine64 with a persistent wineserver (as the tests run), the
# peers run natively. Each side times its own work in-process, so no process start counts (starting a process
# costs tens of milliseconds here, and varies as much); a native helper measures every run's peak memory. The
# two sides take turns, round after round, so that a change in the machine's load falls on both alike, and each
# side's best figures are compared.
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
  [[ -z ${bench_keeper_pid-} ]] || kill "$bench_keeper_pid" 2>/dev/null || true
  bench_stop_wine
  [[ -n ${BENCH_KEEP_DATA-} ]] || rm -rf "$bench_data"
}
trap bench_cleanup EXIT

# bench_keep_desktop FOLDER: keeps wine's desktop process up for the whole run, by a window of startup_floor.exe
# (built in bench_build_dir) started in FOLDER, and returns once that window shows. Wine's desktop process
# (explorer.exe) ends a while after the last window of the prefix has gone, and a program that starts as it ends
# waits two seconds more for a new one, or fails to make its first window. A user's desktop is always there.
bench_keep_desktop() {
  cp "$bench_build_dir/bench/startup_floor.exe" "$1/"
  (cd "$1" && exec "$WINE64" startup_floor.exe "Desktop keeper" </dev/null >/dev/null 2>&1) &
  bench_keeper_pid=$!
  # A program started while the desktop process is still coming up may end at once.
  local waited
  for ((waited = 0; waited < 600; waited++)); do
    xdotool search --name '^Desktop keeper$' >/dev/null 2>&1 && return 0
    sleep 0.05
  done
}

# bench_build_targets FOLDER BUILD_TYPE TARGET...: configures the build folder once and builds the targets. Sets
# bench_build_dir. Enough for a benchmark of ours alone, run through scripts/wine-run.
bench_build_targets() {
  local build=$1 type=$2
  shift 2
  case $build in /*) ;; *) build=$PWD/$build ;; esac
  bench_build_dir=$build
  if [[ ! -f $build/build.ninja ]]; then
    cmake -G Ninja -S "$bench_root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$bench_root/cmake/toolchain-mingw64.cmake" \
      -DCMAKE_BUILD_TYPE="$type" >/dev/null
  fi
  cmake --build "$build" -j4 --target "$@" >/dev/null
}

# bench_build FOLDER BUILD_TYPE TARGET...: installs the peers when missing, builds the targets as
# bench_build_targets does and the measuring helper, and starts wine in the folder's prefix.
bench_build() {
  "$bench_root/scripts/setup.sh" --bench
  bench_build_targets "$@"
  local build=$bench_build_dir
  mkdir -p "$build/bench"
  bench_measure=$build/bench/measure
  gcc -O2 -Wall -Wextra -o "$bench_measure" "$bench_root/bench/measure.c"
  bench_lua_peer=$build/bench/lua_peer
  gcc -O2 -Wall -Wextra -I/usr/include/lua5.4 -o "$bench_lua_peer" "$bench_root/bench/LuaPeer.c" -llua5.4

  source "$bench_root/scripts/wine-env.sh" "$build/wineprefix"
  wine_prepare_prefix
  wineserver -p >/dev/null 2>&1 || true
  "$WINE64" cmd /c exit </dev/null >/dev/null 2>&1 || true
}

# bench_ours PROGRAM: the path of one of our benchmark programs, to run as "$WINE64" PROGRAM ARGS...
bench_ours() { echo "$bench_build_dir/bench/$1.exe"; }

# bench_measured_run COMMAND...: runs the command once under the measuring helper. Leaves the command's output,
# standard error included, in bench_output, and the helper's figures "seconds KB" in bench_measured.
bench_measured_run() {
  local output=$bench_data/output
  if ! "$bench_measure" "$@" >"$output" 2>&1; then
    grep -v '^measure ' "$output" >&2 || true
    echo "bench: failed: $*" >&2
    return 1
  fi
  bench_output=$(grep -v '^measure ' "$output" || true)
  bench_measured=$(awk '$1 == "measure" { print $2, $3 }' "$output" | tail -1)
}

# bench_run NAME SIDE COMMAND...: runs the command once and records "NAME SIDE seconds KB": the time of its work as
# it reports it (a line "seconds S", or xmllint's --timing lines "... took N ms", added up) and its peak resident
# memory. The command's output, standard error included, is left in bench_output.
bench_run() {
  local name=$1 side=$2
  shift 2
  bench_measured_run "$@" || return 1
  local own
  own=$(awk '$1 == "seconds" { s = $2 } / took [0-9]+ ms$/ { s += $(NF - 1) / 1000 } END { print s }' <<<"$bench_output")
  [[ -n $own ]] || { echo "bench: no time reported by: $*" >&2; return 1; }
  bench_record "$name" "$side" "$own" "${bench_measured#* }"
}

# bench_run_whole NAME SIDE COMMAND...: as bench_run, for commands that report no time of their own: records the
# wall-clock time of the whole process, its start included.
bench_run_whole() {
  local name=$1 side=$2
  shift 2
  bench_measured_run "$@" || return 1
  # shellcheck disable=SC2086
  bench_record "$name" "$side" $bench_measured
}

# bench_record NAME SIDE SECONDS [KB]: records a figure of a run.
bench_record() { echo "$1 $2 $3 ${4:-0}" >>"$bench_results"; }

# bench_field KEY: the value on the line "KEY value" of the last run's output.
bench_field() { awk -v k="$1" '$1 == k { print $2 }' <<<"$bench_output"; }

# bench_best NAME SIDE: the lowest seconds recorded; bench_least_kb NAME SIDE: the lowest peak memory in KB.
bench_best() { awk -v n="$1" -v s="$2" '$1 == n && $2 == s && (b == "" || $3 < b) { b = $3 } END { print b }' "$bench_results"; }
bench_least_kb() { awk -v n="$1" -v s="$2" '$1 == n && $2 == s && (b == "" || $4 < b) { b = $4 } END { print b }' "$bench_results"; }

bench_banner() {
  echo "$1: $bench_rounds rounds, ours and the peer taking turns on the same inputs; best time of each side."
  echo "Ours: $bench_build_dir, under wine64 with a persistent wineserver; peers native. Both sides timed"
  echo "in-process by the wall clock: xmllint by its --timing (in whole milliseconds), Lua 5.4 by bench/LuaPeer.c."
}
