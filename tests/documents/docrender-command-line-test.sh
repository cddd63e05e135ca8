#!/usr/bin/env bash
# docrender's command line as a user meets it:
#   docrender-command-line-test.sh SAMPLES SCRATCH RUNNER... -- DOCRENDER
# A report without any output asked for is answered with what is missing and the usage (exit code 2), and a report
# file that does not exist is named as such (exit code 1), with nothing written; --png without --pages is a usage
# error, and with it the page images are PNG files. A file name with characters that the system's code page lacks is
# refused with the usage (exit code 2), named as typed, and the file of its best fit ("Omega.yam" of "Ωmega.yam") is
# neither read nor written.
set -euo pipefail
# Wine makes the Windows command line of the Unix arguments in the locale's encoding: UTF-8, whatever the caller's.
export LC_ALL=C.UTF-8
samples=$1 scratch=$2
shift 2
runner=()
while [[ $1 != -- ]]; do runner+=("$1"); shift; done
docrender=$2

fail() { echo "FAILED: $*" >&2; exit 1; }

out="$scratch/docrender-command-line"
rm -rf "$out"
mkdir -p "$out"

# Runs docrender with the arguments; sets status and leaves its standard error in $out/stderr.
run() {
  set +e
  "${runner[@]}" "$docrender" "$@" >"$out/stdout" 2>"$out/stderr"
  status=$?
  set -e
  echo "docrender $*: exit code $status"
  cat "$out/stderr"
}

run "$samples/emission-study.yam"
[[ $status == 2 ]] || fail "a report without an output should end with exit code 2"
grep -q "^docrender: no output asked for: name at least one of --html, --text, --pages and --print" "$out/stderr" ||
  fail "docrender does not say what it needs"
grep -q "^usage: docrender REPORT.yam" "$out/stderr" || fail "no usage on standard error"

run "$out/no such report.yam" --text "$out/report.txt"
[[ $status == 1 ]] || fail "a missing report should end with exit code 1"
grep -q "^docrender: cannot read report \"[^\"]*no such report.yam\": File does not exist" "$out/stderr" ||
  fail "the missing report is not named as a file that does not exist"
grep -q "The report file .*no such report.yam does not exist." "$out/stderr" ||
  fail "the message does not name the file"
! grep -q "CreateFile" "$out/stderr" || fail "the system's call shows instead of what is wrong"
[[ ! -e $out/report.txt ]] || fail "a missing report wrote output"
run "$samples/emission-study.yam" --text "$out/report.txt" --png
[[ $status == 2 ]] || fail "--png without --pages should end with exit code 2"
grep -q "^docrender: --png is the format of the page images: it needs --pages" "$out/stderr" ||
  fail "docrender does not say what --png needs"
[[ ! -e $out/report.txt ]] || fail "a command line refused wrote output"

run "$samples/emission-study.yam" --pages "$out/pages" --png
[[ $status == 0 ]] || fail "PNG page images were not written"
[[ -f $out/pages/page-001.png && ! -e $out/pages/page-001.jpg ]] || fail "the page images are not PNG files"
[[ $(head -c 8 "$out/pages/page-001.png" | od -An -tx1 | tr -d ' \n') == 89504e470d0a1a0a ]] ||
  fail "page-001.png is no PNG file"
# The best fit of each name below is a file beside it: "Omega.yam", "Out.txt", "Out.html", the folder "Opages".
cp "$samples/emission-study.yam" "$out/Omega.yam"
refused() {
  local name=$1
  shift
  run "$@"
  [[ $status == 2 ]] || fail "$name should be refused with exit code 2"
  grep -qF "docrender: the argument \"$out/$name\" holds characters that this system's code page (1252) does not have (U+03A9)" \
    "$out/stderr" || fail "the refusal does not name $name and its character"
  grep -q "^usage: docrender REPORT.yam" "$out/stderr" || fail "no usage after the refusal of $name"
  [[ ! -e $out/Out.txt && ! -e $out/Out.html && ! -e $out/Opages && ! -e $out/$name ]] ||
    fail "a file was written although $name was refused"
}
refused Ωmega.yam "$out/Ωmega.yam" --text "$out/report.txt"
refused Ωut.txt "$samples/emission-study.yam" --text "$out/Ωut.txt"
refused Ωut.html "$samples/emission-study.yam" --html "$out/Ωut.html"
refused Ωpages "$samples/emission-study.yam" --pages "$out/Ωpages"
[[ ! -e $out/report.txt ]] || fail "a refused report was read"
cmp -s "$samples/emission-study.yam" "$out/Omega.yam" || fail "Omega.yam changed"
# The code page's own characters name their file exactly.
run "$samples/emission-study.yam" --text "$out/café.txt"
[[ $status == 0 && -s $out/café.txt ]] || fail "café.txt was not written under its name"
echo "the command line is answered as it should be"
