#!/usr/bin/env bash
# Sets up the machine, builds, and starts the workbench on the example model.
#
# With a display (DISPLAY set), tamgui.exe opens on examples/tamgui.gam there. Without one, it runs the example's
# batch analysis (-controlstream on the sample control-technology data file) under a private virtual display,
# renders the reports the run wrote with tools/docrender to HTML and text, and prints where they are.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/build.sh"

build="$root/build"
WORKBENCH_WINE64="$(sed -n 's/^WORKBENCH_WINE64:[A-Z]*=//p' "$build/CMakeCache.txt")"
export WORKBENCH_WINE64
source "$root/scripts/wine-env.sh" "$build/wineprefix"
wine_prepare_prefix
tamgui="$build/workbench/tamgui.exe"

if [[ -n "${DISPLAY:-}" ]]; then
  # The model's files are found from the working folder; the program's log and configuration lie beside it.
  cd "$root/examples"
  echo "run.sh: starting the workbench on examples/tamgui.gam (its log: ${tamgui%.exe}.log)"
  exec "$WINE64" "$tamgui"
fi

# No display: the batch analysis in a copy of the example, so that its reports do not land in the sources.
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
status=0
(cd "$run" && "$WINE64" "$tamgui" -controlstream "Air Pollution Control Technology Data.dat" </dev/null) || status=$?
log="${tamgui%.exe}.log"
if [[ $status -ne 0 ]]; then
  echo "run.sh: the batch analysis failed (exit code $status); the workbench's log, $log, says:" >&2
  grep -A8 -e '\*\*\*\*\*  ERROR' -e 'Batch run' -e 'Fatal' "$log" >&2 || tail -n 40 "$log" >&2
fi

shopt -s nullglob
reports=("$run"/*.yam)
rendered=0
for report in "${reports[@]}"; do
  [[ "$(basename "$report")" == "DRO User Guide.yam" ]] && continue
  name="${report%.yam}"
  if "$WINE64" "$build/tools/docrender/docrender.exe" "$(winepath_of "$report")" --html "$(winepath_of "$name.html")" \
       --text "$(winepath_of "$name.txt")" </dev/null; then
    echo "run.sh: report $(basename "$report"): $name.html and $name.txt"
    rendered=$((rendered + 1))
  fi
done
if [[ $rendered -eq 0 ]]; then
  echo "run.sh: no report of the run could be rendered" >&2
  exit 1
fi
exit "$status"
