#!/usr/bin/env bash
# The save journal as input: the writers of the product meet journals they did not write, a copied folder's journal,
# and saves of another wine server into the same folder.
#   save-journal-test.sh CASE SOURCE PREFIX TAMRUN DOCRENDER ZAMIMPORT
# CASE is one of
#   hostile       each writer (docrender --text, --html and --pages, tamrun --save, zamimport --export) saves into a
#                 folder that holds a journal made by hand (the table below): the save succeeds, says once on its
#                 standard error that it left the journal, and every file the user had, the journal too, is as it
#                 was; so is every file of another folder that the journal names.
#   copied-folder a page set cut short after its decision, its folder copied: a save into the copy finishes the copy
#                 and leaves the original as it was; a save into the original then finishes the original.
#   two-servers   a page set held part-way (WORKBENCH_HOLD_SAVE_AT_STEP) by a writer of one wine server while a writer
#                 of another wine server (a second prefix) saves into the same folder: the held set ends whole and
#                 nothing is left; and a held set whose journal or new file another program removes says so, and
#                 ends as the old set with nothing left.
# SOURCE is the checkout, PREFIX the wine prefix; a second prefix, PREFIX-second, is made beside it for two-servers.
set -euo pipefail
case_name=$1 source=$2 prefix=$3 tamrun=$4 docrender=$5 zamimport=$6

fail() { echo "FAILED: $*" >&2; exit 1; }

scratch="$(mktemp -d "$(dirname "$prefix")/save-journal-test.XXXXXX")"
holder_pid=""
# The second prefix's server, stopped at the end only by the case that started it: the other cases run beside it
# and would stop it under its running programs.
second=""
cleanup() {
  [[ -n "$holder_pid" ]] && kill "$holder_pid" 2>/dev/null || true
  [[ -n "$second" ]] && { WINEPREFIX="$second" wineserver -k >/dev/null 2>&1 || true; }
  rm -rf "$scratch"
}
trap cleanup EXIT

source "$source/scripts/wine-env.sh" "$prefix"
wine_prepare_prefix
source "$source/scripts/folder-snapshot.sh"
windows() { winepath_of "$1"; }

source "$source/tests/files/writer-inputs.sh"
writer_inputs "$scratch" "$source"
object_id=$(grep -o -m 1 '<:[0-9a-f:]*:>' "$model/Library.nam")

# write WRITER FOLDER: the writer saves its output into FOLDER (a page set into FOLDER itself), keeping its exit
# code and what it printed.
write() {
  local writer=$1 folder=$2
  set +e
  case $writer in
    text) (cd "$reports" && "$WINE64" "$docrender" emission-study.yam --text "$(windows "$folder/out.txt")") ;;
    html) (cd "$reports" && "$WINE64" "$docrender" emission-study.yam --html "$(windows "$folder/out.html")") ;;
    pages) (cd "$reports" && "$WINE64" "$docrender" pages.yam --pages "$(windows "$folder")") ;;
    save) (cd "$model" && "$WINE64" "$tamrun" --state Library.nam --save "$(windows "$folder/case.nam")" tamgui.gam \
      SetObjectNames) ;;
    export) (cd "$model" && "$WINE64" "$zamimport" --state Library.nam --export "$object_id" tamgui.gam \
      "$(windows "$folder/object.zam")") ;;
  esac </dev/null >"$scratch/stdout" 2>"$scratch/stderr"
  status=$?
  set -e
}
expect_status() {
  [[ $status == "$1" ]] || { cat "$scratch/stdout" "$scratch/stderr"; fail "$2: exit code $status, not $1"; }
}
# Every file below the folder with the digest of its bytes.
listing() { (cd "$1" && find . -type f | LC_ALL=C sort | while IFS= read -r f; do echo "$f $(md5sum <"$f" | cut -d' ' -f1)"; done); }

# The page set the next cases write: over an old set of more pages, so that the set removes some.
run_folder="$scratch/run"
old_set() {
  rm -rf "$run_folder"
  mkdir -p "$run_folder"
  for ((i = 1; i <= 6; i++)); do echo "old page $i" >"$run_folder/$(printf 'page-%03d.jpg' "$i")"; done
}
# first_step_where TEST: the first step N of the page set for which TEST N holds, TEST holding for every later step
# too; the page set cut at N (WORKBENCH_CUT_SAVE_AT_STEP) is left in $run_folder for TEST to look at.
first_step_where() {
  local low=1 high=400 mid
  while ((low < high)); do
    mid=$(((low + high) / 2))
    old_set
    WORKBENCH_CUT_SAVE_AT_STEP=$mid write pages "$run_folder"
    if "$1" "$mid"; then high=$mid; else low=$((mid + 1)); fi
  done
  echo "$low"
}
# The page set ran to its end, or was cut after it decided for the new pages.
decided() { [[ $status == 0 ]] || { [[ $status == 137 ]] && grep -q -a '^commit$' "$run_folder"/hv*.journal 2>/dev/null; }; }
ran_to_its_end() { [[ $status == 0 ]]; }
new_and_old_sets() {
  mkdir -p "$scratch/new"
  write pages "$scratch/new"
  expect_status 0 "the page set uncut"
  new=$(listing "$scratch/new")
  old_set
  old=$(listing "$run_folder")
}

case $case_name in
  hostile)
    out="$scratch/out"
    other="$scratch/other"
    there="$(windows "$other")"
    # The journals of the table: TAB separates a record's fields; @HERE@ and @THERE@ stand for the output folder
    # and another folder (their Windows paths), @MODEL@ for the writer's working folder.
    journals=(
      'HV save journal 1\r\nnew\t@HERE@\\report.yam\t@HERE@\\x\n'
      'HV save journal 1\r\nnew\t@THERE@\\theirs.txt\t@HERE@\\x\n'
      'HV save journal 1\r\nnew\t..\\other\\theirs.txt\t@HERE@\\x\n'
      'HV save journal 1\r\nnew\tLibrary.nam\tx\n'
      'HV save journal 1\r\nnew\t@MODEL@\\Library.nam\tx\n'
      'HV save journal 1\r\nnew\t@HERE@\\read-only.txt\t@HERE@\\x\r\n'
      'HV save journal 1\r\nremove\t@HERE@\\report.yam\naside\t@THERE@\\theirs.txt\t@THERE@\\y\ncommit\n'
      'HV save journal 1\r\naside\t@HERE@\\report.yam\t@HERE@\\x\ncommit\nrollback\n'
      'HV save journal 2\r\nset\t0123456789ABCDEF\nnew\thv4A4A-1.tmp\t@THERE@\\theirs.txt\ncommit\n'
      'HV save journal 2\r\nset\t0123456789ABCDEF\nnew\treport.yam\tx\ncommit\n'
      'HV save journal 2\r\nset\t0123456789ABCDEF\naside\thv4A4A-1.tmp\tx\r\ncommit\n'
    )
    for writer in text html pages save export; do
      rm -rf "$out" "$other"
      mkdir -p "$out/set" "$other"
      folder="$out"
      [[ $writer == pages ]] && folder="$out/set"
      echo "the user's report" >"$folder/report.yam"
      echo "the user's x" >"$folder/x"
      echo "the user's read-only file" >"$folder/read-only.txt"
      chmod 444 "$folder/read-only.txt"
      echo "another folder's file" >"$other/theirs.txt"
      here="$(windows "$folder")"
      # Every journal of the table at once, each under a name of its own, with a file of its naming beside it.
      number=0
      for journal in "${journals[@]}"; do
        stem=$(printf 'hv4A%02X' "$number")
        number=$((number + 1))
        echo "a file of the journal's naming, not made by a save" >"$folder/$stem-1.tmp"
        printf "${journal//hv4A4A/$stem}" | HERE="$here" THERE="$there" MODEL="$(windows "$model")" \
          perl -pe 's/\@HERE\@/$ENV{HERE}/g; s/\@THERE\@/$ENV{THERE}/g; s/\@MODEL\@/$ENV{MODEL}/g' >"$folder/$stem.journal"
      done
      # Larger than any save writes, with a journal's first line: most of it a hole in the file.
      printf 'HV save journal 2\r\nset\t0123456789ABCDEF\nnew\thv4AFF-1.tmp\treport.yam\n' >"$folder/hv4AFF.journal"
      truncate -s 64M "$folder/hv4AFF.journal"
      model_before=$(snapshot "$model")
      other_before=$(snapshot "$other")
      before=$(snapshot "$folder")
      write "$writer" "$folder"
      expect_status 0 "$writer"
      [[ $(grep -c 'Save journal left as it is' "$scratch/stderr") == 1 ]] ||
        { cat "$scratch/stderr"; fail "$writer did not say once that it left the journals"; }
      grep -q 'hv4A00.journal' "$scratch/stderr" || fail "$writer: the warning does not name the journals"
      after=$(snapshot "$folder" | grep -v -E '^\./(out\.txt|out\.html|out_Image_[0-9]+\.jpg|page-[0-9]+\.jpg|case\.nam|object\.zam) ' || true)
      [[ "$after" == "$before" ]] || fail "$writer: the folder changed:"$'\n'"$(diff <(echo "$before") <(echo "$after"))"
      [[ $(snapshot "$other") == "$other_before" ]] || fail "$writer: the other folder changed"
      [[ $(snapshot "$model") == "$model_before" ]] || fail "$writer: the model's folder changed"
      echo "$writer: ${#journals[@]} hand-made journals and an oversize one left as they were, and nothing they name"
    done
    ;;
  copied-folder)
    new_and_old_sets
    decision=$(first_step_where decided)
    old_set
    WORKBENCH_CUT_SAVE_AT_STEP=$((decision + 1)) write pages "$run_folder"
    expect_status 137 "the page set cut one step after it decided"
    ls "$run_folder"/hv*-*.tmp >/dev/null 2>&1 || fail "cut after the decision, the set has nothing left to do"
    echo "cut at step $((decision + 1)), one step after the set decided: $(ls "$run_folder" | tr '\n' ' ')"
    copy="$scratch/copy"
    cp -a "$run_folder" "$copy"
    original=$(snapshot "$run_folder")
    write text "$copy"
    expect_status 0 "a save into the copy"
    rm "$copy/out.txt"
    [[ $(listing "$copy") == "$new" ]] || fail "the copy is not the new set whole:"$'\n'"$(listing "$copy")"
    [[ $(snapshot "$run_folder") == "$original" ]] || fail "the save into the copy changed the original folder"
    write text "$run_folder"
    expect_status 0 "a save into the original"
    rm "$run_folder/out.txt"
    [[ $(listing "$run_folder") == "$new" ]] || fail "the original is not the new set whole"
    ;;
  two-servers)
    second="$prefix-second"
    (source "$source/scripts/wine-env.sh" "$second" && wine_prepare_prefix) || fail "no second wine prefix"
    new_and_old_sets
    steps=$(($(first_step_where ran_to_its_end) - 1))
    decision=$(first_step_where decided)
    ((decision > 3 && decision < steps)) || fail "the page set of $steps steps decides at step $decision"
    # hold STEP: the page set of the first server starts over the old set, and is held at that step.
    hold() {
      old_set
      coproc HELD { cd "$reports" && WORKBENCH_HOLD_SAVE_AT_STEP=$1 "$WINE64" "$docrender" pages.yam --pages \
        "$(windows "$run_folder")" 2>&1; }
      holder_pid=$HELD_PID
      local said
      read -r -u "${HELD[0]}" said || fail "the held save ended before its step $1"
      [[ $said == "save held at step $1" ]] || fail "the held save said: $said"
    }
    # release: the held save goes on; status is its exit code, what it said after in $scratch/held.
    release() {
      exec {HELD[1]}>&-
      cat <&"${HELD[0]}" >"$scratch/held" || true
      set +e
      wait "$holder_pid"
      status=$?
      set -e
      holder_pid=""
    }
    # Held as its journal is made, before its first record, before and after its decision, and at its end.
    for step in 1 2 $((decision - 1)) $((decision + 1)) $((steps - 1)); do
      hold "$step"
      # A save of another wine server into the same folder meanwhile.
      WINEPREFIX="$second" write text "$run_folder"
      expect_status 0 "the other server's save while the set is held at step $step"
      release
      expect_status 0 "the set held at step $step"
      rm "$run_folder/out.txt"
      [[ $(listing "$run_folder") == "$new" ]] ||
        fail "held at step $step, the set is not the new one whole:"$'\n'"$(listing "$run_folder")"
      echo "held at step $step of $steps (decided at $decision): another server's save left it alone; it ended whole"
    done
    # Another program removes the held save's journal, or a new file of it, just before the save decides: the save
    # says so, and ends as the old set with nothing left.
    for removed in journal new-file; do
      hold "$((decision - 1))"
      journal=$(ls "$run_folder"/hv*.journal)
      case $removed in
        journal) rm "$journal" ;;
        new-file) rm "$run_folder/$(grep -a -m 1 '^new' "$journal" | cut -f 2)" ;;
      esac
      release
      expect_status 1 "the set whose $removed was removed"
      grep -q "another program removed" "$scratch/held" ||
        { cat "$scratch/held"; fail "the save did not say its $removed was removed"; }
      [[ $(listing "$run_folder") == "$old" ]] ||
        fail "its $removed removed, the set is not the old one alone:"$'\n'"$(listing "$run_folder")"
      echo "its $removed removed by another program: the save said so and left the old set alone"
    done
    ;;
  *) fail "unknown case $case_name" ;;
esac
echo "$case_name: passed"
