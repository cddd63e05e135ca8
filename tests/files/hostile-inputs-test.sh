#!/usr/bin/env bash
# The command-line tools given hostile inputs as a user gives them: names that stand for devices, empty files and
# command lines that could mean something else than what the tool would do. The cases are the table in
# hostile-inputs.txt, which says how each must end:
#   hostile-inputs-test.sh SOURCE SCRATCH RUNNER... -- TAMRUN ZAMIMPORT DOCRENDER XMLCHECK GALLERY
# SOURCE is the checkout, SCRATCH a folder for the run's files, RUNNER the command that runs a Windows program.
set -euo pipefail
source=$1 scratch=$2
shift 2
runner=()
while [[ $1 != -- ]]; do runner+=("$1"); shift; done
declare -A tools=([tamrun]=$2 [zamimport]=$3 [docrender]=$4 [xmlcheck]=$5 [gallery]=$6)
# Bytes as they are: the superscript digit of a name is one byte of the code page, in the files and in the output.
export LC_ALL=C

out="$scratch/hostile-inputs"
rm -rf "$out"
mkdir -p "$out"
cd "$out"

failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

# One case: the tool with its arguments, its exit code, its output against the pattern, and the files it must not
# have written.
run_case() {
  local tool=$1 expected=$2 absent=$3 pattern=$4 arguments=$5 status output file
  local -a words
  eval "words=($arguments)"
  set +e
  "${runner[@]}" "${tools[$tool]}" "${words[@]}" >stdout 2>stderr
  status=$?
  set -e
  # Line ends as a program writes them in text mode (CR LF) or as they are (LF) alike.
  output="$(cat stderr stdout | tr -d '\r' | tr '\n' ' ')"
  echo "$tool $arguments: exit code $status"
  cat stderr stdout
  [[ $status == "$expected" ]] || fail "$tool $arguments: exit code $status, not $expected"
  if [[ $pattern != - ]] && ! grep -Eq -- "$pattern" <<<"$output"; then
    fail "$tool $arguments: the output does not match: $pattern"
  fi
  if grep -Eq "Function [A-Za-z]+ failed" <<<"$output"; then
    fail "$tool $arguments: a system call shows instead of what is wrong"
  fi
  if [[ $absent != - ]]; then
    IFS='|' read -r -a files <<<"$absent"
    for file in "${files[@]}"; do
      [[ ! -e $file ]] || fail "$tool $arguments: $file was written"
    done
  fi
}

while IFS=$'\t' read -r kind first second third fourth fifth; do
  case $kind in
    copy)
      for path in $first; do
        for found in "$source"/$path; do cp "$found" .; done
      done
      ;;
    file) printf -- "$second" >"$first" ;;
    run) run_case "$first" "$second" "$third" "$fourth" "$fifth" ;;
    '' | '#'*) ;;
    *) fail "hostile-inputs.txt: unknown line kind $kind" ;;
  esac
done <"$source/tests/files/hostile-inputs.txt"

((failures == 0)) || { echo "$failures cases failed" >&2; exit 1; }
echo "every hostile input is refused as it should be"
