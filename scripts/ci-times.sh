#!/usr/bin/env bash
# Runs the test command, scripts/test.sh, as CI runs it, and then prints how long each of its phases took: the
# set-up, the configure step, the build, the test run's preparations (wine's prefix, the virtual display, the print
# server, the wine server), the tests as a whole and each test program, and the whole. CI gives the test command 30
# minutes on 2 cores: to see the figures for such a machine, run it as
#   taskset -c 0,1 scripts/ci-times.sh
# on a fresh clone with an empty compiler cache (CCACHE_DISABLE=1), as CI has none. Each phase shows its time and the
# processor time it took (see scripts/phase-times.sh); on a machine that others share, the load average at the start
# and the end says how far the times are the machine's and how far the others'.
#   ci-times.sh [CTEST-ARGUMENTS...]   passed on to scripts/test.sh
# Exits with the test command's exit code.
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
work="$(mktemp -d /tmp/workbench-ci-times.XXXXXX)"
trap 'rm -rf "$work"' EXIT

load_average() { cut -d' ' -f1-3 /proc/loadavg; }
load_at_start=$(load_average)
started=$SECONDS
WORKBENCH_PHASE_TIMES="$work/phases" "$root/scripts/test.sh" "$@" 2>&1 | tee "$work/output"
status=${PIPESTATUS[0]}
whole=$((SECONDS - started))

echo
echo "ci-times.sh: the test command on $(nproc) cores took $((whole / 60)) min $((whole % 60)) s (exit code $status);"
echo "  the machine's load average (1, 5, 15 min) was $load_at_start at the start and $(load_average) at the end"
printf '  %-28s %9s %15s\n' phase time "processor time"
[[ -f "$work/phases" ]] && awk -F'\t' '{ printf "  %-28s %7.1f s %13.1f s\n", $1, $2, $3 }' "$work/phases"
# ctest's lines "  3/40 Test  #7: core_tests ......   Passed   35.12 sec"; the programs run side by side, so
# their times add up to more than the tests' phase.
echo "  each test, longest first (they run side by side):"
sed -nE 's/^ *[0-9]+\/[0-9]+ +Test +#[0-9]+: ([^ ]+) \.*[ *]*([A-Za-z][A-Za-z: ]*[A-Za-z]) +([0-9.]+) sec$/\3 \1 \2/p' \
  "$work/output" | sort -rn | awk '{ printf "    %-40s %7.1f s  %s\n", $2, $1, substr($0, index($0, $3)) }'
exit "$status"
