#!/usr/bin/env bash
# A writer of the product run as a user runs it, onto files the user has set something on:
#   save-keeps-the-file-test.sh CASE SOURCE PREFIX TAMRUN DOCRENDER ZAMIMPORT HOLD_FILE
# CASE is one of the cases below; SOURCE is the checkout (for the example model, the small test model and the sample
# report), PREFIX the wine prefix, then the three writers and the helper that holds a file open as another program.
# Each case checks the writer's exit code and message, and that the files the user had are byte for byte as they
# were, with their permissions, owner and names (links stay links), and that no file of the writer's own is left
# beside them; a save that succeeds changes only the file it saves.
#
# A case that needs root (a file of another user) is reported as skipped, with the reason, when run as another
# user (exit code 77, which ctest shows as a skipped test). A disk without free inodes is a small tmpfs: mounted as
# root, or in a user namespace of its own otherwise.
set -euo pipefail
case_name=$1 source=$2 prefix=$3 tamrun=$4 docrender=$5 zamimport=$6 hold_file=$7

fail() { echo "FAILED: $*" >&2; exit 1; }

# The writers run as the test's user, or after use_other_user as another user (root only), whose folder of its own
# is user_folder. That user reaches nothing of the checkout's or the build's, which may lie in a home folder only
# its owner can enter: it runs copies of the scripts and of tamrun, in a folder under /tmp that every user can
# enter (other_root), where the folders it meets lie too.
as_user=()
other_root=""
user_folder() { echo "$out"; }
use_other_user() {
  other_root="$(mktemp -d /tmp/save-test-other.XXXXXX)"
  chmod 755 "$other_root"
  local home="$other_root/home"
  mkdir -p "$home" "$other_root/scripts" "$other_root/bin"
  cp "$source"/scripts/{wine-env.sh,wine64,wine-setup.reg} "$other_root/scripts/"
  cp "$tamrun" "$other_root/bin/"
  tamrun="$other_root/bin/$(basename "$tamrun")"
  # That user opens and saves the case in a copy of the model of its own.
  cp -r "$model" "$home/model"
  model="$home/model"
  chown -R nobody "$home"
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups env HOME="$home" WINEPREFIX="$home/prefix")
  "${as_user[@]}" bash -c 'source "$1/wine-env.sh" "$WINEPREFIX" && wine_prepare_prefix' _ "$other_root/scripts" ||
    fail "no wine prefix could be made for another user"
  WINE64="$other_root/scripts/wine64"
  user_folder() { echo "$other_root/home"; }
}
stop_other_user() { [[ ${#as_user[@]} == 0 ]] || "${as_user[@]}" wineserver -k >/dev/null 2>&1 || true; }

# Under the build's folder rather than /tmp: a case that needs a namespace of its own puts a private /tmp there.
scratch="$(mktemp -d "$(dirname "$prefix")/save-test.XXXXXX")"
holder_pid=""
cleanup() {
  [[ -n "$holder_pid" ]] && kill "$holder_pid" 2>/dev/null || true
  stop_other_user
  [[ -n "$other_root" ]] && rm -rf "$other_root"
  [[ $(id -u) == 0 ]] && umount "$scratch/out/disk" 2>/dev/null || true
  [[ $(id -u) == 0 ]] && umount "$scratch/out/read-only-disk" 2>/dev/null || true
  chmod -R u+w "$scratch" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT

source "$source/scripts/wine-env.sh" "$prefix"
wine_prepare_prefix
windows() { winepath_of "$1"; }

source "$source/tests/files/writer-inputs.sh"
writer_inputs "$scratch" "$source"
small="$scratch/small"
mkdir -p "$small"
cp "$source"/tests/tamrun/shapes*.tam "$source/tests/tamrun/shapes.gam" "$source/tests/tamrun/shapes-case.nam" "$small/"
# A report that shows one picture, named as the report refers to it.
report_showing() {
  printf '%s\n' '<?xml version="1.0"?>' '<section><title>A picture</title>' \
    "<para>It shows <img src=\"$1\" width=\"30 mm\"/>.</para>" '</section>'
}
# Reports of a known length: one page, and several.
make_report 1 "$reports/one-page.yam"
make_report 120 "$reports/many-pages.yam"
out="$scratch/out"
mkdir -p "$out"

source "$source/scripts/folder-snapshot.sh"

# Runs a writer under wine in the folder given first, keeping its exit code, output and errors.
run() {
  local folder=$1
  shift
  set +e
  (cd "$folder" && "${as_user[@]}" "$WINE64" "$@") </dev/null >"$scratch/stdout" 2>"$scratch/stderr"
  status=$?
  set -e
  echo "--- $(basename "$1") ${*:2}: exit code $status"
  cat "$scratch/stdout"
  cat "$scratch/stderr" >&2
}
save_case() { save_case_as "$(windows "$1")"; }
# The same with the name as given.
save_case_as() { run "$model" "$tamrun" --state Library.nam --save "$1" tamgui.gam SetObjectNames; }
render() { run "$reports" "$docrender" "$(windows "$reports/$1")" "${@:2}"; }
object_id=$(grep -o -m 1 '<:[0-9a-f:]*:>' "$model/Library.nam")
export_object() { run "$model" "$zamimport" --state Library.nam --export "$object_id" tamgui.gam "$(windows "$1")"; }

expect_status() { [[ $status == "$1" ]] || fail "the writer ended with exit code $status, not $1"; }
expect_message() {
  local text
  for text in "$@"; do
    grep -a -q -F -- "$text" "$scratch/stderr" || fail "the message does not say: $text"
  done
}
# The files the user had are as they were, and nothing was added.
expect_kept() {
  local after
  after=$(snapshot "$out")
  [[ "$after" == "$before" ]] || fail "the files changed:"$'\n'"$(diff <(echo "$before") <(echo "$after"))"
}
# The named files (relative to the output folder) changed; every other file is as it was, and nothing was added.
expect_only_changed() {
  local after name others=()
  after=$(snapshot "$out")
  for name in "$@"; do
    others+=(-e "./$name ")
    [[ "$(grep -F "./$name " <<<"$after")" != "$(grep -F "./$name " <<<"$before")" ]] || fail "$name did not change"
  done
  local old new
  old=$(grep -v -F "${others[@]}" <<<"$before" || true)
  new=$(grep -v -F "${others[@]}" <<<"$after" || true)
  [[ "$new" == "$old" ]] || fail "other files changed:"$'\n'"$(diff <(echo "$old") <(echo "$new"))"
}
old_case() { printf '{comment the old case %s, which the save must keep}\n' "$1" >"$out/$1"; }
# expect_saved_as_data NAME MODE: an old case of mode MODE saved over: written, no right of other users, no
# program, and its owner still reads and writes it; nothing else changed.
expect_saved_as_data() {
  local name=$1 mode
  old_case "$name"
  chmod "$2" "$out/$name"
  before=$(snapshot "$out")
  save_case "$out/$name"
  expect_status 0
  mode=$(stat -c '%a' "$out/$name")
  echo "$name was $2, is $mode (umask $(umask))"
  ((8#$mode & 8#007)) && fail "other users may use $name: mode $mode"
  ((8#$mode & 8#111)) && fail "$name is still a program: mode $mode"
  (((8#$mode & 8#600) == 8#600)) || fail "the owner may no longer read and write $name: mode $mode"
  expect_only_changed "$name"
}
needs_root() {
  if [[ $(id -u) != 0 ]]; then
    echo "SKIPPED: $case_name needs root: $1"
    exit 77
  fi
}

case $case_name in
  read-only)
    # A file marked read-only (chmod 444; as root too, whom the system itself would let write) is refused by every
    # writer, and a page set with one read-only page is refused as a whole.
    old_case ro.nam
    echo "old text" >"$out/ro.txt"
    echo "old export" >"$out/ro.zam"
    chmod 444 "$out/ro.nam" "$out/ro.txt" "$out/ro.zam"
    render many-pages.yam --pages "$(windows "$out/p")"
    expect_status 0
    chmod 444 "$out/p/page-002.jpg"
    before=$(snapshot "$out")
    save_case "$out/ro.nam"
    expect_status 1
    expect_message ro.nam "The file is read-only."
    render emission-study.yam --text "$(windows "$out/ro.txt")"
    expect_status 1
    expect_message ro.txt "The file is read-only."
    export_object "$out/ro.zam"
    expect_status 1
    expect_message ro.zam "The file is read-only."
    render one-page.yam --pages "$(windows "$out/p")"
    expect_status 1
    expect_message page-002.jpg "The file is read-only."
    expect_kept
    ;;
  links)
    # A symbolic link leads to the file that is written and stays a link; a file with another name (a hard link) is
    # refused, since the other name would keep the old case.
    mkdir -p "$out/real"
    old_case real/case.nam
    ln -s real/case.nam "$out/link.nam"
    old_case hard.nam
    ln "$out/hard.nam" "$out/other-name.nam"
    before=$(snapshot "$out")
    save_case "$out/link.nam"
    expect_status 0
    [[ -L "$out/link.nam" && $(readlink "$out/link.nam") == real/case.nam ]] || fail "link.nam is no longer the link"
    grep -q -F '{instance' "$out/real/case.nam" || fail "real/case.nam does not hold the saved case"
    expect_only_changed real/case.nam
    before=$(snapshot "$out")
    save_case "$out/hard.nam"
    expect_status 1
    expect_message hard.nam "hard links"
    expect_kept
    ;;
  permissions)
    # A case only its owner may read stays closed to every other user after a save, and is no program.
    expect_saved_as_data private.nam 600
    [[ $(stat -c '%U' "$out/private.nam") == $(id -un) ]] || fail "private.nam has another owner"
    # A case its owner could run and everyone else only run (751) is saved as data: the right to run it goes, and
    # with it the only right other users had.
    expect_saved_as_data runnable.nam 751
    ;;
  dangling-link)
    # A symbolic link to a file that does not exist yet: the save makes the file the link names, and the link stays.
    # A link into a folder that does not exist is refused, saying so.
    mkdir -p "$out/real"
    ln -s real/case.nam "$out/link.nam"
    ln -s real/report.txt "$out/report-link.txt"
    ln -s gone/case.nam "$out/nowhere.nam"
    before=$(snapshot "$out")
    save_case "$out/link.nam"
    expect_status 0
    render one-page.yam --text "$(windows "$out/report-link.txt")"
    expect_status 0
    [[ -L "$out/link.nam" && $(readlink "$out/link.nam") == real/case.nam ]] || fail "link.nam is no longer the link"
    [[ -L "$out/report-link.txt" ]] || fail "report-link.txt is no longer a link"
    grep -q -F '{instance' "$out/real/case.nam" || fail "real/case.nam does not hold the saved case"
    grep -q -F 'Paragraph 1' "$out/real/report.txt" || fail "real/report.txt does not hold the report"
    expect_only_changed real/case.nam real/report.txt
    before=$(snapshot "$out")
    save_case "$out/nowhere.nam"
    expect_status 1
    expect_message nowhere.nam "a folder that does not exist"
    expect_kept
    ;;
  long-relative-name)
    # A case saved under a relative name whose full path is longer than the system's calls take is refused as too
    # long at once, rather than saved once and refused ever after; one just short enough saves every time.
    deep="$out/$(printf 'd%.0s' $(seq 1 150))"
    mkdir -p "$deep"
    # From the model's folder, where the case is saved.
    relative="../out/$(basename "$deep")"
    room=$((259 - $(windows "$deep" | wc -c) - 1))
    fits="$(printf 'f%.0s' $(seq 1 $((room - 4)))).nam"
    too_long="$(printf 't%.0s' $(seq 1 $((room - 4 + 6)))).nam"
    [[ $(windows "$deep/$fits" | wc -c) == 259 ]] || fail "could not make a path of 259 characters"
    before=$(snapshot "$out")
    for attempt in 1 2; do
      save_case_as "$relative/$too_long"
      expect_status 1
      expect_message "$too_long" "The path of its folder is too long for a file to be saved there."
    done
    expect_kept
    for attempt in 1 2; do
      save_case_as "$relative/$fits"
      expect_status 0
    done
    expect_only_changed "$(basename "$deep")/$fits"
    ;;
  refusals)
    # Saves the system refuses say why, and keep the files as they were: a link in a loop, a name longer than the
    # name of a file may be, an empty name given to the language's SaveStateToFile, a folder made read-only, a
    # folder of another user, and (as root) a read-only disk. The system lets root make files in any folder: the
    # folders are tried by another user then, with a wine prefix of that user's own.
    ln -s loop-b.nam "$out/loop-a.nam"
    ln -s loop-a.nam "$out/loop-b.nam"
    long_name="$(printf 'n%.0s' $(seq 1 252)).nam"
    before=$(snapshot "$out")
    save_case "$out/loop-a.nam"
    expect_status 1
    expect_message loop-a.nam "loop of links"
    save_case "$out/$long_name"
    expect_status 1
    expect_message "Its name is too long"
    expect_kept
    printf "program Unnamed;\nuses 'unnamed.tam';\n" >"$small/unnamed.gam"
    printf "action SaveUnnamed;\n    SaveStateToFile ('');\nend action SaveUnnamed;\n" >"$small/unnamed.tam"
    small_before=$(snapshot "$small")
    run "$small" "$tamrun" unnamed.gam SaveUnnamed
    expect_status 1
    expect_message "Its name is empty."
    [[ $(snapshot "$small") == "$small_before" ]] || fail "saving under an empty name changed the model's folder"
    if [[ $(id -u) == 0 ]]; then
      mkdir "$out/read-only-disk"
      mount --bind "$out/read-only-disk" "$out/read-only-disk"
      mount -o remount,bind,ro "$out/read-only-disk"
      before=$(snapshot "$out")
      save_case "$out/read-only-disk/x.nam"
      umount "$out/read-only-disk"
      expect_status 1
      expect_message x.nam "may not make files in its folder"
      expect_kept
      use_other_user
      # A folder of root's that the other user may enter but not write.
      theirs="$other_root/theirs"
      mkdir "$theirs"
    else
      theirs=/
    fi
    mine="$(user_folder)/mine"
    "${as_user[@]}" mkdir -p "$mine"
    "${as_user[@]}" chmod 555 "$mine"
    before=$(snapshot "$mine")
    save_case "$mine/x.nam"
    expect_status 1
    expect_message x.nam "Its folder is read-only"
    [[ $(snapshot "$mine") == "$before" ]] || fail "the read-only folder changed"
    kept="$out"
    [[ $theirs == / ]] || kept="$theirs"
    before=$(snapshot "$kept")
    save_case "$theirs/y.nam"
    expect_status 1
    expect_message y.nam "may not make files in its folder"
    [[ $(snapshot "$kept") == "$before" ]] || fail "$kept changed"
    ;;
  other-owner)
    # A case of another user: no file this program makes can keep that user's rights, so the save is refused.
    needs_root "only root can give a file another owner"
    old_case theirs.nam
    chmod 600 "$out/theirs.nam"
    chown nobody "$out/theirs.nam"
    before=$(snapshot "$out")
    save_case "$out/theirs.nam"
    expect_status 1
    expect_message theirs.nam "permissions"
    expect_kept
    ;;
  page-sets)
    # Page sets end as the old set or the whole new one: a page held open by another program, or a folder in a
    # page's place, leaves every old page; a shorter set removes the old pages it has no page for, and nothing else.
    render many-pages.yam --pages "$(windows "$out/p")"
    expect_status 0
    pages=$(grep -o '^[0-9]*' "$scratch/stdout")
    ((pages >= 3)) || fail "the long report has $pages pages, not at least 3"
    echo "not a page" >"$out/p/notes.txt"
    echo "not of the set's naming" >"$out/p/page-0009.jpg"
    echo "of another format" >"$out/p/page-009.png"
    before=$(snapshot "$out")
    coproc HOLDER { "$WINE64" "$hold_file" "$(windows "$out/p/page-002.jpg")"; }
    holder_pid=$HOLDER_PID
    read -r -u "${HOLDER[0]}" held || fail "the page could not be held open"
    [[ $held == held* ]] || fail "hold_file said $held"
    render one-page.yam --pages "$(windows "$out/p")"
    exec {HOLDER[1]}>&-
    wait "$holder_pid" || true
    holder_pid=""
    expect_status 1
    expect_message page-002.jpg "could not be replaced" "Another program may be using it." \
      "None of the files saved with it were replaced."
    expect_kept
    rm "$out/p/page-003.jpg"
    mkdir "$out/p/page-003.jpg"
    before=$(snapshot "$out")
    render many-pages.yam --pages "$(windows "$out/p")"
    expect_status 1
    expect_message page-003.jpg "It is a folder."
    expect_kept
    rmdir "$out/p/page-003.jpg"
    render one-page.yam --pages "$(windows "$out/p")"
    expect_status 0
    grep -q '^1 pages' "$scratch/stdout" || fail "docrender did not write one page"
    (cd "$out/p" && ls | LC_ALL=C sort | tr '\n' ' ') >"$scratch/left"
    [[ $(<"$scratch/left") == "notes.txt page-0009.jpg page-001.jpg page-009.png " ]] ||
      fail "the folder holds $(<"$scratch/left")"
    ;;
  web-page)
    # A web page whose name a folder has taken meanwhile: its pictures of an earlier export stay as they were.
    render emission-study.yam --html "$(windows "$out/h.html")"
    expect_status 0
    ls "$out"/h_Image_*.jpg >/dev/null || fail "the export wrote no pictures"
    rm "$out/h.html"
    mkdir "$out/h.html"
    before=$(snapshot "$out")
    render emission-study.yam --html "$(windows "$out/h.html")"
    expect_status 1
    expect_message h.html "It is a folder."
    expect_kept
    ;;
  output-over-input)
    # An output that is an input, however its name is written, is refused: the report is not replaced by its own
    # text, nor the model or the opened case by a save or an export.
    cp "$reports/emission-study.yam" "$out/report-with-a-long-name.yam"
    ln -s report-with-a-long-name.yam "$out/link.txt"
    mkdir "$out/sub"
    short=$("$WINE64" winepath -s "$(windows "$out/report-with-a-long-name.yam")" 2>/dev/null | tr -d '\r')
    echo "the short name: $short"
    [[ -n "$short" && "$short" != *report-with-a-long-name* ]] || fail "no short name for the report"
    before=$(snapshot "$out")
    for name in "$(windows "$out/report-with-a-long-name.yam")" "$(windows "$out/REPORT-WITH-A-LONG-NAME.YAM")" \
      "$(windows "$out/sub/../report-with-a-long-name.yam")" "$(windows "$out/link.txt")" "$short"; do
      run "$out" "$docrender" report-with-a-long-name.yam --text "$name"
      expect_status 1
      expect_message "Output is an input" "report-with-a-long-name.yam"
      run "$out" "$docrender" report-with-a-long-name.yam --html "$name"
      expect_status 1
      expect_message "Output is an input"
    done
    expect_kept
    before=$(snapshot "$model")
    run "$model" "$tamrun" --save TAMGUI.GAM tamgui.gam SetObjectNames
    expect_status 1
    expect_message "Output is an input" "the program list"
    run "$model" "$tamrun" --save Actions.tam tamgui.gam SetObjectNames
    expect_status 1
    expect_message "Output is an input" "the source file"
    run "$model" "$zamimport" --state Library.nam --export "$object_id" tamgui.gam library.nam
    expect_status 1
    expect_message "Output is an input" "the case"
    after=$(snapshot "$model")
    [[ "$after" == "$before" ]] || fail "the model changed:"$'\n'"$(diff <(echo "$before") <(echo "$after"))"
    ;;
  set-over-input)
    # Every file an output written as a set writes or removes is checked against the report and the pictures it
    # shows, before anything is written: a page that is the report, an earlier page that the shorter set would
    # remove and that is the report, a web page's picture and a text output that are a picture the report shows.
    mkdir "$out/set" "$out/set2"
    make_report 1 "$out/set/page-001.jpg"
    make_report 1 "$out/set2/page-002.jpg"
    cp "$reports/stack.jpg" "$out/out_Image_1.jpg"
    cp "$reports/stack.jpg" "$out/photo.jpg"
    report_showing out_Image_1.jpg >"$out/pic.yam"
    report_showing photo.jpg >"$out/pic2.yam"
    before=$(snapshot "$out")
    run "$out" "$docrender" 'set\page-001.jpg' --pages set
    expect_status 1
    expect_message "Output is an input" 'set\page-001.jpg' "the report"
    run "$out" "$docrender" 'set2\page-002.jpg' --pages set2
    expect_status 1
    expect_message "Output is an input" 'page-002.jpg' "the report" "would remove"
    run "$out" "$docrender" pic.yam --html out.html
    expect_status 1
    expect_message "Output is an input" "out_Image_1.jpg" "the picture"
    run "$out" "$docrender" pic2.yam --text photo.jpg
    expect_status 1
    expect_message "Output is an input" "photo.jpg" "the picture"
    expect_kept
    ;;
  web-page-shorter)
    # A web page over an earlier export with more pictures: the earlier export's pictures that the new one does not
    # write go with it, and nothing else: files of other naming stay, and a picture the report shows is never
    # removed (the export is refused instead).
    render emission-study.yam --html "$(windows "$out/h.html")"
    expect_status 0
    ls "$out"/h_Image_2.jpg >/dev/null || fail "the export wrote fewer than two pictures"
    cp "$reports/stack.jpg" "$out/h_Image_9.jpg"
    for foreign in h_Image_02.jpg h_Image_9.png h_Image_x.jpg other_Image_5.jpg h_Image_; do
      echo "not a picture of the export" >"$out/$foreign"
    done
    report_showing stack.jpg >"$reports/one-picture.yam"
    render one-picture.yam --html "$(windows "$out/h.html")"
    expect_status 0
    (cd "$out" && ls | LC_ALL=C sort | tr '\n' ' ') >"$scratch/left"
    expected="h.html h_Image_ h_Image_02.jpg h_Image_1.jpg h_Image_9.png h_Image_x.jpg other_Image_5.jpg "
    [[ $(<"$scratch/left") == "$expected" ]] || fail "the folder holds $(<"$scratch/left")"
    grep -q 'src="h_Image_1.jpg"' "$out/h.html" || fail "the page does not show h_Image_1.jpg"
    # The earlier export again, and then a report that shows one of its pictures: refused, every file kept.
    render emission-study.yam --html "$(windows "$out/h.html")"
    expect_status 0
    report_showing h_Image_2.jpg >"$out/shows-a-picture.yam"
    before=$(snapshot "$out")
    run "$out" "$docrender" shows-a-picture.yam --html h.html
    expect_status 1
    expect_message "Output is an input" "h_Image_2.jpg" "the picture"
    expect_kept
    ;;
  long-folders)
    # Folders whose paths are about as long as the system takes: a save works, or is refused with the reason,
    # and leaves no file of its own; it never stops the program. Comfortably short ones work.
    base="$out/long"
    # Around the room a folder leaves for the name of a new file beside the one saved (10 characters), around the
    # length at which the system's own temporary names once failed (258, 259), and around the longest path (260).
    for length in 230 240 249 250 258 259 260 261 300; do
      # One name of the folder or, beyond 200 characters, two: each with its separator.
      need=$((length - $(windows "$base" | wc -c)))
      if ((need <= 201)); then
        folder="$base/$(printf 'f%.0s' $(seq 1 $((need - 1))))"
      else
        folder="$base/$(printf 'f%.0s' $(seq 1 $((need - 102))))/$(printf 'g%.0s' $(seq 1 100))"
      fi
      [[ $(windows "$folder" | wc -c) == "$length" ]] || fail "could not make a folder path of $length characters"
      mkdir -p "$folder"
      for writer in case text; do
        if [[ $writer == case ]]; then
          target="$folder/x.nam"
          run "$small" "$tamrun" --state shapes-case.nam --save "$(windows "$target")" shapes.gam Main
        else
          target="$folder/x.txt"
          render one-page.yam --text "$(windows "$target")"
        fi
        case $status in
          0) [[ -s "$target" ]] || fail "$length: exit code 0 without $(basename "$target")" ;;
          1)
            ((length > 240)) || fail "a folder of $length characters refused the save"
            expect_message "$(basename "$target")" "could not be opened for output"
            [[ ! -e "$target" ]] || fail "$length: a refused save left $(basename "$target")"
            ;;
          *) fail "a folder of $length characters: exit code $status" ;;
        esac
        leftovers=$(find "$folder" -maxdepth 1 -type f ! -name x.nam ! -name x.txt)
        [[ -z "$leftovers" ]] || fail "a folder of $length characters: $leftovers left"
        echo "folder of $length characters, $writer: exit code $status"
      done
    done
    ;;
  no-free-inodes)
    # A disk that has room for bytes but none for another file: the save says that the disk is full, names the
    # file and keeps it.
    disk="$out/disk"
    mkdir -p "$disk"
    old_case disk/case.nam
    cp "$out/disk/case.nam" "$scratch/old-case"
    fill_and_save() {
      mount -t tmpfs -o size=8m,nr_inodes=16,mode=777 tmpfs "$disk"
      cp -p "$scratch/old-case" "$disk/case.nam"
      local i=0
      while { : >"$disk/filler-$i"; } 2>/dev/null; do i=$((i + 1)); done
      echo "$i files fill the disk"
      save_case "$disk/case.nam"
      echo "$status" >"$scratch/status"
      cmp -s "$scratch/old-case" "$disk/case.nam" || echo changed >"$scratch/changed"
      (cd "$disk" && ls | grep -v '^filler-' | tr '\n' ' ') >"$scratch/left"
      umount "$disk"
    }
    if [[ $(id -u) == 0 ]]; then
      fill_and_save
    else
      # A mount of one's own in user and mount namespaces; wine there runs as that namespace's root, with a wine
      # server of its own in a private /tmp.
      [[ $scratch != /tmp/* ]] || fail "the test's folder $scratch is under /tmp, which a private /tmp would hide"
      export -f fill_and_save save_case run windows winepath_of
      export scratch disk model tamrun WINE64
      unshare --user --map-root-user --mount bash -c 'mount -t tmpfs tmpfs /tmp && fill_and_save' ||
        fail "no mount could be made: run as root, or where user namespaces are allowed"
    fi
    status=$(<"$scratch/status")
    expect_status 1
    expect_message case.nam "The disk is full"
    [[ ! -e "$scratch/changed" ]] || fail "case.nam is not as it was"
    [[ $(<"$scratch/left") == "case.nam " ]] || fail "the save left $(<"$scratch/left")"
    ;;
  *) fail "unknown case $case_name" ;;
esac
echo "$case_name: the files the user had are kept"
