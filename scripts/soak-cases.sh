#!/usr/bin/env bash
# Soaks the saving and reopening of cases: runs the round-trip test of the program tests over COUNT generated
# cases, in batches of up to 1000, and stops at the first case that does not reopen equal or save to the same bytes
# (its seed and the test's output are printed). The same generator runs 200 cases in every test run.
#   soak-cases.sh COUNT [FIRST-SEED]   FIRST-SEED defaults to a random one, printed so that a run can be repeated
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
count="${1:?usage: soak-cases.sh COUNT [FIRST-SEED]}"
seed="${2:-$(( (RANDOM << 15 | RANDOM) + 1000 ))}"
[[ "$count" =~ ^[0-9]+$ && "$seed" =~ ^[0-9]+$ ]] || { echo "soak-cases.sh: COUNT and FIRST-SEED are numbers" >&2; exit 2; }

[[ -f "$root/build/build.ninja" ]] || "$root/scripts/build.sh" >/dev/null
cmake --build "$root/build" --target program_tests >/dev/null
program="$root/build/tests/language/program/program_tests.exe"
log="$(mktemp /tmp/soak-cases.XXXXXX)"
trap 'rm -f "$log"' EXIT

echo "soak-cases.sh: $count cases from seed $seed"
done_count=0
while (( done_count < count )); do
  batch=$(( count - done_count < 1000 ? count - done_count : 1000 ))
  first=$(( seed + done_count ))
  if ! (cd "$(dirname "$program")" &&
        TZ=UTC GTEST_FILTER='CaseRoundTripTest.*' TAM_CASES_SEED="$first" TAM_CASES_COUNT="$batch" \
        "$root/scripts/wine-run" "$root/build/wineprefix" "$program" >"$log" 2>&1 </dev/null); then
    cat "$log"
    echo "soak-cases.sh: a case of seeds $first to $(( first + batch - 1 )) failed (see its seed above)" >&2
    exit 1
  fi
  done_count=$(( done_count + batch ))
  echo "soak-cases.sh: $done_count of $count cases reopen equal and save to the same bytes"
done
