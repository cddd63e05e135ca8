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
source "$root/scripts/test-environment.sh"

# The display's pipe and the print server live in a folder of this run under /tmp: the print server's filters
# must reach it, which a checkout inside a private home folder would not allow.
scratch="$(mktemp -d /tmp/workbench-test.XXXXXX)"
cleanup() {
  test_environment_stop
  rm -rf "$scratch"
}
trap cleanup EXIT
test_environment_start "$scratch" "$build/wineprefix" || exit 1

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
