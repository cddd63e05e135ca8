#!/usr/bin/env bash
# The workbench's batch run on the example model with less memory than its work needs:
#   memory-limit-batch-test.sh SOURCE PREFIX PROGRAM
# SOURCE is the checkout, PREFIX the wine prefix and PROGRAM tamgui.exe. The limit is the memory manager's
# (WORKBENCH_MEMORY_LIMIT). The runs start far below what the start-up needs (1 MB) and raise the limit by a quarter
# each time up to 6 MB, then by a sixteenth, up to the first run that does all its work. Every run must end by
# itself, waiting for nobody, with exit code 0, or with exit code 1 and the workbench's log saying that there was not
# enough memory: in a step of the batch run, which it names, or at start (the fatal error). A run that fails keeps
# the old report as it was; one that succeeds writes it whole. The runs must have come upon a step of the batch run:
# when none of them did, the limits between the last that failed and the first that did all are halved until one
# does.
set -euo pipefail
source=$1 prefix=$2 program=$3

fail() { echo "FAILED: $*" >&2; exit 1; }

scratch="$(mktemp -d /tmp/memory-limit-batch-test.XXXXXX)"
virtual_display_pid=""
cleanup() {
  [[ -n "$virtual_display_pid" ]] && kill "$virtual_display_pid" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT

source "$source/scripts/wine-env.sh" "$prefix"
wine_prepare_prefix
# The reports go to the working folder, beside the model; the program's log goes beside its copy.
out="$scratch/out"
mkdir -p "$out" "$scratch/bin"
cp -r "$source/examples/." "$out/"
cp "$program" "$scratch/bin/"
program="$scratch/bin/$(basename "$program")"
log="${program%.exe}.log"
report="$out/Control Technology Analysis.yam"

if [[ -z "${DISPLAY:-}" ]]; then
  # Wine's desktop belongs to the display its server started with: the test waits for a server without one to end.
  wineserver -w >/dev/null 2>&1 || true
  source "$source/scripts/virtual-display.sh"
  start_virtual_display "$scratch"
fi

# One run under the limit: checks how it ended; sets status (0 done, 1 out of memory) and adds the step the log
# names, when it names one, to seen.
seen=""
run() {
  local limit=$1 step
  printf 'the old report, which running out of memory must not damage\n' >"$report"
  rm -f "$log"
  set +e
  # A batch run that waits for a person (a box nobody answers) does not end by itself.
  (cd "$out" && env WORKBENCH_MEMORY_LIMIT="$limit" timeout -k 5 120 "$WINE64" "$program" -controlstream \
    "Air Pollution Control Technology Data.dat") </dev/null >/dev/null 2>&1
  status=$?
  set -e
  echo "limit $limit: exit code $status"
  [[ $status != 124 && $status != 137 ]] || fail "with a limit of $limit the batch run did not end by itself"
  [[ -f $log ]] || fail "with a limit of $limit the workbench wrote no log"
  grep -a "Batch run\|Out Of Memory\|attempting to\|Fatal Error" "$log" || true
  # A report is written whole or not at all: the old one, or one that ends as every report does.
  if ! grep -q -F "the old report" "$report"; then
    [[ $(tr -d '\r' <"$report" | grep -v '^$' | tail -n 1) == "</section>" ]] ||
      fail "with a limit of $limit the report is damaged"
  fi
  [[ $status == 0 ]] || grep -q -F "the old report" "$report" ||
    fail "with a limit of $limit the run failed, but its report replaced the old one"
  if [[ $status == 0 ]]; then
    grep -a -q "^Batch run: done" "$log" || fail "with a limit of $limit the run ended with 0 and without its end"
    ! grep -q -F "the old report" "$report" || fail "with a limit of $limit the run wrote no report"
    return
  fi
  [[ $status == 1 ]] || fail "with a limit of $limit the workbench ended with exit code $status, not 0 or 1"
  grep -a -q "Out Of Memory" "$log" || fail "with a limit of $limit the log does not say that memory ran out"
  if grep -a -q "^Batch run: failed" "$log"; then
    step=$(grep -a -o "This error occurred while attempting to \(import the control-technology data file '[^']*'\|run the control-technology analysis\|write the reports\)\." "$log" | head -n 1)
    [[ -n $step ]] || fail "with a limit of $limit the log does not name the step that ran out of memory"
    seen+="$step"$'\n'
  else
    grep -a -q "Fatal Error Occurred - Application Terminating" "$log" ||
      fail "with a limit of $limit the run failed without saying where"
  fi
}

limit=$((1024 * 1024))
failed=0
while :; do
  ((limit < 1024 * 1024 * 1024)) || fail "no run did all its work up to a limit of $limit bytes"
  run "$limit"
  [[ $status == 0 ]] && break
  failed=$limit
  # Below what the batch run's steps need, only its start fails: larger strides there.
  limit=$((limit + limit / (limit < 6 * 1024 * 1024 ? 4 : 16)))
done
# The steps of the batch run need more than the start-up: between the last limit that failed and the first that did
# all, halved until a run fails in one of them.
while [[ -z $seen ]] && ((limit - failed > 64 * 1024)); do
  middle=$(((failed + limit) / 2))
  run "$middle"
  if [[ $status == 0 ]]; then limit=$middle; else failed=$middle; fi
done
[[ -n $seen ]] || fail "no run ran out of memory in a step of the batch run"
echo "every run did all its work or logged where memory ran out, with exit code 1, its report whole"
