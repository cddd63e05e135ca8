#!/usr/bin/env bash
# tamrun and zamimport given file names with characters that the system's code page lacks:
#   names-outside-the-code-page-test.sh SOURCES SCRATCH RUNNER... -- TAMRUN ZAMIMPORT
# Each such name is refused on standard error, as typed, with the characters it lacks, and exit code 1. The file
# that the system's best fit makes of the name ("Omega" of "Ωmega"), which lies beside it, is neither read nor
# written, and nothing runs. A name of the code page's own characters beyond ASCII ("café") works as typed.
set -euo pipefail
sources=$1 scratch=$2
shift 2
runner=()
while [[ $1 != -- ]]; do runner+=("$1"); shift; done
tamrun=$2 zamimport=$3
# Wine makes the Windows command line of the Unix arguments in the locale's encoding: UTF-8, whatever the caller's.
export LC_ALL=C.UTF-8

fail() { echo "FAILED: $*" >&2; exit 1; }

out="$scratch/names-outside-the-code-page"
rm -rf "$out"
mkdir -p "$out"
cp "$sources"/shapes*.tam "$sources/shapes.gam" "$sources/shapes-case.nam" "$out/"
# The files the best fit would name: a program list, a case and an export file, each of its kind.
cp "$sources/shapes.gam" "$out/Omega.gam"
cp "$sources/shapes-case.nam" "$out/Omega-case.nam"
echo "not an export file" >"$out/Omega.zam"
echo "kept as it was" >"$out/Omega-saved.nam"
cd "$out"
before=$(md5sum Omega* | md5sum)

# Runs the tool with the arguments in the folder; sets status and leaves its output in stdout and stderr.
run() {
  set +e
  "${runner[@]}" "$@" >stdout 2>stderr
  status=$?
  set -e
  echo "$(basename "$1") ${*:2}: exit code $status"
  cat stderr
}

# Refused: exit code 1, the name and the character on standard error, no output, no file of either name written.
refused() {
  local tool=$1 name=$2
  shift 2
  run "$tool" "$@"
  [[ $status == 1 ]] || fail "$name should be refused with exit code 1"
  grep -qF "the argument \"$name\" holds characters that this system's code page (1252) does not have (U+03A9)" \
    stderr || fail "the refusal does not name $name and its character"
  grep -q "^usage: " stderr || fail "no usage after the refusal of $name"
  [[ ! -s stdout ]] || fail "something ran although $name was refused"
  [[ ! -e $name ]] || fail "$name was written"
}

refused "$tamrun" Ωmega.gam Ωmega.gam Main
refused "$tamrun" Ωmega-case.nam --state Ωmega-case.nam shapes.gam Main
refused "$tamrun" Ωmega-saved.nam --save Ωmega-saved.nam shapes.gam Main
refused "$tamrun" Ωmain --save café-saved.nam shapes.gam Ωmain
refused "$zamimport" Ωmega.zam shapes.gam Ωmega.zam
refused "$zamimport" Ωmega.zam --export 1 shapes.gam Ωmega.zam
refused "$zamimport" Ωmega-case.nam --state Ωmega-case.nam shapes.gam Omega.zam
[[ $(md5sum Omega* | md5sum) == "$before" ]] || fail "a file of the best-fit name changed"
[[ ! -e café-saved.nam ]] || fail "a run with a refused argument saved its case"

# The code page's own characters name their file exactly.
run "$tamrun" --state shapes-case.nam --save café-saved.nam shapes.gam Main
[[ $status == 0 ]] || fail "a case was not saved to café-saved.nam"
[[ -s café-saved.nam ]] || fail "café-saved.nam was not written under its name"
echo "names outside the code page are refused, and no other file is touched"
