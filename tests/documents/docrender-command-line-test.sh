#!/usr/bin/env bash
# docrender's command line as a user meets it:
#   docrender-command-line-test.sh SAMPLES SCRATCH RUNNER... -- DOCRENDER
# A report without any output asked for is answered with what is missing and the usage (exit code 2), and a report
# file that does not exist is named as such (exit code 1), with nothing written; --png without --pages is a usage
# error, and with it the page images are PNG files.
set -euo pipefail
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
echo "the command line is answered as it should be"
