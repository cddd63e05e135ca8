#!/usr/bin/env bash
# Sets up, builds (warnings are errors) and runs every test under wine64; ends with ctest's summary.
#   test.sh [CTEST-ARGUMENTS...]   further arguments go to ctest, for example -R workbench_tests to run one program
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/build.sh" -DWORKBENCH_WARNINGS_AS_ERRORS=ON

build="$root/build"
WORKBENCH_WINE64="$(sed -n 's/^WORKBENCH_WINE64:[A-Z]*=//p' "$build/CMakeCache.txt")"
export WORKBENCH_WINE64
source "$root/scripts/wine-env.sh" "$build/wineprefix"
wine_prepare_prefix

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
start_virtual_display "$scratch"

# A private print server whose printer writes jobs to a file, for the print tests.
print_server="$("$root/scripts/print-server.sh" start "$scratch/print-server")"
eval "$print_server"

# One persistent wineserver for the whole run: each program then starts in well under a second.
wineserver -p >/dev/null 2>&1 || true
"$WINE64" cmd /c exit </dev/null >/dev/null 2>&1 || true

cd "$build"
ctest --output-on-failure -j"$(nproc)" --timeout 600 "$@" </dev/null
