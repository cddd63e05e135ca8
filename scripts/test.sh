#!/usr/bin/env bash
# Sets up, builds everything (warnings are errors) and runs every test under wine64, with a private virtual display
# and print server; ends with ctest's summary and, when tests were skipped, which and why.
#   test.sh [CTEST-ARGUMENTS...]   further arguments go to ctest, for example -R workbench_tests to run one program
# When the virtual display or the print server cannot start, it stops with a message before any test runs: the
# tests that need them must never pass by skipping.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/build.sh" -DWORKBENCH_WARNINGS_AS_ERRORS=ON
source "$root/scripts/phase-times.sh"

build="$root/build"
WORKBENCH_WINE64="$(sed -n 's/^WORKBENCH_WINE64:[A-Z]*=//p' "$build/CMakeCache.txt")"
export WORKBENCH_WINE64
source "$root/scripts/wine-env.sh" "$build/wineprefix"
wine_prepare_prefix
phase_done "wine prefix"

# The display's pipe and the print server live in a folder of this run under /tmp: the print server's filters
# must reach it, which a checkout inside a private home folder would not allow.
scratch="$(mktemp -d /tmp/workbench-test.XXXXXX)"
chmod 755 "$scratch"
virtual_display_pid=""
cleanup() {
  "$root/scripts/print-server.sh" stop "$scratch/print-server" >/dev/null 2>&1 || true
  wineserver -k >/dev/null 2>&1 || true
  wineserver -w >/dev/null 2>&1 || true
  [[ -n "$virtual_display_pid" ]] && kill "$virtual_display_pid" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT

# Window tests need a display: a private Xvfb.
source "$root/scripts/virtual-display.sh"
if ! start_virtual_display "$scratch"; then
  echo "test.sh: no test ran: the window tests need the virtual display" >&2
  exit 1
fi
phase_done "virtual display"

# A private print server whose printer writes jobs to a file, for the print tests.
if ! print_server="$("$root/scripts/print-server.sh" start "$scratch/print-server")"; then
  echo "test.sh: no test ran: the printing tests need the print server" >&2
  exit 1
fi
eval "$print_server"
phase_done "print server"

# One persistent wineserver for the whole run: each program then starts in well under a second.
wineserver -p >/dev/null 2>&1 || true
"$WINE64" cmd /c exit </dev/null >/dev/null 2>&1 || true
phase_done "wine server"

cd "$build"
status=0
ctest --output-on-failure -j"$(nproc)" --timeout 600 "$@" </dev/null || status=$?
phase_done tests

# A test program that skipped a test counts as skipped in ctest's summary; its output names the tests and reasons.
skipped="$(grep -h '^Skipped test: ' Testing/Temporary/LastTest.log 2>/dev/null || true)"
if [[ -n "$skipped" ]]; then
  echo "test.sh: tests skipped inside the test programs:"
  sed 's/^Skipped test: /  /' <<<"$skipped"
fi
exit "$status"
