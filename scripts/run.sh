#!/usr/bin/env bash
# Sets up the machine, builds, and starts the workbench on the example model.
#
# The workbench works in a copy of examples/ under build/, so that the cases and reports it writes never land in
# the sources. With a display (DISPLAY set), tamgui.exe opens on the model there, in build/example-session: that
# copy is kept from one run to the next, so a session's cases and reports stay; the example's files are copied in
# where they are newer than the copy's. Without a display, it runs the example's batch analysis (-controlstream on
# the sample control-technology data file) under a private virtual display in a fresh copy, build/example-run,
# renders each report the run wrote with tools/docrender to HTML and text beside it, and prints where they are.
# Exits 0 when the analysis succeeded and each of its reports was rendered.
#
# It builds only what it runs: the workbench, docrender and what they need (scripts/test.sh builds everything).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
[[ -f "$root/build/workbench/tamgui.exe" ]] ||
  echo "run.sh: building the workbench and docrender into $root/build (the first build takes some minutes)"
"$root/scripts/build.sh" tamgui docrender

build="$root/build"
WORKBENCH_WINE64="$(sed -n 's/^WORKBENCH_WINE64:[A-Z]*=//p' "$build/CMakeCache.txt")"
export WORKBENCH_WINE64
source "$root/scripts/wine-env.sh" "$build/wineprefix"
wine_prefix_is_prepared "$(wine_settings_digest)" || echo "run.sh: preparing wine's prefix in $WINEPREFIX"
wine_prepare_prefix
tamgui="$build/workbench/tamgui.exe"
log="${tamgui%.exe}.log"

if [[ -n "${DISPLAY:-}" ]]; then
  # The model's files are found from the working folder; the program's log and configuration lie beside it.
  session="$build/example-session"
  mkdir -p "$session"
  cp -r --update "$root/examples/." "$session/"
  cd "$session"
  echo "run.sh: starting the workbench on the example model in $session (its log: $log)"
  exec "$WINE64" "$tamgui"
fi

run="$build/example-run"
rm -rf "$run"
mkdir -p "$run"
cp -r "$root/examples/." "$run/"
scratch="$(mktemp -d /tmp/workbench-run.XXXXXX)"
virtual_display_pid=""
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  [[ -n "$virtual_display_pid" ]] && kill "$virtual_display_pid" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT
source "$root/scripts/virtual-display.sh"
start_virtual_display "$scratch"

echo "run.sh: no display; running the example's batch analysis in $run"
# The reports of the run are the files newer than this mark; the example's own (its user's guide) are older.
touch "$scratch/before-run"
status=0
(cd "$run" && "$WINE64" "$tamgui" -controlstream "Air Pollution Control Technology Data.dat" </dev/null) || status=$?
if [[ $status -ne 0 ]]; then
  echo "run.sh: the batch analysis failed (exit code $status); the workbench's log, $log, says:" >&2
  grep -A8 -e '\*\*\*\*\*  ERROR' -e 'Batch run' -e 'Fatal' "$log" >&2 || tail -n 40 "$log" >&2
fi

mapfile -t reports < <(find "$run" -name '*.yam' -newer "$scratch/before-run" | sort)
if [[ ${#reports[@]} -eq 0 ]]; then
  echo "run.sh: the batch analysis wrote no report" >&2
  exit 1
fi
failed=0
for report in "${reports[@]}"; do
  name="${report%.yam}"
  if "$WINE64" "$build/tools/docrender/docrender.exe" "$(winepath_of "$report")" --html "$(winepath_of "$name.html")" \
       --text "$(winepath_of "$name.txt")" </dev/null; then
    printf 'run.sh: report "%s" rendered:\n  %s\n  %s\n' "$(basename "$name")" "$name.html" "$name.txt"
  else
    echo "run.sh: report \"$(basename "$name")\" ($report) could not be rendered" >&2
    failed=$((failed + 1))
  fi
done
if [[ $status -ne 0 ]]; then
  exit "$status"
fi
if [[ $failed -ne 0 ]]; then
  exit 1
fi
