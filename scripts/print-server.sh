#!/usr/bin/env bash
# A private print server for the printing tests: a CUPS daemon with its files in a folder of its own and one
# default queue, "WorkbenchTestPrinter", that writes every job to a file. No system file is touched.
#
#   print-server.sh start <folder>   starts it and prints the lines to eval: CUPS_SERVER (which wine and the CUPS
#                                    tools use) and WORKBENCH_TEST_PRINT_OUTPUT (the file jobs end in). Fails with
#                                    a message when CUPS is missing or the server does not start.
#   print-server.sh stop <folder>    stops it.
#
# Started as root, CUPS runs its filters as the user lp: the folder holds the spool and the output, so lp must be
# able to reach it. A folder inside a home folder that only its owner can enter will not do; one under /tmp will.
set -euo pipefail
action="${1:?usage: print-server.sh start|stop <folder>}"
dir="$(realpath -m "${2:?usage: print-server.sh start|stop <folder>}")"
queue=WorkbenchTestPrinter
ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd

stop() {
  if [[ -f "$dir/cupsd.pid" ]]; then
    local pid
    pid="$(cat "$dir/cupsd.pid")"
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    rm -f "$dir/cupsd.pid"
  fi
}

case "$action" in
stop)
  stop
  exit 0
  ;;
start) ;;
*)
  echo "print-server.sh: unknown action $action" >&2
  exit 2
  ;;
esac

if [[ ! -x /usr/sbin/cupsd || ! -f "$ppd" ]]; then
  echo "print-server.sh: CUPS is not installed (packages cups and printer-driver-cups-pdf; scripts/setup.sh)" >&2
  exit 1
fi
# Every folder above the server's own must let others pass, or the filters cannot reach the spool.
up="$(dirname "$dir")"
while :; do
  if [[ -e "$up" && "$(stat -c %A "$up")" != ?????????[xt] ]]; then
    echo "print-server.sh: $dir is inside $up, which others cannot enter, so CUPS's filters could not reach it" >&2
    exit 1
  fi
  [[ "$up" == / ]] && break
  up="$(dirname "$up")"
done
stop
# The folder is the server's alone: an earlier one of ours is replaced, anything else is left alone.
if [[ -e "$dir" && ! -f "$dir/cupsd.conf" && -n "$(ls -A "$dir")" ]]; then
  echo "print-server.sh: $dir is not empty and holds no print server; not using it" >&2
  exit 1
fi
rm -rf "$dir"
mkdir -p "$dir"/{spool,cache,state,log,tmp}
chmod 755 "$dir"
cat >"$dir/cupsd.conf" <<CONF
Listen $dir/cups.sock
Browsing No
WebInterface No
LogLevel warn
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order allow,deny
    Allow all
  </Limit>
</Policy>
CONF
cat >"$dir/cups-files.conf" <<CONF
FileDevice Yes
ServerRoot $dir
RequestRoot $dir/spool
CacheDir $dir/cache
StateDir $dir/state
TempDir $dir/tmp
ErrorLog $dir/log/error_log
AccessLog $dir/log/access_log
PageLog $dir/log/page_log
DataDir /usr/share/cups
ServerBin /usr/lib/cups
CONF

/usr/sbin/cupsd -f -c "$dir/cupsd.conf" -s "$dir/cups-files.conf" </dev/null >/dev/null 2>&1 &
echo $! >"$dir/cupsd.pid"
export CUPS_SERVER="$dir/cups.sock"
for _ in $(seq 100); do
  [[ -S "$CUPS_SERVER" ]] && lpstat -r >/dev/null 2>&1 && break
  sleep 0.1
done
if ! { lpadmin -p "$queue" -E -v "file://$dir/output" -P "$ppd" && lpadmin -d "$queue"; } >>"$dir/log/setup_log" 2>&1
then
  echo "print-server.sh: the print server did not start; its logs:" >&2
  cat "$dir"/log/* >&2 || true
  stop
  exit 1
fi
echo "export CUPS_SERVER='$CUPS_SERVER'"
echo "export WORKBENCH_TEST_PRINT_OUTPUT='$dir/output'"
