#!/usr/bin/env bash
# A tool of the product run as a user runs it, with less memory than its work needs:
#   memory-limit-test.sh TOOL SOURCE SCRATCH RUNNER... -- PROGRAM [TAMRUN]
# TOOL is one of the table below; SOURCE the checkout, SCRATCH a folder of the test's own, PROGRAM the tool's
# executable (and TAMRUN tamrun's, which makes the case that zamimport reads). The limit is the memory manager's
# (WORKBENCH_MEMORY_LIMIT, which holds from the program's main on): an allocation beyond it fails as it does when the
# system has no more memory. The runs start far below what the program needs to read its command line (the step
# "start") and raise the limit by a quarter each time, up to the first run that does all its work. Every run must
# either do all of it, or end with exit code 1 and the tool's own message that there was not enough memory for a
# step it names, the files it would have written byte for byte as they were (a crash, a hang, exit code 3 or another
# message fails the test). The runs must have come upon each step of the table that needs more memory than the
# steps before it.
set -euo pipefail
tool=$1 source=$2 scratch=$3
shift 3
runner=()
while [[ $1 != -- ]]; do runner+=("$1"); shift; done
program=$2 tamrun=${3:-}

fail() { echo "FAILED: $*" >&2; exit 1; }

out="$scratch/memory-limit-$tool"
rm -rf "$out"
mkdir -p "$out"
cd "$out"
cp "$source/tests/memory/grow.gam" "$source/tests/memory/grow.tam" .

# Runs the tool with the limit (none when empty) in the folder; sets status and leaves its output in stdout and
# stderr.
run() {
  local limit=$1
  shift
  set +e
  if [[ -n $limit ]]; then
    env WORKBENCH_MEMORY_LIMIT="$limit" "${runner[@]}" "$program" "$@" >stdout 2>stderr </dev/null
  else
    "${runner[@]}" "$program" "$@" >stdout 2>stderr </dev/null
  fi
  status=$?
  set -e
}

# The table: the arguments of a run, the files it writes, where its messages go and what they may say, the steps
# the runs must have failed in, and what a run that does all its work shows.
messages=stderr
case $tool in
  docrender)
    "$source/bench/make-large-report.sh" 1 report.yam
    arguments=(report.yam --html report.html --text report.txt)
    outputs=(report.html report.txt)
    allowed='^docrender: not enough memory to (start|read report "report\.yam"|write HTML "report\.html"|write text "report\.txt")$'
    required=('read report' 'write text') ;;
  tamrun)
    arguments=(--save case.nam grow.gam Fill)
    outputs=(case.nam)
    allowed='^tamrun: not enough memory to (start|compile grow\.gam|run the action Fill|save the case in case\.nam)$'
    required=('run the action Fill' 'save the case in case.nam') ;;
  zamimport-export | zamimport-import)
    # A case of twenty thousand notes on a shelf, and the export of the shelf, which holds them all.
    "${runner[@]}" "$tamrun" --save grow-case.nam grow.gam Fill >/dev/null </dev/null || fail "tamrun made no case"
    shelf=$(sed -n 's/^{setvar theshelf {\(<:[0-9a-f:]*:>\)}}$/\1/p' grow-case.nam)
    [[ -n $shelf ]] || fail "the case has no shelf"
    if [[ $tool == zamimport-export ]]; then
      arguments=(--state grow-case.nam --export "$shelf" grow.gam shelf.zam)
      outputs=(shelf.zam)
      allowed='^zamimport: not enough memory to (start|compile grow\.gam|open the case grow-case\.nam|export the object <:[0-9a-f:]+:> to shelf\.zam)$'
      required=('open the case grow-case.nam')
    else
      "${runner[@]}" "$program" --state grow-case.nam --export "$shelf" grow.gam shelf.zam >/dev/null </dev/null ||
        fail "zamimport exported nothing"
      arguments=(grow.gam shelf.zam)
      outputs=()
      allowed='^zamimport: not enough memory to (start|compile grow\.gam|import shelf\.zam)$'
      required=('import shelf.zam')
    fi ;;
  xmlcheck)
    # Parsing streams the document; what grows with it is what validation must remember: every ID.
    awk 'BEGIN {
      print "<?xml version=\"1.0\"?>"
      print "<!DOCTYPE report [<!ELEMENT report (entry*)><!ELEMENT entry (#PCDATA)><!ATTLIST entry id ID #REQUIRED>]>"
      print "<report>"
      for (i = 1; i <= 200000; ++i) printf "<entry id=\"entry%d\">Entry %d of the report</entry>\n", i, i
      print "</report>"
    }' >report.xml
    arguments=(report.xml)
    outputs=()
    messages=stdout
    allowed='^error: not enough memory to (start|read report\.xml)$'
    required=('read report.xml') ;;
  gallery)
    if [[ -z ${DISPLAY:-} ]]; then
      echo "no display: the gallery runs under Xvfb"
      exit 0
    fi
    arguments=(--snapshot snapshot.bmp)
    outputs=(snapshot.bmp)
    # A failure in the window's own handlers is reported, and the window goes on: the snapshot is then not written.
    allowed='^gallery: (not enough memory to (start|open the gallery window|write the snapshot snapshot\.bmp)|error: Out Of Memory: .*|snapshot\.bmp is not written: the window reported an error as it opened)$'
    required=() ;;
  *) fail "unknown tool $tool" ;;
esac

# What the runs must write when they do all their work: a run without a limit. The case and the snapshot differ
# from run to run (new objects take new ids, the window its state), so of those only the kind is checked.
run "" "${arguments[@]}"
[[ $status == 0 ]] || { cat stdout stderr >&2; fail "without a limit the tool ended with exit code $status"; }
expected_output=$(tr -d '\r' <stdout)
for file in ${outputs[@]+"${outputs[@]}"}; do
  [[ -f $file ]] || fail "without a limit the tool wrote no $file"
  mv "$file" "expected-$file"
done
is_expected() {
  case $1 in
    case.nam) grep -q '^{setvar theshelf {<:' "$1" ;;
    snapshot.bmp) [[ $(head -c 2 "$1") == BM && $(stat -c %s "$1") == $(stat -c %s "expected-$1") ]] ;;
    *) cmp -s "$1" "expected-$1" ;;
  esac
}

seen=""
limit=$((64 * 1024))
while :; do
  ((limit < 4 * 1024 * 1024 * 1024)) || fail "no run did all its work up to a limit of $limit bytes"
  for file in ${outputs[@]+"${outputs[@]}"}; do
    printf 'the old contents of %s, which running out of memory must not cost\n' "$file" >"$file"
    cp "$file" "old-$file"
  done
  run "$limit" "${arguments[@]}"
  echo "limit $limit: exit code $status"
  cat stdout stderr
  if [[ $status == 0 ]]; then
    [[ $(tr -d '\r' <stdout) == "$expected_output" ]] || fail "with a limit of $limit the output differs"
    for file in ${outputs[@]+"${outputs[@]}"}; do
      is_expected "$file" || fail "with a limit of $limit $file is not what the tool writes"
    done
    break
  fi
  [[ $status == 1 ]] || fail "with a limit of $limit the tool ended with exit code $status, not 0 or 1"
  said=$(tr -d '\r' <"$messages" | grep -a -v '^$' || true)
  [[ -n $said ]] || fail "with a limit of $limit the tool failed without a word"
  while IFS= read -r line; do
    [[ $line =~ $allowed ]] || fail "with a limit of $limit the tool said: $line"
  done <<<"$said"
  # A file that a message names was not written; one that none names was written whole or not at all.
  for file in ${outputs[@]+"${outputs[@]}"}; do
    if grep -q -F "$file" <<<"$said"; then
      cmp -s "$file" "old-$file" || fail "with a limit of $limit $file is not as it was"
    else
      cmp -s "$file" "old-$file" || is_expected "$file" || fail "with a limit of $limit $file is damaged"
    fi
  done
  [[ -z $(find . -maxdepth 1 -name 'hv*.tmp') ]] || fail "with a limit of $limit a new file was left behind"
  seen+="$said"$'\n'
  limit=$((limit + limit / 4))
done

for step in ${required[@]+"${required[@]}"}; do
  grep -q -F "not enough memory to $step" <<<"$seen" || fail "no run ran out of memory to $step"
done
echo "every run did all its work or said which step ran out of memory, its files kept"
