# Sourced by the build and test scripts. When WORKBENCH_PHASE_TIMES names a file, phase_done NAME appends a line
# "NAME<tab>SECONDS<tab>CPU-SECONDS" to it: the time since the previous phase ended, or since the script began, and
# the processor time that the script and the programs it waited for spent in it (scripts/ci-times.sh reads them).
# On a shared machine the processor time tells what a phase needs where the time alone tells how busy the machine
# was; what runs on after its starter (the wine server, the virtual display, the print server) is not counted.

# The processor time in seconds of this shell and of its children that it has waited for. Read from /proc, as a
# subshell's `times` would count only the subshell's own children.
phase_processor_time() {
  local stat fields
  stat=$(</proc/$$/stat)
  read -r -a fields <<<"${stat##*) }"
  # After the command name: state is the first field; utime, stime, cutime and cstime the 12th to the 15th.
  echo $((fields[11] + fields[12] + fields[13] + fields[14]))
}
phase_clock_ticks=$(getconf CLK_TCK)
phase_started=${EPOCHREALTIME/,/.}
phase_started_processor=$(phase_processor_time)
phase_done() {
  local now=${EPOCHREALTIME/,/.} processor
  processor=$(phase_processor_time)
  if [[ -n ${WORKBENCH_PHASE_TIMES:-} ]]; then
    awk -v name="$1" -v from="$phase_started" -v to="$now" -v ticks=$((processor - phase_started_processor)) \
      -v per_second="$phase_clock_ticks" 'BEGIN { printf "%s\t%.1f\t%.1f\n", name, to - from, ticks / per_second }' \
      >>"$WORKBENCH_PHASE_TIMES"
  fi
  phase_started=$now
  phase_started_processor=$processor
}
