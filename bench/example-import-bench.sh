#!/usr/bin/env bash
# The example model's cost in a batch run (tamgui.exe -controlstream DATAFILE) as a control-technology data file
# grows, in its two directions:
#   - one particulate chemical whose size distribution has 1,000, 2,000 and 4,000 points, given in a scrambled
#     order, and a particulate case study of it: the collection efficiency of the dust collectors walks the
#     distribution;
#   - 2,000, 4,000 and 8,000 new VOC chemicals added to the user-defined chemical library before the sample's case
#     study.
# Each figure is the wall-clock time of the whole run, start-up and the model's compilation included; the run on a
# file of the same kind with 10 points or 10 chemicals, timed the same way and taking turns with it, is the floor,
# and the time above it is the data's own. Doubling the data should about double that share. The best of
# BENCH_ROUNDS runs (default 3) of each is printed.
# Builds tamgui in a build folder (default build-bench, made when missing) and runs it in a copy of examples/ under
# a private virtual display with a persistent wineserver.
# Usage: bench/example-import-bench.sh [build folder]
#        BENCH_EXAMPLES=FOLDER times another copy of the model (an older one, for a comparison).
set -euo pipefail
source "$(dirname "$0")/bench-common.sh"
bench_build_targets "${1:-$bench_root/build-bench}" RelWithDebInfo tamgui
build=$bench_build_dir
rounds=${BENCH_ROUNDS:-3}
source "$bench_root/scripts/wine-env.sh" "$build/wineprefix"
wine_prepare_prefix

run="$bench_data/example"
cp -r "${BENCH_EXAMPLES:-$bench_root/examples}/." "$run/"
cp "$build/workbench/tamgui.exe" "$run/"
sample="$run/Air Pollution Control Technology Data.dat"

source "$bench_root/scripts/virtual-display.sh"
start_virtual_display "$bench_data"
trap 'kill $virtual_display_pid 2>/dev/null || true; bench_cleanup' EXIT
wineserver -p >/dev/null 2>&1 || true
"$WINE64" cmd /c exit </dev/null >/dev/null 2>&1 || true

# The sample's control-stream record, with the case study's first pollutant replaced by $1.
sample_case_study() {
  sed -n '/^"Reinforced plastics molding exhaust"/,$p' "$sample" | sed "s/^\"Styrene\"/\"$1\"/"
}

# A particulate chemical with $1 size points, diameters from 0.5 to 100 um, in a scrambled order (point i at
# place i * 7919 mod n), and a particulate case study of it: 99 % reduction, mass flow 50 lb/hr.
write_size_points_file() {
  local points=$1 file=$2
  {
    echo '"Bench dust" 1'
    echo '    0 0 150.0'
    awk -v n="$points" 'BEGIN {
      for (k = 0; k < n; k++) {
        i = (k * 7919) % n
        printf "    %.6g %.6g\n", 0.5 * 200 ^ (i / (n - 1)), 100 * (1 - i / n)
      }
    }'
    echo 'END'
    echo 'END'
    echo '"Bench dust collection" 6000 1 1 99 400.0 1.0 30000 0 0 20.9 1.2'
    echo '0 0 0 0 0 0 0 0'
    echo '7.0 2023 "Fourth Quarter"'
    echo '28.5 31.35 0.082 0.3 4.5 8.0 45.0 0.0045'
    echo '2'
    echo '"Bench dust" 50.0'
    echo 'END'
  } >"$file"
}

# $1 VOC chemicals (the properties of styrene), then the sample's case study with the first of them.
write_chemicals_file() {
  local chemicals=$1 file=$2
  {
    awk -v n="$chemicals" 'BEGIN {
      for (k = 1; k <= n; k++) {
        printf "\"Bench solvent %d\" 0\n", k
        print "    104.15 4680.0 418.3 636.0 7.06623 1507.434 214.985 56.5 152.0 1.5469"
        print "    0.37 0.80e-5 0.071 0.29 9000 0.097 273.0 373.0 0 0 0 0"
      }
    }'
    echo 'END'
    sample_case_study "Bench solvent 1"
  } >"$file"
}

# Sets run_seconds to the wall-clock time of one batch run on the data file; exits when the run fails.
time_batch_run() {
  local file=$1 started ended
  rm -f "$run/Control Technology Analysis.yam"
  started=$(date +%s.%N)
  if ! (cd "$run" && "$WINE64" tamgui.exe -controlstream "$(basename "$file")" </dev/null >/dev/null 2>&1); then
    echo "example import: the batch run on $(basename "$file") failed; the workbench's log says:"
    grep -A8 -e '\*\*\*\*\*  ERROR' -e 'Batch run' -e 'Fatal' "$run/tamgui.log" | head -30 || true
    exit 0
  fi
  ended=$(date +%s.%N)
  run_seconds=$(echo "$ended - $started" | bc)
}

# Sets floor_seconds and data_seconds to the best times of the runs on the two files, in rounds that take turns,
# so that a change in the machine's load falls on both alike.
time_against_floor() {
  local floor_file=$1 file=$2 round
  floor_seconds=""
  data_seconds=""
  for ((round = 0; round < rounds; round++)); do
    time_batch_run "$floor_file"
    if [[ -z $floor_seconds || $(echo "$run_seconds < $floor_seconds" | bc) == 1 ]]; then
      floor_seconds=$run_seconds
    fi
    time_batch_run "$file"
    if [[ -z $data_seconds || $(echo "$run_seconds < $data_seconds" | bc) == 1 ]]; then
      data_seconds=$run_seconds
    fi
  done
}

printf 'example model, batch runs of tamgui.exe -controlstream (seconds, best of %d; load %s on %d cores)\n' \
  "$rounds" "$(cut -d' ' -f1 /proc/loadavg)" "$(nproc)"

# print_series LABEL WRITER FLOOR SIZES...: times the run on the file WRITER makes for each size against the run on
# one of FLOOR items, and prints the figures and the growth of the data's own share from one size to the next.
print_series() {
  local label=$1 writer=$2 floor_size=$3
  shift 3
  local previous="" size own growth floor_file="$run/bench-floor.dat"
  "$writer" "$floor_size" "$floor_file"
  for size in "$@"; do
    local file="$run/bench-$size.dat"
    "$writer" "$size" "$file"
    time_against_floor "$floor_file" "$file"
    own=$(echo "$data_seconds - $floor_seconds" | bc)
    growth=""
    if [[ -n $previous && $(echo "$previous > 0" | bc) == 1 ]]; then
      growth=$(printf '  (x%.2f for x2 the data)' "$(echo "$own / $previous" | bc -l)")
    fi
    printf '  %-34s %7.2f, with %d: %5.2f, the data above that %6.2f%s\n' "$label $size" "$data_seconds" \
      "$floor_size" "$floor_seconds" "$own" "$growth"
    previous=$own
    rm -f "$file"
  done
}

print_series "size distribution points:" write_size_points_file 10 1000 2000 4000
print_series "new chemicals:" write_chemicals_file 10 2000 4000 8000
