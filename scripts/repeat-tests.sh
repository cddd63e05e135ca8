#!/usr/bin/env bash
# Runs one test program many times, as the test command runs it, to find tests that fail only now and then: on a
# loaded machine, on few cores, or beside another run of itself. Prints each run's result and then, for every test
# of the program, how often it ran and how often it failed.
#   repeat-tests.sh [-n RUNS] [-j AT-ONCE] [--pin CORES] [--busy LOOPS] [--filter PATTERN] TEST-PROGRAM
#     -n RUNS          how many runs in all (default 10)
#     -j AT-ONCE       how many run side by side (default 1); each has a display, print server, wine server and
#                      wine prefix of its own, so they share nothing but the machine (also with the runs of another
#                      repeat-tests.sh at the same time)
#     --pin CORES      the runs go on these cores only, as taskset takes them (for example 0,1 for a 2-core machine)
#     --busy LOOPS     that many busy loops run meanwhile, on the cores outside --pin (without it, on all cores but
#                      two), to load the machine as a busy CI host would
#     --filter PATTERN a GoogleTest filter: only these tests of the program run
#     TEST-PROGRAM     a test of ctest's list, for example workbench_tests (ctest -N lists them)
# It builds first (scripts/build.sh). The output of a failed run is kept in build/repeat/; the exit code is 1
# when any run failed.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
usage() {
  sed -n '2,/^set /{/^#/s/^# \{0,1\}//p}' "$0" >&2
  exit 2
}

runs=10 at_once=1 pin="" busy=0 filter="" program=""
while (($#)); do
  case $1 in
    -n) runs=${2:?}; shift 2 ;;
    -j) at_once=${2:?}; shift 2 ;;
    --pin) pin=${2:?}; shift 2 ;;
    --busy) busy=${2:?}; shift 2 ;;
    --filter) filter=${2:?}; shift 2 ;;
    -h | --help) usage ;;
    -*) echo "repeat-tests.sh: unknown option $1" >&2; usage ;;
    *) [[ -z $program ]] || usage; program=$1; shift ;;
  esac
done
[[ -n $program && $runs =~ ^[1-9][0-9]*$ && $at_once =~ ^[1-9][0-9]*$ && $busy =~ ^[0-9]+$ ]] || usage

build="$root/build"
"$root/scripts/build.sh" -DWORKBENCH_WARNINGS_AS_ERRORS=ON >/dev/null
WORKBENCH_WINE64="$(sed -n 's/^WORKBENCH_WINE64:[A-Z]*=//p' "$build/CMakeCache.txt")"
export WORKBENCH_WINE64

# The program's command, working folder, time limit and environment as ctest runs it: one line each of the last
# three, then the command's words, each on a line of its own.
if ! description="$(ctest --test-dir "$build" -N --show-only=json-v1 | python3 -c '
import json, sys
name = sys.argv[1]
for test in json.load(sys.stdin)["tests"]:
    if test["name"] != name:
        continue
    properties = {p["name"]: p["value"] for p in test.get("properties", [])}
    print(properties.get("WORKING_DIRECTORY", "."))
    print(properties.get("TIMEOUT", 600))
    print(";".join(properties.get("ENVIRONMENT", [])))
    print("\n".join(test["command"]))
    sys.exit(0)
sys.exit("no test program named " + name)
' "$program")"; then
  echo "repeat-tests.sh: ctest knows no test program $program (ctest --test-dir build -N lists them)" >&2
  exit 2
fi
{
  read -r working_folder
  read -r time_limit
  read -r environment
  mapfile -t command
} <<<"$description"
[[ -z $filter ]] || command+=("--gtest_filter=$filter")

results="$build/repeat"
rm -rf "$results/$program"
mkdir -p "$results/$program"

# The busy loops, each on a core of its own outside the pinned ones.
busy_pids=()
lanes_pids=()
# The print servers' filters must reach the lanes' folders.
scratch_root="$(mktemp -d /tmp/workbench-repeat.XXXXXX)"
chmod 755 "$scratch_root"
# A process and everything it started, the deepest first.
kill_tree() {
  local child
  for child in $(pgrep -P "$1"); do kill_tree "$child"; done
  kill "$1" 2>/dev/null || true
}
stop_everything() {
  local pid
  for pid in "${busy_pids[@]}" "${lanes_pids[@]}"; do kill_tree "$pid"; done
  wait 2>/dev/null || true
  rm -rf "$scratch_root"
}
trap stop_everything EXIT
trap 'exit 1' TERM INT
cores="$(nproc)"
if ((busy > 0)); then
  if [[ -n $pin ]]; then
    pinned=" $(python3 -c 'import sys
cores = set()
for part in sys.argv[1].split(","):
    a, _, b = part.partition("-")
    cores.update(range(int(a), int(b or a) + 1))
print(" ".join(map(str, sorted(cores))))' "$pin") "
  else
    pinned=" 0 1 "
  fi
  free_cores=()
  for ((core = 0; core < cores; ++core)); do
    [[ $pinned == *" $core "* ]] || free_cores+=("$core")
  done
  ((${#free_cores[@]})) || free_cores=($(seq 0 $((cores - 1))))
  for ((loop = 0; loop < busy; ++loop)); do
    taskset -c "${free_cores[loop % ${#free_cores[@]}]}" bash -c 'while :; do :; done' &
    busy_pids+=($!)
  done
fi
pinning=()
[[ -z $pin ]] || pinning=(taskset -c "$pin")
echo "repeat-tests.sh: $program, $runs runs, $at_once at once${pin:+, pinned to cores $pin}, $busy busy loops${filter:+, filter $filter}"

# One lane runs its share of the runs one after the other, in an environment of its own. Each run's output goes to
# run-N.log and its outcome to run-N.result: "passed", "failed" or "failed: the program ended with exit code C".
run_lane() {
  local lane=$1 run scratch prefix code started
  scratch="$scratch_root/lane-$lane"
  mkdir -p "$scratch"
  # A wine prefix that no other run uses meanwhile, be it another lane or another repeat-tests.sh: the programs of
  # one prefix share its wine server, and with it their windows, though each lane has a display of its own. The
  # first prefix free is taken and kept for later runs; the lock goes with the lane.
  local slot=0 prefix_lock
  while :; do
    prefix="$results/wineprefix-$((++slot))"
    exec {prefix_lock}>"$prefix.in-use"
    flock -n "$prefix_lock" && break
    exec {prefix_lock}>&-
  done
  source "$root/scripts/test-environment.sh"
  trap test_environment_stop EXIT
  trap 'exit 1' TERM INT
  test_environment_start "$scratch" "$prefix" >"$scratch/environment.log" 2>&1 || {
    cat "$scratch/environment.log" >&2
    exit 1
  }
  local lane_command=()
  for word in "${command[@]}"; do lane_command+=("${word/#"$build/wineprefix"/$prefix}"); done
  for ((run = lane; run <= runs; run += at_once)); do
    started=$SECONDS
    code=0
    (
      cd "$working_folder"
      IFS=';' read -r -a variables <<<"$environment"
      exec env "${variables[@]}" "${pinning[@]}" "${lane_command[@]}" </dev/null
    ) >"$results/$program/run-$run.log" 2>&1 &
    local pid=$!
    while kill -0 "$pid" 2>/dev/null && ((SECONDS - started < ${time_limit%.*})); do sleep 1; done
    if kill -0 "$pid" 2>/dev/null; then
      # A run that does not end: where every program of the prefix stands, for a look at what it waits for.
      WINEDLLOVERRIDES="mscoree,mshtml=" timeout 300 "$WINE64" winedbg --command "bt all" \
        >"$results/$program/run-$run.stacks" 2>&1 </dev/null || true
      kill_tree "$pid"
      wait "$pid" 2>/dev/null || true
      code=124
    else
      wait "$pid" || code=$?
    fi
    local outcome=passed
    if ((code == 77)); then
      outcome="passed (some tests skipped)"
    elif ((code != 0)); then
      if grep -q '^\[  FAILED  \] [^ ]* (' "$results/$program/run-$run.log"; then
        outcome=failed
      else
        local last
        last="$(sed -n 's/^\[ RUN      \] //p' "$results/$program/run-$run.log" | tr -d '\r' | tail -1)"
        if ((code == 124)); then
          outcome="failed: the program did not end within $time_limit s (its stacks: run-$run.stacks)"
        else
          outcome="failed: the program ended with exit code $code"
        fi
        [[ -z $last ]] || outcome+=" in $last"
      fi
    fi
    echo "$outcome" >"$results/$program/run-$run.result"
    echo "run $run: $outcome ($((SECONDS - started)) s)$(
      grep -o '^\[  FAILED  \] [^ ]* (' "$results/$program/run-$run.log" | sed 's/^\[  FAILED  \] / /; s/ ($//' |
        sort -u | tr -d '\n')"
  done
}

for ((lane = 1; lane <= at_once; ++lane)); do
  run_lane "$lane" &
  lanes_pids+=($!)
done
lanes_failed=0
for pid in "${lanes_pids[@]}"; do wait "$pid" || lanes_failed=1; done
lanes_pids=()

# Every test of the program: the runs it took part in and those it failed, from GoogleTest's lines
# "[       OK ] Suite.Name (12 ms)" and "[  FAILED  ] Suite.Name (12 ms)".
echo
printf '%-100s %5s %9s\n' test runs failures
cat "$results/$program"/run-*.log 2>/dev/null | tr -d '\r' | sed -nE 's/^\[ +(OK|FAILED|SKIPPED) +\] ([^ ]+) \([0-9]+ ms\)$/\1 \2/p' |
  awk '{ runs[$2]++; if ($1 == "FAILED") failed[$2]++ }
       END { for (t in runs) printf "%-100s %5d %9d\n", t, runs[t], failed[t] }' | sort
failed_runs=$(grep -L '^passed' "$results/$program"/run-*.result 2>/dev/null | wc -l)
completed=$(ls "$results/$program"/run-*.result 2>/dev/null | wc -l)
echo "repeat-tests.sh: $completed of $runs runs done, $failed_runs failed$( ((failed_runs)) && echo "; their output is in $results/$program")"
((failed_runs == 0 && completed == runs && lanes_failed == 0))
