#!/usr/bin/env bash
# A writer of the product cut short at every step of its save, as a kill would cut it, and the next writer into that
# folder run after it:
#   cut-save-test.sh WRITER SOURCE PREFIX TAMRUN DOCRENDER
# WRITER is pages (docrender --pages over an older, longer page set), html (docrender --html over an older export
# with pictures) or save (tamrun --save over an older case). SOURCE is the checkout, PREFIX the wine prefix.
#
# The writer runs with WORKBENCH_CUT_SAVE_AT_STEP=N for N = 1, 2, ... until it runs to its end: at step N it ends at
# once (exit code 137), as a kill would end it. Then another writer saves a file of its own into the same folder.
# After it, the files of the save that was cut must be the old ones or the new ones, each whole and all of one, and
# nothing else may be in the folder but that other writer's file: no temporary file, no journal.
set -euo pipefail
writer=$1 source=$2 prefix=$3 tamrun=$4 docrender=$5

fail() { echo "FAILED: $*" >&2; exit 1; }

scratch="$(mktemp -d "$(dirname "$prefix")/cut-save-test.XXXXXX")"
trap 'rm -rf "$scratch"' EXIT

source "$source/scripts/wine-env.sh" "$prefix"
wine_prepare_prefix
windows() { winepath_of "$1"; }

source "$source/tests/files/writer-inputs.sh"
writer_inputs "$scratch" "$source"

# write_set FOLDER: the writer writes its set into FOLDER. next_writer FOLDER: another writer saves into FOLDER.
write_set() {
  case $writer in
    pages) (cd "$reports" && "$WINE64" "$docrender" pages.yam --pages "$(windows "$1/set")") ;;
    html) (cd "$reports" && "$WINE64" "$docrender" emission-study.yam --html "$(windows "$1/out.html")") ;;
    save) (cd "$model" && "$WINE64" "$tamrun" --state Library.nam --save "$(windows "$1/case.nam")" tamgui.gam \
      SetObjectNames) ;;
  esac
}
# The folder the set is in, below the run's folder; what another writer saves there.
case $writer in
  pages) set_folder=set next_name=set/next.txt ;;
  html) set_folder=. next_name=next.txt ;;
  save) set_folder=. next_name=next.txt ;;
  *) fail "unknown writer $writer" ;;
esac
next_writer() { (cd "$reports" && "$WINE64" "$docrender" pages.yam --text "$(windows "$1/$next_name")"); }

# Every file below the folder with the digest of its bytes.
listing() { (cd "$1" && find . -type f | LC_ALL=C sort | while IFS= read -r f; do echo "$f $(md5sum <"$f" | cut -d' ' -f1)"; done); }

# The new set: what the writer writes when nothing cuts it.
mkdir -p "$scratch/new"
write_set "$scratch/new" </dev/null >"$scratch/out" 2>&1 || { cat "$scratch/out"; fail "the writer fails uncut"; }
new=$(listing "$scratch/new")
# The old set: files of the set's names with other contents; a page set three pages longer.
old_set() {
  local folder=$1 i
  mkdir -p "$folder/$set_folder"
  case $writer in
    pages)
      count=$(ls "$scratch/new/set" | wc -l)
      for ((i = 1; i <= count + 3; i++)); do echo "old page $i" >"$folder/set/$(printf 'page-%03d.jpg' "$i")"; done ;;
    html)
      echo "old page" >"$folder/out.html"
      for f in "$scratch"/new/out_Image_*.jpg; do echo "old picture $(basename "$f")" >"$folder/$(basename "$f")"; done ;;
    save) echo "{comment the old case}" >"$folder/case.nam" ;;
  esac
}
old_set "$scratch/old"
old=$(listing "$scratch/old")
[[ $(wc -l <<<"$new") -ge 2 || $writer == save ]] || fail "the new set has fewer than two files"
echo "$writer: the new set of $(wc -l <<<"$new") files, the old of $(wc -l <<<"$old")"

olds=0 news=0
for ((step = 1; ; step++)); do
  run="$scratch/run-$step"
  old_set "$run"
  set +e
  WORKBENCH_CUT_SAVE_AT_STEP=$step write_set "$run" </dev/null >"$scratch/out" 2>&1
  status=$?
  set -e
  if [[ $status == 0 ]]; then
    ((step > 1)) || fail "the save ran to its end with WORKBENCH_CUT_SAVE_AT_STEP=1"
    [[ $(listing "$run") == "$new" ]] || fail "the save that ran to its end left:"$'\n'"$(listing "$run")"
    break
  fi
  [[ $status == 137 ]] || { cat "$scratch/out"; fail "step $step: exit code $status, not 137"; }
  ((step < 500)) || fail "the save was still cut at step 500"
  next_writer "$run" </dev/null >"$scratch/out" 2>&1 || { cat "$scratch/out"; fail "step $step: the next writer failed"; }
  [[ -s "$run/$next_name" ]] || fail "step $step: the next writer wrote nothing"
  rm "$run/$next_name"
  left=$(listing "$run")
  if [[ $left == "$old" ]]; then
    olds=$((olds + 1))
  elif [[ $left == "$new" ]]; then
    news=$((news + 1))
  else
    fail "cut at step $step, the folder holds neither the old set nor the new one whole and alone:"$'\n'"$(
      diff <(echo "$old") <(echo "$left") | sed 's/^/  old /')"$'\n'"$(diff <(echo "$new") <(echo "$left") | sed 's/^/  new /')"
  fi
  rm -rf "$run"
done
echo "$writer: cut at each of $((step - 1)) steps: the old set $olds times, the new one $news times, nothing left beside"
((olds > 0 && news > 0)) || fail "the cuts never left the old set or never the new one"
