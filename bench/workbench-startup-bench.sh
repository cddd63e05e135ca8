#!/usr/bin/env bash
# The workbench's start-up on the example model: the time from starting tamgui.exe in examples/ until its main
# window carries the model's title, which it gets at the end of start-up, just before the first idle step. Builds
# tamgui in a build folder (default build-bench, made when missing), runs it under a private virtual display with
# a persistent wineserver, and prints the first (cold) run and the best and median of the others. There is no peer.
# Usage: bench/workbench-startup-bench.sh [build folder]
set -euo pipefail
source "$(dirname "$0")/bench-common.sh"
bench_build_targets "${1:-$bench_root/build-bench}" RelWithDebInfo tamgui
build=$bench_build_dir
# A prefix of its own: Xvfb runs no window manager, and wine, when it leaves its windows to one, waits for it when a
# window is hidden (two seconds for the compile box at start-up), which a desktop's window manager answers at once.
# Here wine manages its windows itself, so that the time measured is the program's.
source "$bench_root/scripts/wine-env.sh" "$build/wineprefix-startup-bench"
wine_prepare_prefix
"$WINE64" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f </dev/null >/dev/null 2>&1

title="Air Pollution Control Technology Adviser 2.0"
run="$bench_data/example"
cp -r "$bench_root/examples" "$run"
cp "$build/workbench/tamgui.exe" "$run/"

source "$bench_root/scripts/virtual-display.sh"
start_virtual_display "$bench_data"
trap 'kill $virtual_display_pid 2>/dev/null || true; bench_cleanup' EXIT
wineserver -p >/dev/null 2>&1 || true
"$WINE64" cmd /c exit </dev/null >/dev/null 2>&1 || true

# One start: the seconds until the titled window shows, or "failed" (with the log's errors) when the program ends
# or shows no such window within 60 seconds.
start_once() {
  local started now pid
  rm -f "$run/TAMGUI.cfg"
  started=$(date +%s.%N)
  (cd "$run" && exec "$WINE64" tamgui.exe </dev/null >/dev/null 2>&1) &
  pid=$!
  while kill -0 "$pid" 2>/dev/null; do
    if xdotool search --name "^$title\$" >/dev/null 2>&1; then
      now=$(date +%s.%N)
      kill "$pid" 2>/dev/null || true
      wait "$pid" 2>/dev/null || true
      echo "$now - $started" | bc
      return
    fi
    if xdotool search --name "^Fatal Error\$" >/dev/null 2>&1 ||
      [[ $(echo "$(date +%s.%N) - $started > 60" | bc) == 1 ]]; then
      break
    fi
    sleep 0.01
  done
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  echo failed
}

rounds=$bench_rounds
times=()
for ((round = 0; round <= rounds; round++)); do
  t=$(start_once)
  if [[ $t == failed ]]; then
    echo "workbench start-up: the workbench did not reach its first idle step on the example model; its log says:"
    grep -A6 -e 'ERROR' -e 'Fatal' -e 'Assertion failed' "$run/tamgui.log" | head -20 || true
    exit 0
  fi
  times+=("$t")
done
printf 'workbench start-up to the first idle step on the example model (seconds)\n'
printf '  first run: %.3f\n' "${times[0]}"
sorted=$(printf '%s\n' "${times[@]:1}" | sort -n)
printf '  later runs (%d): best %.3f, median %.3f\n' "$rounds" "$(head -1 <<<"$sorted")" \
  "$(sed -n "$(((rounds + 1) / 2))p" <<<"$sorted")"
