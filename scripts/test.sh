#!/usr/bin/env bash
# Sets up, builds and runs every test under wine64; ends with ctest's summary.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/build.sh"

build="$root/build"
source "$root/scripts/wine-env.sh" "$build/wineprefix"
wine_prepare_prefix

# Window tests need a display: a private Xvfb for this run.
xvfb_pid=""
cleanup() {
  "$root/scripts/print-server.sh" stop "$build/print-server" >/dev/null 2>&1 || true
  wineserver -k >/dev/null 2>&1 || true
  wineserver -w >/dev/null 2>&1 || true
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT
n=99
while [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]]; do n=$((n + 1)); done
Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp </dev/null >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [[ -e /tmp/.X11-unix/X$n ]] && break; sleep 0.05; done
export DISPLAY=":$n"

# A private print server whose printer writes jobs to a file; the print tests skip without it.
eval "$("$root/scripts/print-server.sh" start "$build/print-server")"

# One persistent wineserver for the whole run: each program then starts in well under a second.
wineserver -p >/dev/null 2>&1 || true
"$WINE64" cmd /c exit </dev/null >/dev/null 2>&1 || true

cd "$build"
ctest --output-on-failure -j"$(nproc)" --timeout 600 </dev/null
