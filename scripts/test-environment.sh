# Sourced by the scripts that run the test programs: what the tests need around them, private to one run - a
# virtual display, a print server and a persistent wine server over one wine prefix.
#   test_environment_start SCRATCH PREFIX   SCRATCH: an empty folder of the run under /tmp (the print server's
#                                           filters must reach it); PREFIX: the wine prefix, prepared when needed.
#                                           Exports DISPLAY, CUPS_SERVER, WORKBENCH_TEST_PRINT_OUTPUT and the wine
#                                           settings; fails with a message when the display or the print server
#                                           cannot start. Calls phase_done after each step when it is defined.
#   test_environment_stop                   stops what the start started; safe to call more than once.
test_environment_scripts="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$test_environment_scripts/virtual-display.sh"

test_environment_phase() { if declare -F phase_done >/dev/null; then phase_done "$1"; fi; }

test_environment_start() {
  test_environment_scratch=$1
  source "$test_environment_scripts/wine-env.sh" "$2" || return 1
  wine_prepare_prefix || return 1
  test_environment_phase "wine prefix"
  chmod 755 "$test_environment_scratch"

  # Window tests need a display: a private Xvfb.
  virtual_display_pid=""
  if ! start_virtual_display "$test_environment_scratch"; then
    echo "$(basename "$0"): no test ran: the window tests need the virtual display" >&2
    return 1
  fi
  test_environment_phase "virtual display"

  # A print server whose printer writes jobs to a file, for the print tests.
  local print_server
  if ! print_server="$("$test_environment_scripts/print-server.sh" start "$test_environment_scratch/print-server")"; then
    echo "$(basename "$0"): no test ran: the printing tests need the print server" >&2
    return 1
  fi
  eval "$print_server"
  export CUPS_SERVER WORKBENCH_TEST_PRINT_OUTPUT
  test_environment_phase "print server"

  # One persistent wine server for the whole run: each program then starts in well under a second.
  wineserver -p >/dev/null 2>&1 || true
  "$WINE64" cmd /c exit </dev/null >/dev/null 2>&1 || true
  test_environment_phase "wine server"
}

test_environment_stop() {
  [[ -n "${test_environment_scratch:-}" ]] || return 0
  "$test_environment_scripts/print-server.sh" stop "$test_environment_scratch/print-server" >/dev/null 2>&1 || true
  wineserver -k >/dev/null 2>&1 || true
  wineserver -w >/dev/null 2>&1 || true
  [[ -n "${virtual_display_pid:-}" ]] && kill "$virtual_display_pid" 2>/dev/null || true
  virtual_display_pid=""
  test_environment_scratch=""
}
