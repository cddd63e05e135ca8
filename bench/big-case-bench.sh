#!/usr/bin/env bash
# The workbench on big cases: cases of 10,000, 30,000 and 100,000 objects of a large facility's shape (half emission
# units, each with its own emission record of a library pollutant, all listed in the plant's emission units), each
# opened with File / Open over the example model in the real workbench under a private virtual display, as a user
# would (bench/BigCaseBench.cpp drives it). Per size, one line:
#   big case N objects: open S s, list key M ms, analysis S s, save S s, first box S s
# open: File / Open until the window is at rest again; list key: the median of the Down keys in the tree's list of
# units, each timed until the highlighted row has moved; analysis: Analysis / Estimate Emission Rates until its
# report shows; save: File / Save as until the file is written and the window at rest; first box: from Enter in
# File / Open to the first look that finds the "Loading Objects" box on the screen, or to the open's end when none
# shows, in the open of the big case over the example's and in a reopen (the saved case opened over the big one
# after the save). Each round starts a fresh workbench; open, analysis and save are the best of the rounds, first
# box the worst of both opens. Below the lines: the slot pane's time after a key (median), the reopen (its own first
# box the worst of the rounds) and then Analysis / Summarize Emissions / Directly out of Emission Units (best of the
# rounds), and the workbench's peak memory on each case.
# Usage: bench/big-case-bench.sh [build folder, default build]
#   BENCH_ROUNDS rounds (default 3), BIG_CASE_SIZES the sizes (default "10000 30000 100000"), BIG_CASE_KEYS the Down
#   keys per round (default 7: 21 over three rounds); BIG_CASE_KEEP a folder that keeps each size's saved case and
#   report, and BIG_CASE_TAMGUI another build's tamgui.exe to run instead of this build's (to compare two builds).
set -euo pipefail
source "$(dirname "$0")/bench-common.sh"
tamgui_target=tamgui
[[ -z ${BIG_CASE_TAMGUI-} ]] || tamgui_target=""
bench_build_targets "${1:-$bench_root/build}" RelWithDebInfo $tamgui_target big_case_bench startup_floor
build=$bench_build_dir
rounds=${BENCH_ROUNDS:-3}
sizes=${BIG_CASE_SIZES:-10000 30000 100000}
keys=${BIG_CASE_KEYS:-7}
# A prefix of its own, whose windows wine manages itself (see workbench-startup-bench.sh).
source "$bench_root/scripts/wine-env.sh" "$build/wineprefix-big-case-bench"
wine_prepare_prefix
"$WINE64" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f </dev/null >/dev/null 2>&1

source "$bench_root/scripts/virtual-display.sh"
start_virtual_display "$bench_data"
trap 'kill $virtual_display_pid 2>/dev/null || true; bench_cleanup' EXIT
wineserver -p >/dev/null 2>&1 || true
"$WINE64" cmd /c exit </dev/null >/dev/null 2>&1 || true

# make_case FILE OBJECTS: a case of that many objects, half emission units and half their records, the units listed
# in the example plant's emission units. The records name the library's pollutants and the units its schedules.
make_case() {
  awk -v units=$(($2 / 2)) 'BEGIN {
    split("02 03 04 09 0a", pollutants, " ")
    for (i = 1; i <= units; ++i) {
      printf "{instance EmissionRecord\n    <:b16ca5e0:00000061:00000000:%08x:>\n", i
      printf "    {member Name {Emissions %05d}}\n", i
      printf "    {member Pollutant {<:a9c0de01:00000012:00000000:000000%s:>}}\n", pollutants[(i - 1) % 5 + 1]
      printf "    {member EmissionFactor {101 \"lb/ton\"}}\n}\n\n"
    }
    for (i = 1; i <= units; ++i) {
      printf "{instance EmissionUnit\n    <:b16ca5e0:00000062:00000000:%08x:>\n", i
      printf "    {member Name {Unit %05d}}\n    {member Category {Surface coating}}\n", i
      printf "    {member ActivityRate {0.02 \"ton/hr\"}}\n"
      printf "    {member Schedule {<:a9c0de01:00000021:00000000:%08x:>}}\n", (i - 1) % 3 + 1
      printf "    {member Emissions {{<:b16ca5e0:00000061:00000000:%08x:>}}}\n}\n\n", i
    }
    printf "{instance InstallationObject\n    <:a9c0de01:00000025:00000000:00000001:>\n    {member EmissionUnits {"
    for (i = 1; i <= units; ++i) printf "{<:b16ca5e0:00000062:00000000:%08x:>}", i
    printf "}}\n}\n"
  }' >"$1"
}

run="$bench_data/run"
mkdir -p "$run"
cp -r "$bench_root/examples/." "$run/"
cp "${BIG_CASE_TAMGUI:-$build/workbench/tamgui.exe}" "$run/tamgui.exe"
bench_keep_desktop "$run"
driver="$build/bench/big_case_bench.exe"

median() { printf '%s\n' "$@" | sort -n | sed -n "$((($# + 1) / 2))p"; }
best() { printf '%s\n' "$@" | sort -n | head -1; }
worst() { printf '%s\n' "$@" | sort -n | tail -1; }

printf 'big cases in the workbench (%d rounds; load %s on %d cores)\n' "$rounds" "$(cut -d' ' -f1 /proc/loadavg)" \
  "$(nproc)"
notes=()
for size in $sizes; do
  make_case "$run/Big $size.nam" "$size"
  opens=() reopens=() reopen_boxes=() first_boxes=() key_times=() pane_times=() analyses=() saves=() summaries=() peaks=()
  for ((round = 1; round <= rounds; round++)); do
    rm -f "$run/Saved.nam" "$run/Emission Rates.yam" "$run/Uncontrolled Emissions.yam"
    if ! output=$(cd "$run" && "$WINE64" "$driver" "$(winepath_of "$run")" "$(winepath_of "$run/Big $size.nam")" \
      "$(winepath_of "$run/Saved.nam")" "$keys" </dev/null 2>&1 | tr -d '\r'); then
      echo "big case $size objects: the run failed: $(grep -m1 '^failed' <<<"$output" || tail -3 <<<"$output")"
      grep -A6 -e 'ERROR' -e 'Fatal' -e 'Assertion failed' "$run/tamgui.log" 2>/dev/null | head -20 || true
      continue 2
    fi
    opens+=("$(awk '$1 == "open" { print $2 }' <<<"$output")")
    mapfile -t -O "${#first_boxes[@]}" first_boxes < <(awk '$1 ~ /^first_box/ { print $2 }' <<<"$output")
    reopens+=("$(awk '$1 == "reopen" { print $2 }' <<<"$output")")
    reopen_boxes+=("$(awk '$1 == "first_box_over_the_case" { print $2 }' <<<"$output")")
    analyses+=("$(awk '$1 == "analysis" { print $2 }' <<<"$output")")
    saves+=("$(awk '$1 == "save" { print $2 }' <<<"$output")")
    summaries+=("$(awk '$1 == "summary" { print $2 }' <<<"$output")")
    peaks+=("$(awk '$1 == "peak_kb" { print $2 }' <<<"$output")")
    mapfile -t -O "${#key_times[@]}" key_times < <(awk '$1 == "key" { print $2 }' <<<"$output")
    mapfile -t -O "${#pane_times[@]}" pane_times < <(awk '$1 == "pane" { print $2 }' <<<"$output")
  done
  if [[ -n ${BIG_CASE_KEEP-} ]]; then
    mkdir -p "$BIG_CASE_KEEP"
    cp "$run/Saved.nam" "$BIG_CASE_KEEP/Saved $size.nam"
    cp "$run/Emission Rates.yam" "$BIG_CASE_KEEP/Emission Rates $size.yam"
  fi
  printf 'big case %d objects: open %.2f s, list key %.0f ms, analysis %.2f s, save %.2f s, first box %.2f s\n' \
    "$size" "$(best "${opens[@]}")" "$(median "${key_times[@]}")" "$(best "${analyses[@]}")" \
    "$(best "${saves[@]}")" "$(worst "${first_boxes[@]}")"
  note='  %6d objects: slot pane after a key %.0f ms (median of %d), reopen %.2f s (first box %.2f s),'
  note+=' summary %.2f s, peak memory %d MB'
  notes+=("$(printf "$note" "$size" "$(median "${pane_times[@]}")" "${#pane_times[@]}" "$(best "${reopens[@]}")" \
    "$(worst "${reopen_boxes[@]}")" "$(best "${summaries[@]}")" \
    "$(($(printf "%s\n" "${peaks[@]}" | sort -n | tail -1) / 1024))")")
done
printf '%s\n' "${notes[@]}"
