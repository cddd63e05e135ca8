#!/usr/bin/env bash
# The workbench's start-up on the example model: the time from starting tamgui.exe in a copy of examples/ until
# its main window carries the model's title, which it gets at the end of start-up, just before the first idle step.
# Builds tamgui in a build folder (default build-bench, made when missing) and runs it under a private virtual
# display with a persistent wineserver. There is no peer; beside it stands the floor: a program that only shows a
# titled window (bench/StartupFloor.c), timed the same way, which is what wine takes to start a program and show its
# first window, plus the cost of watching for the title. What the workbench takes above the floor is its own.
#
# The first run starts without a configuration file, as a new user's does, and ends as a user ends it (the main
# window closed), so that it writes TAMGUI.cfg. The later runs keep that file: they are the start-ups a user sees
# every day, and the goal (under a second) is theirs. The floor and the later runs take turns, so that a change in
# the machine's load falls on both alike; the best and the median of each are printed.
# Usage: bench/workbench-startup-bench.sh [build folder]     (BENCH_ROUNDS: later runs, at least 5)
set -euo pipefail
source "$(dirname "$0")/bench-common.sh"
bench_build_targets "${1:-$bench_root/build-bench}" RelWithDebInfo tamgui startup_floor
build=$bench_build_dir
rounds=$((bench_rounds < 5 ? 5 : bench_rounds))
# A prefix of its own: Xvfb runs no window manager, and wine, when it leaves its windows to one, waits for it when a
# window is hidden (two seconds for the compile box at start-up), which a desktop's window manager answers at once.
# Here wine manages its windows itself, so that the time measured is the program's.
source "$bench_root/scripts/wine-env.sh" "$build/wineprefix-startup-bench"
wine_prepare_prefix
"$WINE64" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f </dev/null >/dev/null 2>&1

title="Air Pollution Control Technology Adviser 2.0"
floor_title="Start-up floor"
run="$bench_data/example"
cp -r "$bench_root/examples" "$run"
cp "$build/workbench/tamgui.exe" "$run/"

source "$bench_root/scripts/virtual-display.sh"
start_virtual_display "$bench_data"
trap 'kill $virtual_display_pid 2>/dev/null || true; bench_cleanup' EXIT
wineserver -p >/dev/null 2>&1 || true
"$WINE64" cmd /c exit </dev/null >/dev/null 2>&1 || true
bench_keep_desktop "$run"

# start_once PROGRAM TITLE: starts the program in the run folder and sets started_seconds to the seconds until a
# window with that title shows, or to "failed" when the program ends, shows "Fatal Error" or no such window within 60 seconds. The
# program is left running, its process in started_pid, the window in started_window. The title is looked for every
# 10 ms, by a process of its own each time: a figure may come up to about 20 ms late.
start_once() {
  local program=$1 name=$2 started now window
  started=$(date +%s.%N)
  (cd "$run" && exec "$WINE64" "$program" </dev/null >/dev/null 2>&1) &
  started_pid=$!
  while kill -0 "$started_pid" 2>/dev/null; do
    if window=$(xdotool search --name "^$name\$" 2>/dev/null); then
      now=$(date +%s.%N)
      started_window=$(head -1 <<<"$window")
      started_seconds=$(echo "$now - $started" | bc)
      return
    fi
    if xdotool search --name "^Fatal Error\$" >/dev/null 2>&1 ||
      [[ $(echo "$(date +%s.%N) - $started > 60" | bc) == 1 ]]; then
      break
    fi
    sleep 0.01
  done
  started_seconds=failed
}

stop_started() {
  kill "$started_pid" 2>/dev/null || true
  wait "$started_pid" 2>/dev/null || true
}

# Ends the workbench as a user does, through the main window's close (Alt+F4), and waits up to 20 seconds for it
# to end; it writes its configuration file as it does.
close_started() {
  local waited
  xdotool windowfocus --sync "$started_window" key alt+F4 >/dev/null 2>&1 || true
  for ((waited = 0; waited < 200; waited++)); do
    kill -0 "$started_pid" 2>/dev/null || break
    sleep 0.1
  done
  stop_started
}

fail() {
  echo "workbench start-up: $1; the workbench's log says:"
  grep -A6 -e 'ERROR' -e 'Fatal' -e 'Assertion failed' "$run/tamgui.log" | head -20 || true
  exit 0
}

# Floor and workbench are both in the system's file cache before the first run is timed.
start_once startup_floor.exe "$floor_title"
stop_started
[[ $started_seconds != failed ]] || fail "the floor program showed no window"

rm -f "$run/TAMGUI.cfg"
start_once tamgui.exe "$title"
first=$started_seconds
[[ $first != failed ]] || { stop_started; fail "the workbench did not reach its first idle step on the example model"; }
close_started
[[ -f $run/TAMGUI.cfg ]] || fail "the first run, closed, left no configuration file"

floor_times=()
times=()
for ((round = 0; round < rounds; round++)); do
  start_once startup_floor.exe "$floor_title"
  stop_started
  [[ $started_seconds != failed ]] || fail "the floor program showed no window"
  floor_times+=("$started_seconds")
  start_once tamgui.exe "$title"
  stop_started
  [[ $started_seconds != failed ]] || fail "the workbench did not reach its first idle step on the example model"
  times+=("$started_seconds")
done

best() { printf '%s\n' "$@" | sort -n | head -1; }
median() { printf '%s\n' "$@" | sort -n | sed -n "$((($# + 1) / 2))p"; }
floor_median=$(median "${floor_times[@]}")
later_median=$(median "${times[@]}")
printf 'workbench start-up to the first idle step on the example model (seconds; %d runs of each; load %s on %d cores)\n' \
  "$rounds" "$(cut -d' ' -f1 /proc/loadavg)" "$(nproc)"
printf '  floor (wine starts a program that shows one titled window): best %.3f, median %.3f\n' \
  "$(best "${floor_times[@]}")" "$floor_median"
printf '  first run (no configuration file yet):                      %.3f\n' "$first"
printf '  later runs (with the configuration file the first wrote):  best %.3f, median %.3f\n' \
  "$(best "${times[@]}")" "$later_median"
printf "  the workbench's own share (later median - floor median):    %.3f\n" "$(echo "$later_median - $floor_median" | bc)"
