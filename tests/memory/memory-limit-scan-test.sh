#!/usr/bin/env bash
# docrender's drawn outputs, run as a user runs them, under many limits close to what their work needs:
#   memory-limit-scan-test.sh CASE SOURCE SCRATCH RUNNER... -- DOCRENDER
# CASE is pages (the example's user's guide as PNG page images) or pictures (the web page of a report that shows ten
# pictures); SCRATCH is a folder of the test's own. The limit is the memory manager's (WORKBENCH_MEMORY_LIMIT).
# Drawing can run short anywhere: cutting outlines, reading a picture, making a page's image. So the test first
# finds, to 64 KB, a least limit L under which the run does all its work, then runs it under 48 limits from L/2 to
# L + L/8, a few at once. Every run must do all its work, every file as without a limit, or end with exit code 1 and
# the one line "docrender: not enough memory to STEP", every old file of its output byte for byte as it was and
# nothing new beside them. (A shortage retried as a failed calculation ends in an assertion; one taken for a broken
# picture or image ends with another message, or with the placeholder in the output and exit code 0.)
set -euo pipefail
case=$1 source=$2 scratch=$3
shift 3
runner=()
while [[ $1 != -- ]]; do runner+=("$1"); shift; done
program=$2

fail() { echo "FAILED: $*" >&2; exit 1; }

out="$scratch/memory-limit-scan-$case"
rm -rf "$out"
mkdir -p "$out/inputs"
cd "$out"

# The table: the report, the arguments, the old files of the output that a run finds, and what its message may say.
case $case in
  pages)
    cp "$source/examples/DRO User Guide.yam" inputs/report.yam
    arguments=(report.yam --pages set --png)
    # An old set longer than the new one, which a failed run must keep whole.
    old=(set/page-001.png set/page-002.png set/page-009.png)
    allowed='^docrender: not enough memory to (start|read report "report\.yam"|write page images to "set")$' ;;
  pictures)
    cp "$source"/tests/documents/samples/{plant.png,stack.jpg} inputs/
    {
      echo '<?xml version="1.0"?>'
      echo '<section><title>Pictures</title>'
      for i in 0 1 2 3 4 5 6 7 8 9; do
        pictures=(plant.png stack.jpg)
        printf '<para>Picture %d</para><exhibit><img src="%s" width="%d mm"/></exhibit>\n' \
          "$i" "${pictures[i % 2]}" $((30 + 7 * i))
      done
      echo '</section>'
    } >inputs/report.yam
    arguments=(report.yam --html web/report.html)
    old=(web/report.html web/report_Image_1.jpg web/report_Image_2.jpg)
    allowed='^docrender: not enough memory to (start|read report "report\.yam"|write HTML "web/report\.html")$' ;;
  *) fail "unknown case $case" ;;
esac

# prepare DIR: the inputs and the old output in DIR.
prepare() {
  rm -rf "$1"
  mkdir -p "$1"
  cp inputs/* "$1/"
  local file
  for file in "${old[@]}"; do
    mkdir -p "$(dirname "$1/$file")"
    printf 'the old contents of %s, which running out of memory must not cost\n' "$file" >"$1/$file"
  done
}
# digest DIR: every file in DIR with its checksum, but what the tool printed and its exit code.
digest() {
  (cd "$1" && find . -type f ! -name stdout ! -name stderr ! -name status -print0 | sort -z | xargs -0 md5sum)
}
# run_at LIMIT DIR: runs the tool in a prepared DIR under LIMIT (none when empty); its exit code is in DIR/status.
run_at() {
  local limit=$1 dir=$2 status=0
  prepare "$dir"
  (cd "$dir" && if [[ -n $limit ]]; then export WORKBENCH_MEMORY_LIMIT=$limit; fi
    exec "${runner[@]}" "$program" "${arguments[@]}") </dev/null >"$dir/stdout" 2>"$dir/stderr" || status=$?
  echo "$status" >"$dir/status"
}

run_at "" expected
[[ $(<expected/status) == 0 ]] ||
  { cat expected/stderr >&2; fail "without a limit docrender ended with exit code $(<expected/status)"; }
digest expected >expected.md5
prepare initial
digest initial >initial.md5

# check LIMIT: one run under LIMIT, in a folder of its own; says how it ended, and FAILED when it broke a rule.
check() {
  local limit=$1 dir="run-$1" status said
  run_at "$limit" "$dir"
  status=$(<"$dir/status")
  said=$(tr -d '\r' <"$dir/stderr" | grep -a -v '^$' || true)
  echo "limit $limit: exit code $status${said:+: $said}"
  if [[ $status == 0 ]]; then
    cmp -s <(tr -d '\r' <"$dir/stdout") <(tr -d '\r' <expected/stdout) ||
      echo "FAILED: with a limit of $limit docrender printed other than without a limit"
    [[ $(digest "$dir") == "$(<expected.md5)" ]] ||
      echo "FAILED: with a limit of $limit docrender ended with exit code 0, but wrote other than without a limit"
  elif [[ $status == 1 ]]; then
    [[ $(wc -l <<<"$said") == 1 && $said =~ $allowed ]] ||
      echo "FAILED: with a limit of $limit docrender did not say only that memory ran short"
    [[ $(digest "$dir") == "$(<initial.md5)" ]] ||
      echo "FAILED: with a limit of $limit docrender failed, but the old output changed, or a new file is left"
  else
    echo "FAILED: with a limit of $limit docrender ended with exit code $status"
  fi
  rm -rf "$dir"
}

# A least limit that does all the work, to 64 KB.
low=$((1024 * 1024)) high=$((512 * 1024 * 1024))
while ((high - low > 64 * 1024)); do
  middle=$(((low + high) / 2))
  run_at "$middle" least
  if [[ $(<least/status) == 0 ]]; then high=$middle; else low=$middle; fi
done
echo "docrender does all its work under a limit of $high bytes"

export -f prepare digest run_at check
export program allowed
export old_list="${old[*]}" arguments_list="${arguments[*]}" runner_list="${runner[*]}"
results=$(for ((i = 0; i < 48; i++)); do echo $((high / 2 + i * (high / 2 + high / 8) / 47)); done |
  xargs -P 4 -I{} bash -c 'read -r -a old <<<"$old_list"; read -r -a arguments <<<"$arguments_list"
    read -r -a runner <<<"$runner_list"; check "$@"' _ {})
sort -t' ' -k2 -n <<<"$results"
! grep -q '^FAILED' <<<"$results" || fail "$(grep -c '^FAILED' <<<"$results") runs broke a rule"
grep -q 'exit code 1: docrender: not enough memory to write' <<<"$results" ||
  fail "no run ran short in writing the output"
echo "every run did all its work or said it had not the memory, its old files kept"
