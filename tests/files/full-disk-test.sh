#!/usr/bin/env bash
# A writer of the product run as a user runs it, onto a disk that has less room left than the file it writes:
#   full-disk-test.sh WRITER SOURCE PREFIX PROGRAM
# WRITER is one of the table below; SOURCE is the checkout (for the example model and its report), PREFIX
# the wine prefix and PROGRAM the writer's executable. The writer must end with exit code 1 and a message that names
# the file and says that the disk is full; the file it would have replaced must be byte for byte as it was, and no
# file of its own (a new file half written) may be left beside it.
#
# Run as root, the output folder is a small tmpfs mounted for the test and filled until only the room is left. Run
# as another user (or where mounting is not allowed), the writer runs with a file-size limit of the room instead
# (ulimit -f, with SIGXFSZ ignored), so that the system takes its write only in part and refuses the rest, as a
# full disk does.
set -euo pipefail
writer=$1 source=$2 prefix=$3 program=$4

fail() { echo "FAILED: $*" >&2; exit 1; }

# The table: the room left in KB (less than the new file needs), the file the writer replaces (relative to the
# output folder), and the names of the files that the writer may add completely before it runs out of room.
case $writer in
  tamrun-save) room=20 target=case.nam may_add='^$' ;;                  # some 31 KB
  docrender-html) room=16 target=report.html may_add='^report_Image_[0-9]+\.jpg$' ;;   # 24 KB, two small images
  docrender-text) room=4 target=report.txt may_add='^$' ;;               # 8 KB
  docrender-pages) room=20 target=pages/page-001.jpg may_add='^page-[0-9]+\.jpg$' ;;   # 75 to 190 KB a page
  batch-report) room=4 target="Control Technology Analysis.yam" may_add='^$' ;;   # 7 KB
  *) fail "unknown writer $writer" ;;
esac

scratch="$(mktemp -d /tmp/full-disk-test.XXXXXX)"
out="$scratch/out"
mkdir -p "$out"
mounted=""
virtual_display_pid=""
cleanup() {
  [[ -n "$virtual_display_pid" ]] && kill "$virtual_display_pid" 2>/dev/null || true
  if [[ -n "$mounted" ]]; then
    umount "$out" 2>/dev/null || umount -l "$out" 2>/dev/null || true
  fi
  rm -rf "$scratch"
}
trap cleanup EXIT

source "$source/scripts/wine-env.sh" "$prefix"
wine_prepare_prefix
windows() { winepath_of "$1"; }

layer=limit
if [[ $(id -u) == 0 ]] && mount -t tmpfs -o size=64m,mode=755 tmpfs "$out" 2>/dev/null; then
  mounted=1
  layer=tmpfs
fi
echo "$writer: $layer, $room KB of room"

# What the writer reads, and the old file it must keep.
model="$scratch/model"
cp -r "$source/examples" "$model"
case $writer in
  batch-report)
    # The reports go to the working folder, beside the model; the program's log goes beside its copy.
    cp -r "$model/." "$out/"
    mkdir -p "$scratch/bin"
    cp "$program" "$scratch/bin/"
    program="$scratch/bin/$(basename "$program")"
    ;;
esac
mkdir -p "$(dirname "$out/$target")"
printf 'the old contents of %s, which a full disk must not cost\n' "$target" >"$out/$target"
cp "$out/$target" "$scratch/old"
before=$(cd "$out" && find . -type f | sort)

run_writer() {
  case $writer in
    tamrun-save)
      cd "$model"
      "$WINE64" "$program" --state Library.nam --save "$(windows "$out/$target")" tamgui.gam SetObjectNames ;;
    docrender-html)
      "$WINE64" "$program" "$(windows "$model/DRO User Guide.yam")" \
        --html "$(windows "$out/$target")" ;;
    docrender-text)
      "$WINE64" "$program" "$(windows "$model/DRO User Guide.yam")" \
        --text "$(windows "$out/$target")" ;;
    docrender-pages)
      "$WINE64" "$program" "$(windows "$model/DRO User Guide.yam")" \
        --pages "$(windows "$out/pages")" ;;
    batch-report)
      cd "$out"
      "$WINE64" "$program" -controlstream "Air Pollution Control Technology Data.dat" ;;
  esac
}

if [[ $writer == batch-report && -z "${DISPLAY:-}" ]]; then
  # Wine's desktop belongs to the display its server started with, so a server still running for programs without
  # one would give the workbench no windows: the test waits for it to end before it starts its own display.
  wineserver -w >/dev/null 2>&1 || true
  source "$source/scripts/virtual-display.sh"
  start_virtual_display "$scratch"
fi

set +e
if [[ $layer == tmpfs ]]; then
  available=$(df -k --output=avail "$out" | tail -n 1)
  fallocate -l $(((available - room) * 1024)) "$out/filler" || fail "could not fill the disk"
  before=$(printf '%s\n./filler' "$before" | sort)
  echo "$(df -k --output=avail "$out" | tail -n 1) KB left on the disk"
  (run_writer) </dev/null >"$scratch/stdout" 2>"$scratch/stderr"
  status=$?
else
  # Neither the wine server nor wine's own programs beside the writer may run under the limit: they are started
  # here, outside it, and the server stays for half a minute after this program ends.
  wineserver -p30 >/dev/null 2>&1 || true
  "$WINE64" cmd /c exit </dev/null >/dev/null 2>&1 || true
  (trap '' XFSZ; ulimit -f "$room"; run_writer) </dev/null >"$scratch/stdout" 2>"$scratch/stderr"
  status=$?
fi
set -e
echo "exit code $status"
cat "$scratch/stdout"
cat "$scratch/stderr" >&2

message="$scratch/stderr"
if [[ $writer == batch-report ]]; then
  message="${program%.exe}.log"
  echo "--- the workbench's log"
  cat "$message" 2>/dev/null || echo "(no log)"
fi
[[ $status == 1 ]] || fail "the writer ended with exit code $status, not 1"
name=$(basename "$target")
grep -a -q -F "$name" "$message" || fail "the message does not name $name"
grep -a -q -F "The disk is full." "$message" || fail "the message does not say that the disk is full"
cmp -s "$scratch/old" "$out/$target" || fail "$target is not as it was"
after=$(cd "$out" && find . -type f | sort)
added=$(comm -13 <(echo "$before") <(echo "$after"))
while IFS= read -r file; do
  [[ -z $file || $(basename "$file") =~ $may_add ]] || fail "the writer left $file behind"
done <<<"$added"
echo "the full disk was reported and $target kept"
