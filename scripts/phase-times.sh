# Sourced by the build and test scripts. When WORKBENCH_PHASE_TIMES names a file, phase_done NAME appends a line
# "NAME<tab>SECONDS" to it: the time since the previous phase ended, or since the script began (scripts/ci-times.sh
# reads them).
phase_started=${EPOCHREALTIME/,/.}
phase_done() {
  local now=${EPOCHREALTIME/,/.}
  if [[ -n ${WORKBENCH_PHASE_TIMES:-} ]]; then
    awk -v name="$1" -v from="$phase_started" -v to="$now" 'BEGIN { printf "%s\t%.1f\n", name, to - from }' \
      >>"$WORKBENCH_PHASE_TIMES"
  fi
  phase_started=$now
}
