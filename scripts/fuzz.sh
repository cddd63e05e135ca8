#!/usr/bin/env bash
# fuzz.sh KIND COUNT: feeds COUNT damaged copies of the example's files of one kind to the program that reads them,
# and tells how each run ended. KIND is one of
#   nam  saved cases, opened by tools/tamrun --state on the example model;
#   tam  source files of the example model, compiled by tools/tamrun;
#   yam  report files, rendered by tools/docrender;
#   dat  control-technology data files, run by tamgui.exe -controlstream in batch mode on a private display;
#   zam  object export files, imported by tools/zamimport into the example's library case;
#   fs   not damaged files but a hostile file system under the writers (see below);
#   kill not damaged files but the writers killed at random moments and cut at random steps of their saves (below);
#   journal not damaged files but save journals the writers did not write, and saves of another wine server (below);
#   cfg  the workbench's configuration file TAMGUI.cfg, read by a batch run of tamgui.exe (see below);
#   img  not damaged files but pictures of extreme sizes in reports, rendered by tools/docrender (see below);
#   mem  not damaged files but the tools under a memory limit (see below).
# Each input is a seed file with one mutation: cut short, bytes flipped, NUL bytes put in, a number made huge,
# brackets nested deeply, lines duplicated or removed. Each run is classed as
#   refused    exit code 1 with a message (standard error, or the workbench's log);
#   loaded     exit code 0;
#   assertion  a failed assertion in the output or the log, whatever the exit code;
#   crashed    any other ending (a signal, an unhandled exception, another exit code, exit 1 without a message);
#   hung       still running after the time limit (FUZZ_TIMEOUT seconds, default 60; 180 for dat).
# The counts per class are printed at the end; the inputs of every crash, hang and assertion are kept with what the
# program printed in build/fuzz/KIND/<class>/ for replay. FUZZ_JOBS runs go at once (default 4); FUZZ_SEED fixes
# the mutations or scenarios (default: the current time). The runs use a wine prefix of their own, made for the fuzz
# run and removed with it: a test run or a workbench started from the same build stops the build prefix's wine
# server when it ends, which would end every program running in that prefix with exit code 1 and nothing printed.
#
# fs runs the writers (tamrun --save, docrender --html, --text and --pages, zamimport --export) over an existing
# file of the name they write, each in one situation: a nearly full disk with a random amount of room left (a tmpfs
# of the run's own as root, else a file-size limit), a kill at a random moment of the run, a name outside the code
# page ("Ωmega" beside an existing "Omega"), a read-only folder (a read-only bind mount as root, else chmod) or a
# folder that does not exist. Each run is classed as
#   refused        exit code 1 (docrender: 1, or 2 for a command line it refuses) with a message, the old file as it was
#                  and nothing of the writer's left beside it;
#   written        exit code 0, and the file named holds the complete new contents (those of a run with room);
#   killed         killed, and the file is either as it was or complete (a killed writer may leave its new file);
#   wrong-success  exit code 0, but the file named is short, missing, or another file was written instead;
#   file-lost      the old file changed or is gone after a refusal or a kill;
#   leftover       refused, but a new file of the writer's is left beside the old one;
#   crashed, hung  as above (a failed assertion counts as crashed).
# Further situations set something on the old file the user had, each with the result it must have:
#   readonly-file    the old file chmod 444 (root too): refused, "The file is read-only.";
#   symlink          the name a link to sub/real, which holds the old file: written through the link, which stays;
#   hardlink         the old file has a second name: refused, the message names hard links, both names kept;
#   private          the old file chmod 600: written, nothing for other users, no execute bits, owner read+write;
#   runnable         the old file chmod 751: written as private is;
#   dangling-link    (not pages) the name a link to sub/real, which does not exist: written through the link, which
#                    stays;
#   link-loop        (not pages) the name a link to a link back to it: refused, the message says "loop of links";
#   foreign-owner    (root only) the old file chown nobody, chmod 600: refused, the message says "permissions";
#   held             tests/files/hold_file holds a file of the old set open (pages: page-002.jpg of three; html: a
#                    picture; else the file itself): refused, it "could not be replaced" (or removed) and "Another
#                    program may be using it.";
#   folder-in-set    a folder in the set's place (pages: page-002.jpg; html: a picture's name, or the page's; else
#                    the name itself): refused, "It is a folder.";
#   stale-set        (pages) an earlier longer set and foreign files page-0009.jpg, page-009.png, notes.txt beside it:
#                    written, only the new pages remain of the set, the foreign files untouched;
#   output-is-input  (not pages) the output names an input in a copy of the model: the report (text, html: as it is,
#                    in other letter case, through a symbolic link, through sub\..\, or by its 8.3 name), the program
#                    list or a source file (save), the --state case (zam): refused, "Output is an input".
# These are checked on a snapshot of every name in the folder (link target, mode, owner, link count, bytes):
#   wrong-refusal  refused where the run must write, or refused without the message the situation calls for;
#   wrong-success  also: written, but the link, the modes, or what the set holds is not as it must be;
#   file-lost      also: any file the user had changed (bytes, mode, owner, names), or one is gone.
# The html writer renders tests/documents/samples/emission-study.yam, which has pictures; the others the example's
# report. The first runs take every writer in every situation that applies to it once, in order; the rest are drawn.
# The scenario, the output and the folder of every run of the classes past "killed" are kept in build/fuzz/fs/<class>/;
# build/fuzz/fs/classes tells each run's class, writer and situation.
#
# cfg damages the TAMGUI.cfg that the workbench leaves when it is started on the example model and closed (Alt+F4
# on a private display): cut by 1 to 8 bytes or at a random point; 1 to 4 bytes (CR LF, NUL, random) or a second
# copy appended; one byte changed anywhere; a 4-byte field at an entry's start (name length, class id, count) set to
# 0x7FFFFFFF, 0x80000000 or -1; a sub-folder's head repeated 2000 times; the check record removed (the earlier
# format); 1 to 3 bytes added or removed among the settings. Each input is the configuration file of a batch run
# (tamgui.exe -controlstream on the example's data file) in a copy of the model, every other one with the copy of an
# earlier damage there as TAMGUI.cfg.bad, classed as
#   read-whole     no "Configuration file damaged" in tamgui.log, no .bad: the input is the seed or the earlier format;
#   salvaged       one "Configuration file damaged" notice with the "Not read:" list, naming the copy it kept (then
#                  TAMGUI.cfg.bad-2, else TAMGUI.cfg.bad) and saying that the run leaves TAMGUI.cfg as it is; the
#                  copy byte for byte the input, the earlier copy as it was, TAMGUI.cfg unchanged;
#   missed-damage  a damaged file (not the earlier format) read without a notice;
#   false-notice   a notice for the seed or the earlier format;
#   copy-wrong     a notice, but not one, not naming the file or its copy, the copy missing or other than the input,
#                  or the earlier copy changed or another copy made;
#   file-changed   the batch run changed TAMGUI.cfg;
#   named-wrong    one byte changed in an entry, but the list does not name that setting or folder alone (with its
#                  key as the damaged file holds it);
#   assertion, crashed (an exit code other than 0 too), hung.
# build/fuzz/cfg/seed.cfg is the seed; inputs of the classes past "salvaged" are kept with the damage and the log.
#
# img writes one 24-bit bitmap per run (a JPEG made from it by ImageMagick for some, where the format takes the
# size), of 1, 2, 32767, 32768, 40000, 65535 or 70000 pixels one way and 1 to 3 the other, either way round, and a
# report that shows it 18 times: resample true and false, a box of 0.01 mm, 40 mm or 100000 mm given as the width,
# the height or both. docrender renders it to pages (--pages D --png), a web page and text, classed as
#   loaded     exit code 0, every output there, as many <img in the web page as the report has, no failed assertion;
#   fault      another exit code 1 or 2, an output missing, another number of pictures in the web page;
#   assertion, crashed (a signal, exit code 3 or more, an unhandled exception), hung.
# The picture and report of every run but the loaded ones are kept in build/fuzz/img/<class>/.
#
# mem runs every writer and the batch run under the memory manager's limit (WORKBENCH_MEMORY_LIMIT, in bytes; an
# allocation beyond it fails as on a real shortage): docrender --text, --html and --pages (JPEG and PNG) on
# generated reports of 1, 25 and 200 chapters (bench/DocRenderBenchDocuments.cpp) and on a report that shows ten
# pictures, tamrun --state --save on the example's library case, zamimport --export and an import, xmlcheck on a
# small and a large document, and the workbench's batch run (tamgui.exe -controlstream on the example's data file,
# on a private display). Every output's name holds old contents before the run (a page set's folder an old set of
# three pages of each format; the batch run's report "Control Technology Analysis.yam"). It first finds, to 16 KB,
# each tool's start-up floor (the least limit under which it gets as far as refusing an empty command line; the
# batch run's runs start from nothing) and each task's peak (the least limit under which it does all its work);
# each run then draws a task and a limit between its tool's floor and a twentieth above its peak. (A virtual-memory
# limit, ulimit -v, reaches the program's handling under wine only within a narrow band above wine's own start-up
# floor, and below it fails inside wine.) Each run is classed as
#   done           exit code 0, every file of its folder and what it printed as without a limit;
#   refused        exit code 1, nothing printed but the tool's one line "TOOL: not enough memory to STEP" (xmlcheck:
#                  "error: not enough memory to read FILE" on standard output; the batch run: one "Out Of Memory"
#                  error in its log in a step it names, or the fatal error at its start), the old output and every
#                  file of the model byte for byte as they were, nothing new beside them;
#   mis-reported   exit code 1 with another message, or more than that;
#   wrong-success  exit code 0, but a file or what it printed differs from a run without a limit;
#   file-lost      the old output changed after exit code 1, or a file of the model changed or is gone;
#   leftover       refused, but a new file is left in the folder;
#   crashed        another exit code, "terminate called", "std::bad_alloc", an assertion, a page fault;
#   hung           as above.
# build/fuzz/mem/classes tells each run's class, task and limit, and the step or why; the task and limit of every run
# but the done and refused ones are kept in build/fuzz/mem/<class>/ with what the tool printed. Replay one with
# WORKBENCH_MEMORY_LIMIT=LIMIT in a copy of the examples and the generated inputs.
#
# kill runs the writers over an older output of theirs and ends each run part-way: tamrun --save (a case), docrender
# --pages (over a page set three pages longer), --html (over an export with pictures), --text, zamimport --export,
# and the batch run (tamgui.exe -controlstream on a private display, over an older "Control Technology Analysis.yam";
# the workbench writes its reports and, as it exits, its configuration file). Half the runs are killed (SIGKILL) at
# a random moment within the time an uncut run takes and a little beyond; the other half are cut at a random step of
# their saves by the test seam WORKBENCH_CUT_SAVE_AT_STEP (the program ends at once at that step, as a kill would).
# Then another writer saves a file of its own into the same folder (docrender --text), which finishes or undoes what
# the run cut short left. Each run is classed, by the output's files after that, as
#   old-whole  the old output, byte for byte, and nothing else of the writer's;
#   new-whole  the output of an uncut run (the batch run's report compared without its date and time), and nothing
#              else of the writer's;
#   lost       neither: a mix of old and new files, a file short or missing;
#   leftover   old or new whole, but a file of the writer's left beside it (a temporary file, a journal);
#   crashed    the writer ended otherwise than by the kill or with exit code 0, a failed assertion, or the next
#              writer failed.
# build/fuzz/kill/classes tells each run's class, writer and kill point (kill SECONDS or step N); the folders of
# the lost, leftover and crashed runs are kept in build/fuzz/kill/<class>/.
#
# journal runs the writers (tamrun --save, docrender --pages, --html and --text, zamimport --export) into a folder that
# holds the user's files (one read-only) and one to three journals made for the run: of this program's form with
# files of their naming beside them (decided, undone or neither), the same damaged (cut, bytes flipped, a NUL, CR LF,
# lines repeated or removed), of the earlier format, of this form with a name of another folder, random bytes, one
# larger than any save writes, and a lead with a follower in another folder that may name each other wrongly; a
# quarter of the runs also get a copy of a page set's folder cut short at a random step elsewhere (its original must
# stay as it was), and a third are held at a random step of their save (WORKBENCH_HOLD_SAVE_AT_STEP) while
# docrender --text of another wine server (a second prefix) saves into the same folder. Each run is classed as
#   kept          every writer succeeded with its whole output, and every file of the user's is there, as it was or
#                 with the bytes of a file of a journal's naming put back onto it;
#   lost          a file of the user's gone or changed otherwise, in the folder, the other folder, the model, or the
#                 original of a copied set;
#   leftover      a file of a journal's naming that was not there before the run;
#   wrong-output  a writer succeeded, but its output is not what it writes alone (not checked over a copied set);
#   crashed       a writer ended with another exit code, a failed assertion or an unhandled exception.
# build/fuzz/journal/classes tells each run's class, writer, hold step and copy; the inputs and output of every run
# but the kept ones are in build/fuzz/journal/<class>/.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build"
kind=${1:-}
count=${2:-}
if [[ ! $kind =~ ^(nam|tam|yam|dat|zam|fs|kill|journal|cfg|img|mem)$ || ! $count =~ ^[0-9]+$ ]]; then
  echo "usage: fuzz.sh nam|tam|yam|dat|zam|fs|kill|journal|cfg|img|mem COUNT" >&2
  exit 2
fi
jobs=${FUZZ_JOBS:-4}
seed=${FUZZ_SEED:-$(date +%s)}
timeout=${FUZZ_TIMEOUT:-$([[ $kind == dat ]] && echo 180 || echo 60)}
out="$build/fuzz/$kind"
work="$(mktemp -d /tmp/fuzz-$kind.XXXXXX)"
virtual_display_pid=""
wine_started=""
cleanup() {
  [[ -n "$virtual_display_pid" ]] && kill "$virtual_display_pid" 2>/dev/null || true
  # The file-system runs' own mounts, innermost first.
  grep -o " $work/[^ ]*" /proc/mounts | sort -r | while read -r mount; do umount -l "$mount" 2>/dev/null; done || true
  if [[ -n "$wine_started" ]]; then
    wineserver -k >/dev/null 2>&1 || true
    wineserver -w >/dev/null 2>&1 || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
rm -rf "$out"
mkdir -p "$work/inputs"
[[ $kind == fs || $kind == kill || $kind == journal ]] || mkdir -p "$out"/{crashed,hung,assertion}

# print_counts CLASS...: how many runs of each class $out/classes holds, in the order given.
print_counts() {
  local class
  for class in "$@"; do
    printf '  %-14s %6d\n' "$class" "$(grep -c "^$class " "$out/classes" || true)"
  done
}

targets=(tamrun)
[[ $kind == yam || $kind == img ]] && targets=(docrender)
[[ $kind == dat || $kind == cfg ]] && targets=(tamgui)
[[ $kind == zam ]] && targets=(zamimport)
[[ $kind == fs ]] && targets=(tamrun docrender zamimport hold_file)
[[ $kind == kill ]] && targets=(tamrun docrender zamimport tamgui)
[[ $kind == journal ]] && targets=(tamrun docrender zamimport)
[[ $kind == mem ]] && targets=(tamrun docrender zamimport xmlcheck tamgui)
# Another user than the build's (the fs runs as such a user) takes the programs as they were built.
if [[ -w $build ]]; then
  cmake --build "$build" --target "${targets[@]}" >/dev/null
else
  echo "fuzz.sh: $build is not writable for $(id -un): the programs are taken as they were built" >&2
fi
WORKBENCH_WINE64="$(sed -n 's/^WORKBENCH_WINE64:[A-Z]*=//p' "$build/CMakeCache.txt")"
export WORKBENCH_WINE64
source "$root/scripts/wine-env.sh" "$work/wineprefix"
wine_started=1
wine_prepare_prefix
wineserver -p >/dev/null 2>&1 || true
windows() { echo "Z:${1//\//\\}"; }

if [[ $kind == fs ]]; then
  cp -r "$root/examples" "$work/model"
  cp "$root"/tests/documents/samples/{emission-study.yam,plant.png,stack.jpg} "$work/model/"
  object_id=$(grep -m1 -o '<:[0-9a-f:]*:>' "$root/examples/Library.nam")
  hold_file="$build/tests/files/hold_file.exe"
  mkdir -p "$out"/{wrong-success,wrong-refusal,file-lost,leftover,crashed,hung} "$work/reference"

  # write_with WRITER TARGET: becomes the writer, writing TARGET (for pages: the folder of the page images), in the
  # model folder MODEL (default: the one all runs share).
  write_with() {
    local target
    target=$([[ $2 == Z:* ]] && echo "$2" || windows "$2")
    cd "${MODEL:-$work/model}"
    case $1 in
      save) exec "$WINE64" "$build/tools/tamrun/tamrun.exe" --state Library.nam --save "$target" tamgui.gam SetObjectNames ;;
      html) exec "$WINE64" "$build/tools/docrender/docrender.exe" emission-study.yam --html "$target" ;;
      text) exec "$WINE64" "$build/tools/docrender/docrender.exe" "DRO User Guide.yam" --text "$target" ;;
      pages) exec "$WINE64" "$build/tools/docrender/docrender.exe" "DRO User Guide.yam" --pages "$target" ;;
      zam) exec "$WINE64" "$build/tools/zamimport/zamimport.exe" --state Library.nam --export "$object_id" tamgui.gam "$target" ;;
    esac
  }
  # The name a writer writes, without its folder; the pages go into a folder of that name.
  declare -A extension=([save]=.nam [html]=.html [text]=.txt [pages]="" [zam]=.zam)
  # What a writer may add beside its file: whole files of its own kind, written before it failed.
  declare -A may_add=([save]='^$' [html]='_Image_[0-9]+\.jpg$' [text]='^$' [pages]='^page-[0-9]+\.jpg$' [zam]='^$')
  # The file of a writer's output that an earlier run left: the old file a failed run must keep.
  old_file() { if [[ $1 == pages ]]; then echo "$2/page-001.jpg"; else echo "$2"; fi; }

  # Each writer once with room and time: its complete output, and how long it runs.
  declare -A milliseconds size_kb
  for writer in save html text pages zam; do
    started=$(date +%s%N)
    (write_with "$writer" "$work/reference/Omega${extension[$writer]}") </dev/null >"$work/reference/$writer.output" 2>&1 ||
      { cat "$work/reference/$writer.output" >&2; echo "fuzz.sh: the $writer writer fails with room" >&2; exit 1; }
    milliseconds[$writer]=$((($(date +%s%N) - started) / 1000000))
    size_kb[$writer]=$(du -sk "$work/reference/Omega${extension[$writer]}" | cut -f1)
    mkdir -p "$work/reference/$writer"
    mv "$work/reference/Omega${extension[$writer]}" "$work/reference/$writer/"
  done
  mv "$work"/reference/Omega_Image_*.jpg "$work/reference/html/"
  pictures=$(ls "$work/reference/html" | grep -c '_Image_') || true
  pages=$(ls "$work/reference/pages/Omega" | wc -l)
  ((pictures >= 2 && pages >= 3)) || { echo "fuzz.sh: $pictures pictures and $pages pages: too few for sets" >&2; exit 1; }
  (cd "$work/model" && "$WINE64" "$build/tools/tamrun/tamrun.exe" --state "$(windows "$work/reference/save/Omega.nam")" \
    tamgui.gam ShowHelp_TipsOnUsingUnits) </dev/null >/dev/null 2>&1 || { echo "fuzz.sh: the saved case does not reopen" >&2; exit 1; }
  printf 'old contents, which no failure may cost\n' >"$work/old"

  # The scenarios: input N is inputs/N.scenario, "WRITER SITUATION PARAMETER".
  RANDOM=$seed
  writers=(save html text pages zam)
  situations=(full kill name readonly missing readonly-file symlink hardlink private held folder-in-set stale-set
    output-is-input runnable dangling-link link-loop)
  [[ $(id -u) == 0 ]] && situations+=(foreign-owner)
  applies() {
    case $2 in
      stale-set) [[ $1 == pages ]] ;;
      output-is-input | dangling-link | link-loop) [[ $1 != pages ]] ;;
      *) true ;;
    esac
  }
  # The variants of a situation: the names an output that is an input is given, where a set's folder is.
  variants() {
    case $2 in
      output-is-input)
        case $1 in
          html | text) echo same case link dotdot short ;;
          save) echo gam tam ;;
          zam) echo state ;;
        esac ;;
      folder-in-set) [[ $1 == html ]] && echo picture page || echo - ;;
      *) echo - ;;
    esac
  }
  every=()
  for situation in "${situations[@]}"; do
    for writer in "${writers[@]}"; do
      applies "$writer" "$situation" || continue
      for variant in $(variants "$writer" "$situation"); do every+=("$writer $situation $variant"); done
    done
  done
  for ((n = 0; n < count; n++)); do
    if ((n < ${#every[@]})); then
      read -r writer situation parameter <<<"${every[n]}"
    else
      while writer=${writers[RANDOM % ${#writers[@]}]} && situation=${situations[RANDOM % ${#situations[@]}]} &&
        ! applies "$writer" "$situation"; do :; done
      read -r -a parameters <<<"$(variants "$writer" "$situation")"
      parameter=${parameters[RANDOM % ${#parameters[@]}]}
    fi
    case $situation in
      full) parameter=$((RANDOM % (2 * ${size_kb[$writer]} + 8))) ;;   # KB of room
      kill)
        # Seconds until the kill, within the time a run takes and a little beyond (0 would mean no kill).
        ms=$((1 + RANDOM * 12 * ${milliseconds[$writer]} / 10 / 32768))
        parameter=$(printf '%d.%03d' $((ms / 1000)) $((ms % 1000))) ;;
    esac
    echo "$writer $situation $parameter" >"$work/inputs/$(printf '%05d' "$n").scenario"
  done

  source "$root/scripts/folder-snapshot.sh"
  # The old set of a writer in the folder: pages numbered 1 to N, a web page and its pictures, or the file alone.
  old_set() {
    local writer=$1 named=$2 number=$3 i
    case $writer in
      pages)
        mkdir -p "$named"
        for ((i = 1; i <= number; i++)); do
          { cat "$work/old"; echo "page $i"; } >"$named/$(printf 'page-%03d.jpg' "$i")"
        done ;;
      html)
        cp "$work/old" "$named"
        for ((i = 1; i <= number; i++)); do
          { cat "$work/old"; echo "picture $i"; } >"${named%.html}_Image_$i.jpg"
        done ;;
      *) cp "$work/old" "$named" ;;
    esac
  }

  # as_written_without_situation WRITER PATH: whether PATH holds what the writer wrote in the reference run (for
  # pages: the folder of the set).
  as_written_without_situation() {
    if [[ $1 == pages ]]; then
      diff -rq "$work/reference/pages/Omega" "$2" >/dev/null 2>&1
    else
      cmp -s "$work/reference/$1/Omega${extension[$1]}" "$2"
    fi
  }

  # situation_run DIR FOLDER WRITER SITUATION PARAMETER OUTPUT: sets up one of the situations on the user's files,
  # runs the writer and classes the run, printing the class; the exit code is in DIR/status.
  situation_run() {
    local dir=$1 folder=$2 writer=$3 situation=$4 parameter=$5 output=$6 status=0 named expected watched holder="" held
    local texts=() excluded=() model="" name
    named="$folder/Omega${extension[$writer]}"
    watched=$folder
    case $situation in
      readonly-file)
        old_set "$writer" "$named" 1
        chmod 444 "$(old_file "$writer" "$named")"
        expected=refused texts=("The file is read-only.") ;;
      symlink)
        mkdir -p "$folder/sub"
        old_set "$writer" "$folder/sub/real" 1
        ln -s sub/real "$named"
        expected=written excluded=("./sub/real") ;;
      dangling-link)
        mkdir -p "$folder/sub"
        ln -s sub/real "$named"
        expected=written excluded=("./sub/real") ;;
      link-loop)
        ln -s Omega-loop "$named"
        ln -s "$(basename "$named")" "$folder/Omega-loop"
        expected=refused texts=("loop of links") ;;
      hardlink)
        old_set "$writer" "$named" 1
        ln "$(old_file "$writer" "$named")" "$folder/other-name"
        expected=refused texts=("hard links") ;;
      private | runnable)
        old_set "$writer" "$named" 1
        chmod "$([[ $situation == private ]] && echo 600 || echo 751)" "$(old_file "$writer" "$named")"
        expected=written excluded=("./Omega${extension[$writer]}") ;;
      foreign-owner)
        old_set "$writer" "$named" 1
        chmod 600 "$(old_file "$writer" "$named")"
        chown nobody "$(old_file "$writer" "$named")"
        expected=refused texts=("permissions") ;;
      held)
        old_set "$writer" "$named" 3
        case $writer in
          pages) held="$named/page-002.jpg" ;;
          html) held="${named%.html}_Image_2.jpg" ;;
          *) held=$named ;;
        esac
        expected=refused texts=("could not be (replaced|removed)" "Another program may be using it.") ;;
      folder-in-set)
        case $writer in
          pages) old_set pages "$named" 3; rm "$named/page-002.jpg"; mkdir "$named/page-002.jpg" ;;
          html)
            if [[ $parameter == page ]]; then
              old_set html "$named" 2; rm "$named"; mkdir "$named"
            else
              old_set html "$named" 2; rm "${named%.html}_Image_1.jpg"; mkdir "${named%.html}_Image_1.jpg"
            fi ;;
          *) mkdir "$named" ;;
        esac
        expected=refused texts=("It is a folder.") ;;
      stale-set)
        old_set pages "$named" $((pages + 3))
        echo "not of the set's naming" >"$named/page-0009.jpg"
        echo "of another format" >"$named/page-009.png"
        echo "not a page" >"$named/notes.txt"
        expected=written excluded=($(for ((i = 1; i <= pages + 3; i++)); do printf './Omega/page-%03d.jpg ' "$i"; done)) ;;
      output-is-input)
        model="$dir/model"
        cp -r "$work/model" "$model"
        watched=$model
        name=$([[ $writer == html ]] && echo emission-study.yam || echo "DRO User Guide.yam")
        case $parameter in
          same) named=$(windows "$model/$name") ;;
          case) named=$(windows "$model/${name^^}") ;;
          link) ln -s "$name" "$model/link.txt"; named=$(windows "$model/link.txt") ;;
          dotdot) mkdir "$model/sub"; named="$(windows "$model/sub")\\..\\$name" ;;
          short)
            named=$("$WINE64" winepath -s "$(windows "$model/$name")" 2>/dev/null | tr -d '\r')
            [[ -n $named && $named != *"$name"* ]] || { echo "no-short-name"; return; } ;;
          gam) named=$(windows "$model/tamgui.gam") ;;
          tam) named=$(windows "$model/Actions.tam") ;;
          state) named=$(windows "$model/Library.nam") ;;
        esac
        expected=refused texts=("Output is an input") ;;
    esac
    local before after
    before=$(snapshot "$watched")
    if [[ -n $held ]]; then
      coproc HOLDER { "$WINE64" "$hold_file" "$(windows "$held")" 2>&1; }
      holder=$HOLDER_PID
      read -r -t "$timeout" -u "${HOLDER[0]}" held || true
      [[ $held == held* ]] || { echo "hold_file said: $held" >>"$output"; }
    fi
    MODEL=$model timeout -k 5 "$timeout" bash -c 'write_with "$@"' _ "$writer" "$named" </dev/null >"$output" 2>&1 ||
      status=$?
    if [[ -n $holder ]]; then
      exec {HOLDER[1]}>&-
      wait "$holder" || true
    fi
    after=$(snapshot "$watched")
    echo "$status" >"$dir/status"
    { echo "--- before"; echo "$before"; echo "--- after"; echo "$after"; } >>"$dir/snapshots"

    if grep -q -i -a 'assertion failed\|unhandled\|page fault' "$output"; then
      echo crashed; return
    elif [[ $status -eq 124 || $status -eq 137 ]]; then
      echo hung; return
    elif [[ $status -ne 0 ]]; then
      # A refusal says why: exit code 1 (docrender: 2 for a command line it refuses) with a message.
      if [[ ! ($status -eq 1 || ($status -eq 2 && $writer != save && $writer != zam)) ]] ||
        ! grep -q -a '[A-Za-z]' "$output"; then
        echo crashed; return
      fi
    fi
    local text
    if [[ $expected == refused ]]; then
      if [[ $status -eq 0 ]]; then echo wrong-success; return; fi
      if [[ "$after" != "$before" ]]; then
        # Only names added: a leftover; anything the user had changed or gone: lost.
        if [[ -z $(comm -23 <(echo "$before") <(echo "$after")) ]]; then echo leftover; else echo file-lost; fi
        return
      fi
      for text in "${texts[@]}"; do grep -q -a -E -- "$text" "$output" || { echo wrong-refusal; return; }; done
      echo refused; return
    fi
    # A run that must write: everything but the set written is as it was, and the set is complete.
    local keep_before keep_after
    keep_before=$(echo "$before" | grep -v -F "${excluded[@]/#/-e}" | grep -v -E "${may_add[$writer]/\$/ }" || true)
    keep_after=$(echo "$after" | grep -v -F "${excluded[@]/#/-e}" | grep -v -E "${may_add[$writer]/\$/ }" || true)
    [[ $status -eq 0 ]] || { if [[ "$keep_after" != "$keep_before" ]]; then echo file-lost; else echo wrong-refusal; fi; return; }
    [[ "$keep_after" == "$keep_before" ]] || { echo file-lost; return; }
    case $situation in
      symlink | dangling-link)
        [[ -L $named && $(readlink "$named") == sub/real ]] || { echo wrong-success; return; }
        as_written_without_situation "$writer" "$folder/sub/real" || { echo wrong-success; return; } ;;
      private | runnable)
        local file mode
        file=$(old_file "$writer" "$named")
        mode=$(stat -c '%a' "$file")
        echo "mode after the run: $mode" >>"$output"
        if ((8#$mode & 8#007 || 8#$mode & 8#111 || (8#$mode & 8#600) != 8#600)) ||
          [[ $(stat -c '%U' "$file") != $(id -un) ]]; then
          echo wrong-success; return
        fi
        as_written_without_situation "$writer" "$named" || { echo wrong-success; return; } ;;
      stale-set)
        # The new pages and the foreign files, nothing else.
        [[ $(cd "$named" && ls | grep '^page-[0-9][0-9][0-9]\.jpg$' | LC_ALL=C sort) == \
          $(cd "$work/reference/pages/Omega" && ls | LC_ALL=C sort) ]] || { echo wrong-success; return; }
        for file in "$work"/reference/pages/Omega/*; do
          cmp -s "$file" "$named/$(basename "$file")" || { echo wrong-success; return; }
        done ;;
    esac
    echo written
  }

  # run_fs SCENARIO: runs one scenario in a folder of its own and prints "<class> <scenario> <writer> <situation>".
  run_fs() {
    local input=$1 name dir folder named old writer situation parameter status=0 class output mounted="" before after
    name=$(basename "$input" .scenario)
    read -r writer situation parameter <"$input"
    dir="$work/run-$name"
    folder="$dir/out"
    mkdir -p "$folder"
    output="$dir/output"
    if [[ ! $situation =~ ^(full|kill|name|readonly|missing)$ ]]; then
      class=$(situation_run "$dir" "$folder" "$writer" "$situation" "$parameter" "$output")
      status=$(cat "$dir/status" 2>/dev/null || echo -)
    else
    if [[ $(id -u) == 0 && $situation == full ]]; then
      mount -t tmpfs -o size=16m tmpfs "$folder" && mounted=1
    fi
    old=$(old_file "$writer" "$folder/Omega${extension[$writer]}")
    mkdir -p "$(dirname "$old")"
    cp "$work/old" "$old"
    case $situation in
      name) named="$folder/Ωmega${extension[$writer]}" ;;
      missing) named="$folder/missing/sub/Omega${extension[$writer]}" ;;
      *) named="$folder/Omega${extension[$writer]}" ;;
    esac
    if [[ $situation == full && -n $mounted ]]; then
      fallocate -l $((($(df -k --output=avail "$folder" | tail -n 1) - parameter) * 1024)) "$folder/filler" 2>/dev/null || true
    elif [[ $situation == readonly ]]; then
      if [[ $(id -u) == 0 ]]; then
        mount --bind "$folder" "$folder" && mounted=1 && mount -o remount,bind,ro "$folder"
      else
        chmod -R a-w "$folder"
      fi
    fi
    before=$(cd "$folder" && find . -type f | sort)
    case $situation in
      kill) timeout -s KILL "$parameter" bash -c 'write_with "$@"' _ "$writer" "$named" ;;
      full)
        if [[ -n $mounted ]]; then
          timeout -k 5 "$timeout" bash -c 'write_with "$@"' _ "$writer" "$named"
        else
          # The limit holds for the writer's messages too: 4 KB at least, so that they reach the output.
          ROOM=$((parameter > 4 ? parameter : 4)) timeout -k 5 "$timeout" \
            bash -c 'trap "" XFSZ; ulimit -f "$ROOM"; write_with "$@"' _ "$writer" "$named"
        fi ;;
      *) timeout -k 5 "$timeout" bash -c 'write_with "$@"' _ "$writer" "$named" ;;
    esac </dev/null >"$output" 2>&1 || status=$?
    after=$(cd "$folder" && find . -type f | sort)

    # What the run left: whether the old file is as it was, the file named complete, and nothing else added.
    local kept=no complete=no littered=no file
    cmp -s "$work/old" "$old" && kept=yes
    if [[ $writer == pages ]]; then
      [[ -d $named ]] && diff -rq "$work/reference/pages/Omega" "$named" >/dev/null 2>&1 && complete=yes
    else
      cmp -s "$work/reference/$writer/Omega${extension[$writer]}" "$named" && complete=yes
    fi
    while IFS= read -r file; do
      [[ -z $file || $file == "./${named#"$folder/"}" || $(basename "$file") =~ ${may_add[$writer]} ]] || littered=yes
    done < <(comm -13 <(echo "$before") <(echo "$after"))
    # Beside the named file, the old one is another file: it must be untouched whatever the run did.
    local other_kept=$kept
    [[ $old == "$named" || $old == "$named/page-001.jpg" ]] && other_kept=yes

    if grep -q -i -a 'assertion failed\|unhandled\|page fault' "$output"; then
      class=crashed
    elif [[ $situation == kill && $status -eq 137 ]]; then
      if [[ $other_kept == yes && ($kept == yes || $complete == yes) ]]; then class=killed; else class=file-lost; fi
    elif [[ $status -eq 124 || $status -eq 137 ]]; then
      class=hung
    elif [[ $status -eq 0 ]]; then
      if [[ $complete == yes && $other_kept == yes ]]; then class=written; else class=wrong-success; fi
    elif [[ $status -eq 1 || ($status -eq 2 && $writer != save && $writer != zam) ]] && grep -q -a '[A-Za-z]' "$output"; then
      if [[ $kept == no ]]; then
        class=file-lost
      elif [[ $littered == yes ]]; then
        class=leftover
      else
        class=refused
      fi
    else
      class=crashed
    fi
    fi
    if [[ $class =~ ^(wrong-success|wrong-refusal|file-lost|leftover|crashed|hung)$ ]]; then
      cp "$input" "$out/$class/"
      { echo "scenario: $(cat "$input")  exit code: $status"; cat "$output"; cat "$dir/snapshots" 2>/dev/null; } \
        >"$out/$class/$name.output"
      cp -a "$folder" "$out/$class/$name.files" 2>/dev/null || true
    fi
    [[ -n $mounted ]] && { umount "$folder" 2>/dev/null || umount -l "$folder"; }
    chmod -R u+w "$dir" 2>/dev/null || true
    rm -rf "$dir"
    echo "$class $name $writer $situation $parameter"
  }
  export -f run_fs situation_run as_written_without_situation snapshot old_set write_with old_file windows
  export kind work build out timeout WINE64 WINEPREFIX WINEDEBUG WINEDLLOVERRIDES object_id hold_file pages 2>/dev/null || true
  # Associative arrays do not pass to the runs through the environment: each run declares them again.
  declarations="$(declare -p extension may_add)"
  export declarations

  find "$work/inputs" -name '*.scenario' | sort |
    xargs -P "$jobs" -I{} bash -c 'eval "$declarations"; run_fs "$@"' _ {} >"$out/classes"
  echo "fuzz.sh fs: $count scenarios (seed $seed, $(id -un)), kept in $out"
  print_counts refused written killed wrong-success wrong-refusal file-lost leftover crashed hung
  # Runs per situation and class.
  awk '{print "    " $4 " " $1}' "$out/classes" | sort | uniq -c
  exit 0
fi

if [[ $kind == journal ]]; then
  cp -r "$root/examples" "$work/model"
  cp "$root"/tests/documents/samples/{emission-study.yam,plant.png,stack.jpg} "$work/model/"
  object_id=$(grep -m1 -o '<:[0-9a-f:]*:>' "$root/examples/Library.nam")
  mkdir -p "$out"/{lost,leftover,wrong-output,crashed}
  second="$work/wineprefix-second"
  (source "$root/scripts/wine-env.sh" "$second" && wine_prepare_prefix && wineserver -p >/dev/null 2>&1) ||
    { echo "fuzz.sh: no second wine prefix" >&2; exit 1; }
  source "$root/scripts/folder-snapshot.sh"

  # journal_write WRITER FOLDER: becomes the writer, writing its output into FOLDER (a page set: FOLDER itself).
  journal_write() {
    cd "$work/model"
    case $1 in
      save) exec "$WINE64" "$build/tools/tamrun/tamrun.exe" --state Library.nam --save "$(windows "$2/Omega.nam")" tamgui.gam SetObjectNames ;;
      pages) exec "$WINE64" "$build/tools/docrender/docrender.exe" emission-study.yam --pages "$(windows "$2")" ;;
      html) exec "$WINE64" "$build/tools/docrender/docrender.exe" emission-study.yam --html "$(windows "$2/Omega.html")" ;;
      text) exec "$WINE64" "$build/tools/docrender/docrender.exe" emission-study.yam --text "$(windows "$2/Omega.txt")" ;;
      zam) exec "$WINE64" "$build/tools/zamimport/zamimport.exe" --state Library.nam --export "$object_id" tamgui.gam "$(windows "$2/Omega.zam")" ;;
    esac
  }
  # The writer's own output among the files of a folder: what it writes, whatever else is there.
  declare -A output_pattern=([save]='^Omega\.nam$' [pages]='^page-[0-9]+\.jpg$' [html]='^Omega(\.html|_Image_[0-9]+\.jpg)$'
    [text]='^Omega\.txt$' [zam]='^Omega\.zam$')
  # output_listing WRITER FOLDER: the writer's output files in the folder with the digests of their bytes.
  output_listing() {
    (cd "$2" && ls | grep -E "${output_pattern[$1]}" | LC_ALL=C sort | while IFS= read -r f; do
      echo "$f $(md5sum <"$f" | cut -d' ' -f1)"; done)
  }
  writers=(save pages html text zam)
  declare -A reference_listing milliseconds
  for writer in "${writers[@]}"; do
    mkdir -p "$work/reference-$writer"
    (journal_write "$writer" "$work/reference-$writer") </dev/null >"$work/reference-$writer.output" 2>&1 ||
      { cat "$work/reference-$writer.output" >&2; echo "fuzz.sh: the $writer writer fails" >&2; exit 1; }
    reference_listing[$writer]=$(output_listing "$writer" "$work/reference-$writer")
  done
  mkdir -p "$work/next-reference"
  (cd "$work/model" && "$WINE64" "$build/tools/docrender/docrender.exe" emission-study.yam \
    --text "$(windows "$work/next-reference/next.txt")") </dev/null >/dev/null 2>&1
  # Page sets cut short at random steps of their saves, as copies of their folders would carry them elsewhere: each
  # a folder of an earlier, longer set with what the cut left.
  RANDOM=$seed
  copies=8
  for ((c = 0; c < copies; c++)); do
    folder="$work/cut-$c"
    mkdir -p "$folder"
    for ((i = 1; i <= 9; i++)); do echo "old page $i of a copied set" >"$folder/$(printf 'page-%03d.jpg' "$i")"; done
    (WORKBENCH_CUT_SAVE_AT_STEP=$((1 + RANDOM % 40)) journal_write pages "$folder") </dev/null >/dev/null 2>&1 || true
  done

  # The runs, each a folder inputs/N: out/ (where the writer writes), other/ (another folder), a scenario ("WRITER
  # HOLD-STEP COPY": HOLD-STEP 0 when no save of another server comes meanwhile, COPY -1 when no cut set's copy is
  # put in out/) and a manifest of the user's files ("FOLDER/NAME DIGEST..." with every digest the file may end
  # with: its own, or that of a file of a journal's naming of its folder, which a journal may put back onto it).
  python3 - "$work/inputs" "$count" "$seed" "$copies" <<'EOF'
import hashlib, os, random, sys
inputs, count, seed, copies = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
random.seed(seed)
writers = ['save', 'pages', 'html', 'text', 'zam']
user_names = ['report.yam', 'Library.nam', 'x', 'new', 'notes.txt', 'read-only.txt']
def win(path):
    return 'Z:' + path.replace('/', '\\')
def digest(data):
    return hashlib.md5(data).hexdigest()
def write(path, data, mode=None):
    with open(path, 'wb') as f:
        f.write(data)
    if mode is not None:
        os.chmod(path, mode)
def ours(folder, stem, extra=b''):
    # A journal of this program's form with files of its naming beside it, as a save cut anywhere leaves them.
    targets = random.sample(user_names + ['fresh-1', 'fresh-2', 'Omega.txt'], random.randint(1, 4))
    records, number = [b'set\t%016X\n' % random.getrandbits(64), extra], 1
    for target in targets:
        for kind in random.sample(['new', 'aside'], random.randint(1, 2)):
            own = '%s-%d.tmp' % (stem, number)
            number += 1
            records.append(('%s\t%s\t%s\n' % (kind, own, target)).encode())
            if random.random() < 0.7:
                write(os.path.join(folder, own), b'%s of %s, a file of the journal\'s naming\n' % (kind.encode(), target.encode()))
    if random.random() < 0.5:
        records.append(b'commit\n')
        if random.random() < 0.4:
            records.append(b'rollback\n')
    return b'HV save journal 2\r\n' + b''.join(records)
def damage(data):
    what = random.choice(['truncate', 'flip', 'nul', 'crlf', 'duplicate', 'remove'])
    if what == 'truncate':
        return data[:random.randrange(len(data) + 1)]
    b = bytearray(data)
    if what == 'flip':
        for _ in range(random.randint(1, 4)):
            i = random.randrange(len(b)); b[i] ^= 1 << random.randrange(8)
        return bytes(b)
    if what == 'nul':
        b.insert(random.randrange(len(b) + 1), 0)
        return bytes(b)
    if what == 'crlf':
        return data.replace(b'\n', b'\r\n')
    lines = data.split(b'\n')
    i = random.randrange(len(lines))
    if what == 'duplicate':
        lines.insert(i, lines[i])
    else:
        del lines[i]
    return b'\n'.join(lines)
def name_anywhere(out, other, model):
    return random.choice([win(out + '/report.yam'), win(other + '/theirs.txt'), '..\\other\\theirs.txt',
                          '/tmp/theirs.txt', 'Library.nam', win(model + '/Library.nam'), 'x', win(out + '/x'),
                          'hv1234-1.tmp', win(out + '/read-only.txt')])
for n in range(count):
    run = os.path.join(inputs, '%05d' % n)
    out, other = os.path.join(run, 'out'), os.path.join(run, 'other')
    os.makedirs(out); os.makedirs(other)
    for name in user_names:
        write(os.path.join(out, name), b'the user\'s %s of run %d\n' % (name.encode(), n),
              0o444 if name == 'read-only.txt' else None)
    write(os.path.join(other, 'theirs.txt'), b'another folder\'s file of run %d\n' % n)
    # The folders where the run takes place, for the names of the journals: the runner puts them there.
    run_out, run_other, model = '@OUT@', '@OTHER@', '@MODEL@'
    stems = random.sample(range(0x10000), 4)
    for j in range(random.randint(1, 3)):
        stem = 'hv%04X' % stems[j]
        style = random.choice(['ours', 'ours', 'damaged', 'v1', 'hostile', 'garbage', 'oversize', 'lead'])
        path = os.path.join(out, stem + '.journal')
        if style == 'ours':
            data = ours(out, stem)
        elif style == 'damaged':
            data = damage(ours(out, stem))
        elif style == 'v1':
            records = [random.choice(['new\t%s\t%s\n', 'aside\t%s\t%s\n']) % (name_anywhere(run_out, run_other, model),
                       name_anywhere(run_out, run_other, model)) for _ in range(random.randint(1, 4))]
            records += random.choice([[], ['remove\t%s\n' % name_anywhere(run_out, run_other, model)], ['commit\n'],
                                      ['commit\n', 'rollback\n']])
            data = ('HV save journal 1\r\n' + ''.join(records)).encode()
        elif style == 'hostile':
            data = ours(out, stem) + ('%s\t%s-9.tmp\t%s\n' % (random.choice(['new', 'aside']), stem,
                                      name_anywhere(run_out, run_other, model))).encode()
        elif style == 'garbage':
            data = bytes(random.randrange(256) for _ in range(random.randint(1, 300)))
        elif style == 'oversize':
            data = ours(out, stem)
        else:
            # A lead here and a follower in the other folder; either may name the other wrongly.
            follower_stem = 'hv%04X' % stems[3]
            follower = run_other + '\\' + follower_stem + '.journal'
            lead = run_out + '\\' + stem + '.journal'
            data = ours(out, stem, ('leads\t%s\n' % random.choice([follower, follower.replace(follower_stem, 'hv0000')])).encode())
            write(os.path.join(other, follower_stem + '.journal'),
                  ours(other, follower_stem, ('follows\t%s\n' % random.choice([lead, lead.replace(stem, 'hv0000')])).encode())
                  .replace(b'commit\n', b'').replace(b'rollback\n', b''))
        write(path, data)
        if style == 'oversize':
            with open(path, 'r+b') as f:
                f.truncate(17 << 20)
    writer = random.choice(writers)
    hold = random.choice([0, 0, random.randint(1, 30)])
    copy = random.randrange(copies) if random.random() < 0.25 else -1
    with open(os.path.join(run, 'scenario'), 'w') as f:
        f.write('%s %d %d\n' % (writer, hold, copy))
    with open(os.path.join(run, 'manifest'), 'w') as f:
        for folder, label in ((out, 'out'), (other, 'other')):
            own = [digest(open(os.path.join(folder, name), 'rb').read()) for name in os.listdir(folder)
                   if name.startswith('hv') and name.endswith('.tmp')]
            for name in sorted(os.listdir(folder)):
                if not name.startswith('hv'):
                    f.write('%s/%s %s\n' % (label, name, ' '.join([digest(open(os.path.join(folder, name), 'rb').read())] + own)))
EOF

  # run_journal INPUT: runs one and prints "<class> <run> <writer> <hold> <copy> <why>".
  run_journal() {
    local input=$1 name dir writer hold copy status=0 class="" why="" output held_status=0 next_status=0 file allowed
    name=$(basename "$input")
    read -r writer hold copy <"$input/scenario"
    dir="$work/run-$name"
    mkdir -p "$dir"
    cp -a "$input/out" "$input/other" "$dir/"
    output="$dir/output"
    # The journals name the folders where the run takes place.
    local out_win other_win model_win
    out_win=$(windows "$dir/out") other_win=$(windows "$dir/other") model_win=$(windows "$work/model")
    for file in "$dir"/out/hv*.journal "$dir"/other/hv*.journal; do
      [[ -f $file && $(stat -c %s "$file") -lt 1048576 ]] || continue
      OUT="$out_win" OTHER="$other_win" MODEL="$model_win" perl -pi -e 's/\@OUT\@/$ENV{OUT}/g; s/\@OTHER\@/$ENV{OTHER}/g; s/\@MODEL\@/$ENV{MODEL}/g' "$file"
    done
    local copied="" copied_before=""
    if ((copy >= 0)); then
      copied="$work/cut-$copy"
      copied_before=$(snapshot "$copied")
      cp -a "$copied/." "$dir/out/"
    fi
    local own_before model_before
    own_before=$(cd "$dir" && find . -name 'hv*' | LC_ALL=C sort)
    model_before=$(snapshot "$work/model")
    if ((hold > 0)); then
      # Held at that step while a writer of another wine server saves into the same folder, then let go.
      # A hold step beyond the save's last lets it run to its end: it then says nothing before it ends.
      local to from held_pid said=""
      mkfifo "$dir/hold-in" "$dir/hold-out"
      (WORKBENCH_HOLD_SAVE_AT_STEP=$hold timeout -s KILL "$timeout" bash -c 'journal_write "$@"' _ "$writer" "$dir/out" \
        <"$dir/hold-in" >"$dir/hold-out" 2>&1) &
      held_pid=$!
      exec {to}>"$dir/hold-in" {from}<"$dir/hold-out"
      read -r -u "$from" said || true
      (cd "$work/model" && WINEPREFIX="$second" timeout -s KILL "$timeout" "$WINE64" "$build/tools/docrender/docrender.exe" \
        emission-study.yam --text "$(windows "$dir/out/next.txt")") </dev/null >"$dir/next-output" 2>&1 || next_status=$?
      exec {to}>&-
      { echo "$said"; cat <&"$from"; } >"$output" || true
      exec {from}<&-
      wait "$held_pid" || status=$?
      cat "$dir/next-output" >>"$output"
    else
      timeout -s KILL "$timeout" bash -c 'journal_write "$@"' _ "$writer" "$dir/out" </dev/null >"$output" 2>&1 || status=$?
    fi
    if [[ $status != 0 || $next_status != 0 ]] || grep -q -i -a 'assertion failed\|unhandled\|page fault' "$output"; then
      class=crashed why="exit codes $status and $next_status"
    fi
    # Every file of the user's: there, as it was or with the bytes of a file of a journal's naming put back onto it.
    while read -r file allowed; do
      [[ -z $class || $class == crashed ]] || break
      if [[ ! -f $dir/$file ]]; then
        class=lost why="$file is gone"
      elif ! grep -q -w "$(md5sum <"$dir/$file" | cut -d' ' -f1)" <<<"$allowed"; then
        class=lost why="$file changed"
      fi
    done <"$input/manifest"
    [[ $(snapshot "$work/model") == "$model_before" ]] || { class=lost why="the model's folder changed"; }
    if [[ -n $copied && $(snapshot "$copied") != "$copied_before" ]]; then class=lost why="the copied set's original changed"; fi
    if [[ -z $class ]]; then
      if [[ $(output_listing "$writer" "$dir/out") != "${reference_listing[$writer]}" && $copy -lt 0 ]]; then
        class=wrong-output why="the output is not the writer's whole"
      elif ((hold > 0)) && ! cmp -s "$dir/out/next.txt" "$work/next-reference/next.txt"; then
        class=wrong-output why="the other server's output is not whole"
      elif [[ -n $(comm -13 <(echo "$own_before") <(cd "$dir" && find . -name 'hv*' | LC_ALL=C sort)) ]]; then
        class=leftover why="$(comm -13 <(echo "$own_before") <(cd "$dir" && find . -name 'hv*' | LC_ALL=C sort) | tr '\n' ' ')"
      else
        class=kept
      fi
    fi
    if [[ $class != kept ]]; then
      { echo "scenario: $writer hold $hold copy $copy  exit code: $status  next: $next_status  why: $why"; cat "$output"; } \
        >"$out/$class/$name.output"
      cp -a "$input" "$out/$class/$name.input"
    fi
    rm -rf "$dir"
    echo "$class $name $writer $hold $copy $why"
  }
  export -f run_journal journal_write output_listing snapshot windows
  export work build out timeout WINE64 WINEPREFIX WINEDEBUG WINEDLLOVERRIDES object_id second
  declarations="$(declare -p output_pattern reference_listing)"
  export declarations
  find "$work/inputs" -mindepth 1 -maxdepth 1 -type d | sort |
    xargs -P "$jobs" -I{} bash -c 'eval "$declarations"; run_journal "$@"' _ {} >"$out/classes"
  WINEPREFIX="$second" wineserver -k >/dev/null 2>&1 || true
  echo "fuzz.sh journal: $count runs (seed $seed), kept in $out"
  print_counts kept lost leftover wrong-output crashed
  echo "  runs held while another server saved: $(awk '$4 > 0' "$out/classes" | wc -l); over a copied cut set: $(awk '$5 >= 0' "$out/classes" | wc -l)"
  exit 0
fi

if [[ $kind == kill ]]; then
  source "$root/scripts/virtual-display.sh"
  start_virtual_display "$work"
  cp -r "$root/examples" "$work/model"
  cp "$root"/tests/documents/samples/{emission-study.yam,plant.png,stack.jpg} "$work/model/"
  cp "$build/workbench/tamgui.exe" "$work/model/"
  object_id=$(grep -m1 -o '<:[0-9a-f:]*:>' "$root/examples/Library.nam")
  mkdir -p "$out"/{lost,leftover,crashed}
  batch_report="Control Technology Analysis.yam"

  # kill_write WRITER FOLDER: becomes the writer, writing its output into FOLDER (the batch run: in FOLDER, a copy of
  # the model).
  kill_write() {
    local folder=$2
    if [[ $1 == batch ]]; then
      cd "$folder" && exec "$WINE64" tamgui.exe -controlstream "Air Pollution Control Technology Data.dat"
    fi
    cd "$work/model"
    case $1 in
      save) exec "$WINE64" "$build/tools/tamrun/tamrun.exe" --state Library.nam --save "$(windows "$folder/Omega.nam")" tamgui.gam SetObjectNames ;;
      pages) exec "$WINE64" "$build/tools/docrender/docrender.exe" "DRO User Guide.yam" --pages "$(windows "$folder/set")" ;;
      html) exec "$WINE64" "$build/tools/docrender/docrender.exe" emission-study.yam --html "$(windows "$folder/Omega.html")" ;;
      text) exec "$WINE64" "$build/tools/docrender/docrender.exe" "DRO User Guide.yam" --text "$(windows "$folder/Omega.txt")" ;;
      zam) exec "$WINE64" "$build/tools/zamimport/zamimport.exe" --state Library.nam --export "$object_id" tamgui.gam "$(windows "$folder/Omega.zam")" ;;
    esac
  }
  # The folder the output is in (relative), where the next writer writes.
  declare -A set_folder=([save]=. [pages]=set [html]=. [text]=. [zam]=. [batch]=.)
  # set_listing WRITER FOLDER: the output's files with the digests of their bytes (the batch run's report without
  # its date and time), then every other file of the writer's naming or unknown to the folder's start.
  set_listing() {
    (cd "$2" && find . -type f | LC_ALL=C sort | while IFS= read -r f; do
      case $1 in
        batch)
          case $f in
            "./$batch_report") echo "$f $(sed -E 's/[0-9]+[:\/.-][0-9]+([:\/.-][0-9]+)*//g' "$f" | md5sum | cut -d' ' -f1)" ;;
            ./hv*) echo "$f" ;;
          esac ;;
        pages) [[ $f == ./set/* ]] && echo "$f $(md5sum <"$f" | cut -d' ' -f1)" ;;
        *) [[ $f == ./Omega* || $f == ./hv* ]] && echo "$f $(md5sum <"$f" | cut -d' ' -f1)" ;;
      esac
    done)
  }
  # old_output WRITER FOLDER: the older output the run is over.
  old_output() {
    local i
    case $1 in
      pages)
        mkdir -p "$2/set"
        for ((i = 1; i <= pages + 3; i++)); do echo "old page $i" >"$2/set/$(printf 'page-%03d.jpg' "$i")"; done ;;
      html)
        echo "old page" >"$2/Omega.html"
        for ((i = 1; i <= pictures; i++)); do echo "old picture $i" >"$2/Omega_Image_$i.jpg"; done ;;
      batch)
        cp -r "$work/model/." "$2/"
        echo "old report" >"$2/$batch_report" ;;
      *) echo "old output" >"$2/Omega${extension[$1]}" ;;
    esac
  }
  declare -A extension=([save]=.nam [text]=.txt [zam]=.zam)
  writers=(save pages html text zam batch)

  # Each writer once uncut: its new output, how long it runs.
  declare -A milliseconds new_listing old_listing
  for writer in "${writers[@]}"; do
    reference="$work/reference-$writer"
    mkdir -p "$reference"
    [[ $writer == batch ]] && cp -r "$work/model/." "$reference/"
    started=$(date +%s%N)
    (kill_write "$writer" "$reference") </dev/null >"$work/reference-$writer.output" 2>&1 ||
      { cat "$work/reference-$writer.output" >&2; echo "fuzz.sh: the $writer writer fails uncut" >&2; exit 1; }
    milliseconds[$writer]=$((($(date +%s%N) - started) / 1000000))
    new_listing[$writer]=$(set_listing "$writer" "$reference")
  done
  pages=$(ls "$work/reference-pages/set" | wc -l)
  pictures=$(ls "$work/reference-html" | grep -c '_Image_') || true
  for writer in "${writers[@]}"; do
    mkdir -p "$work/old-$writer"
    old_output "$writer" "$work/old-$writer"
    old_listing[$writer]=$(set_listing "$writer" "$work/old-$writer")
  done

  # The kill points: "WRITER kill SECONDS" or "WRITER step N", N up to a bound on the steps of the writer's save.
  RANDOM=$seed
  for ((n = 0; n < count; n++)); do
    writer=${writers[RANDOM % ${#writers[@]}]}
    if ((RANDOM % 2)); then
      ms=$((1 + RANDOM * 12 * ${milliseconds[$writer]} / 10 / 32768))
      point="kill $(printf '%d.%03d' $((ms / 1000)) $((ms % 1000)))"
    else
      files=$(wc -l <<<"${new_listing[$writer]}")
      [[ $writer == pages ]] && files=$((files + 3))
      [[ $writer == batch ]] && files=12
      point="step $((1 + RANDOM % (6 * files + 8)))"
    fi
    echo "$writer $point" >"$work/inputs/$(printf '%05d' "$n").scenario"
  done

  # run_kill SCENARIO: runs one and prints "<class> <scenario> <writer> <kill point>".
  run_kill() {
    local input=$1 name dir folder writer how point status=0 class output left
    name=$(basename "$input" .scenario)
    read -r writer how point <"$input"
    dir="$work/run-$name"
    folder="$dir/out"
    mkdir -p "$folder"
    output="$dir/output"
    old_output "$writer" "$folder"
    if [[ $how == kill ]]; then
      timeout -s KILL "$point" bash -c 'kill_write "$@"' _ "$writer" "$folder" </dev/null >"$output" 2>&1 || status=$?
    else
      WORKBENCH_CUT_SAVE_AT_STEP=$point timeout -s KILL "$timeout" bash -c 'kill_write "$@"' _ "$writer" "$folder" \
        </dev/null >"$output" 2>&1 || status=$?
    fi
    [[ -f $folder/tamgui.log ]] && cat "$folder/tamgui.log" >>"$output"
    local next="$folder/${set_folder[$writer]}/next.txt"
    mkdir -p "$(dirname "$next")"
    (cd "$work/model" && timeout -s KILL "$timeout" "$WINE64" "$build/tools/docrender/docrender.exe" emission-study.yam \
      --text "$(windows "$next")") </dev/null >>"$output" 2>&1 || { echo "the next writer failed" >>"$output"; status=next; }
    rm -f "$next"
    left=$(set_listing "$writer" "$folder")
    if [[ $status == next || ! $status =~ ^(0|137)$ ]] || grep -q -i -a 'assertion failed\|unhandled\|page fault' "$output"; then
      class=crashed
    elif [[ $left == "${old_listing[$writer]}" ]]; then
      class=old-whole
    elif [[ $left == "${new_listing[$writer]}" ]]; then
      class=new-whole
    else
      left=$(grep -v '^\./\(set/\)\?hv' <<<"$left" || true)
      if [[ $left == "${old_listing[$writer]}" || $left == "${new_listing[$writer]}" ]]; then class=leftover; else class=lost; fi
    fi
    if [[ $class =~ ^(lost|leftover|crashed)$ ]]; then
      { echo "scenario: $writer $how $point  exit code: $status"; cat "$output"; echo "--- left"; set_listing "$writer" "$folder"; } \
        >"$out/$class/$name.output"
      [[ $writer == batch ]] || cp -a "$folder" "$out/$class/$name.files" 2>/dev/null || true
    fi
    rm -rf "$dir"
    echo "$class $name $writer $how $point"
  }
  export -f run_kill kill_write set_listing old_output windows
  export work build out timeout WINE64 WINEPREFIX WINEDEBUG WINEDLLOVERRIDES DISPLAY object_id batch_report pages pictures
  declarations="$(declare -p extension set_folder new_listing old_listing)"
  export declarations
  find "$work/inputs" -name '*.scenario' | sort |
    xargs -P "$jobs" -I{} bash -c 'eval "$declarations"; run_kill "$@"' _ {} >"$out/classes"
  echo "fuzz.sh kill: $count runs (seed $seed), kept in $out"
  print_counts old-whole new-whole lost leftover crashed
  # Runs per writer, way of ending and class.
  awk '{print "    " $3 " " $4 " " $1}' "$out/classes" | sort | uniq -c
  exit 0
fi

if [[ $kind == cfg ]]; then
  mkdir -p "$out"/{missed-damage,false-notice,copy-wrong,file-changed,named-wrong,assertion,crashed,hung}
  source "$root/scripts/virtual-display.sh"
  start_virtual_display "$work"
  # The seed: the configuration file a run of the workbench on the example model leaves when it is closed.
  mkdir -p "$work/model"
  cp -r "$root/examples/." "$work/model/"
  cp "$build/workbench/tamgui.exe" "$work/model/"
  (cd "$work/model" && exec "$WINE64" tamgui.exe) </dev/null >"$work/seed-run.output" 2>&1 &
  seed_run=$!
  main=$(timeout 120 xdotool search --sync --onlyvisible --name 'Air Pollution Control Technology' | head -n 1) || true
  [[ -n $main ]] || { cat "$work/seed-run.output" >&2; echo "fuzz.sh: the workbench showed no main window" >&2; exit 1; }
  xdotool windowfocus --sync "$main" key alt+F4
  timeout 60 tail --pid="$seed_run" -f /dev/null || { echo "fuzz.sh: the workbench did not end on Alt+F4" >&2; exit 1; }
  wait "$seed_run" || { echo "fuzz.sh: the workbench ended with exit code $?" >&2; exit 1; }
  cp "$work/model/TAMGUI.cfg" "$work/seed.cfg"
  rm -f "$work/model"/TAMGUI.cfg* "$work/model/tamgui.log"

  # The damaged files, one damage each: input N is inputs/N.cfg, what was done to it in inputs/N.seed (and, for a
  # byte changed among the settings, the line the notice must hold for it).
  python3 - "$work/inputs" "$count" "$seed" "$work/seed.cfg" <<'EOF'
import os, random, struct, sys
folder, count, seed, seedfile = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
random.seed(seed)
data = open(seedfile, 'rb').read()
mark = data.find(b'HVRegChk')
assert mark > 0, 'the seed has no check record'
# The parts the check record lists: the top folder's class id and count, then one entry each, with its depth.
FOLDER = 0x128FD437
parts, at = [], 0
for k in range(struct.unpack_from('<i', data, mark + 8)[0]):
    length, depth, _ = struct.unpack_from('<iiI', data, mark + 12 + 12 * k)
    parts.append((at, length, depth))
    at += length
assert at == mark, 'the check record does not cover the settings'
# The 4-byte fields at an entry's start (name length, class id, a sub-folder's count), the sub-folders' heads, and
# for each entry the setting or folder a person is told of when its part is lost.
# A key as the notice shows it: control characters by their codes.
def readable(key):
    return ''.join('<%02X>' % ord(c) if ord(c) < 0x20 or ord(c) == 0x7F else c for c in key)
fields, heads, entries, folders = [0, 4], [], [], {}
for k, (offset, length, depth) in enumerate(parts[1:], 1):
    size = struct.unpack_from('<i', data, offset)[0]
    head = struct.unpack_from('<I', data, offset + 4 + size)[0] == FOLDER and length == 12 + size
    empty = head and (k + 1 == len(parts) or parts[k + 1][2] <= depth)
    entries.append((offset, length, size, [folders[d] for d in range(1, depth)], head, empty))
    fields += [offset, offset + 4 + size]
    if head:
        fields.append(offset + 8 + size)
        heads.append((offset, length))
        folders[depth] = data[offset + 4:offset + 4 + size].decode('latin-1')
# The line of the notice for the entry that holds the changed byte I of Damaged: the setting or folder by its path,
# with the key as the damaged file holds it; none for a byte of the top folder's head or of a key's length, nor for
# one of the class id of a folder without entries, which then tells no folder.
def told(i, damaged):
    for offset, length, size, path, head, empty in entries:
        if empty and offset + 4 + size <= i < offset + 8 + size:
            return None
        if offset + 4 <= i < offset + length:
            key = readable(damaged[offset + 4:offset + 4 + size].decode('latin-1'))
            return "the %s '%s'" % ('folder' if head else 'setting', '/'.join(path + [key]))
    return None
def damage():
    what = random.choice(['cut', 'append', 'byte', 'field', 'nest', 'no-record', 'shift'])
    if what == 'cut':
        if random.random() < 0.5:
            k = random.randint(1, 8)
            return 'cut by %d bytes' % k, data[:-k]
        k = random.randrange(len(data))
        return 'cut at %d' % k, data[:k]
    if what == 'append':
        extra = random.choice([b'\r\n', b'\0', bytes(random.randrange(256) for _ in range(random.randint(1, 4))), data])
        return '%d bytes appended' % len(extra), data + extra
    if what == 'byte':
        i = random.randrange(len(data))
        b = bytearray(data)
        b[i] = (b[i] + random.randrange(1, 256)) % 256
        line = told(i, b)
        return 'byte %d changed' % i + ('\n' + line if line else ''), bytes(b)
    if what == 'field':
        i = random.choice(fields)
        v = random.choice([0x7FFFFFFF, -0x80000000, -1])
        return 'field at %d set to %d' % (i, v), data[:i] + struct.pack('<i', v) + data[i + 4:]
    if what == 'nest':
        offset, length = random.choice(heads)
        return 'folder head at %d 2000 times' % offset, data[:offset] + data[offset:offset + length] * 1999 + data[offset:]
    if what == 'no-record':
        return 'check record removed', data[:mark]
    i = random.randrange(1, mark)
    k = random.randint(1, 3)
    if random.random() < 0.5:
        return '%d bytes added at %d' % (k, i), data[:i] + bytes(random.randrange(256) for _ in range(k)) + data[i:]
    return '%d bytes removed at %d' % (k, i), data[:i] + data[i + k:]
for n in range(count):
    what, damaged = damage()
    open(os.path.join(folder, '%05d.cfg' % n), 'wb').write(damaged)
    open(os.path.join(folder, '%05d.seed' % n), 'w', encoding='latin-1').write(what + '\n')
open(os.path.join(folder, '..', 'earlier.cfg'), 'wb').write(data[:mark])
EOF

  # run_cfg INPUT: a batch run in a copy of the model whose configuration file is INPUT; prints "<class> <input>".
  run_cfg() {
    local input=$1 name dir status=0 class output log notices expected copy copies earlier=""
    name=$(basename "$input" .cfg)
    dir="$work/run-$name"
    mkdir -p "$dir"
    cp -r "$work/model/." "$dir/"
    cp "$input" "$dir/TAMGUI.cfg"
    # Every other run finds the copy of an earlier damage, which the copy of this one must not replace.
    copy=TAMGUI.cfg.bad
    if ((10#$name % 2)); then
      earlier="an earlier damaged copy"
      echo "$earlier" >"$dir/TAMGUI.cfg.bad"
      copy=TAMGUI.cfg.bad-2
    fi
    output="$dir/output"
    (cd "$dir" && timeout -k 5 "$timeout" "$WINE64" tamgui.exe -controlstream "Air Pollution Control Technology Data.dat") \
      </dev/null >"$output" 2>&1 || status=$?
    log="$dir/tamgui.log"
    touch "$log"
    notices=$(grep -c -a '^Configuration file damaged' "$log" || true)
    expected=$(sed -n 2p "${input%.cfg}.seed")
    if grep -q -i -a 'assertion failed' "$output" "$log"; then
      class=assertion
    elif [[ $status -eq 124 || $status -eq 137 ]]; then
      class=hung
    elif [[ $status -ne 0 ]] || grep -q -i -a 'unhandled\|page fault' "$output"; then
      class=crashed
    elif ! cmp -s "$input" "$dir/TAMGUI.cfg"; then
      class=file-changed
    elif ((notices == 0)); then
      if cmp -s "$input" "$work/seed.cfg" || cmp -s "$input" "$work/earlier.cfg"; then
        class=read-whole
      else
        class=missed-damage
      fi
    elif cmp -s "$input" "$work/seed.cfg" || cmp -s "$input" "$work/earlier.cfg"; then
      class=false-notice
    elif copies=$(cd "$dir" && ls -d TAMGUI.cfg.bad* 2>/dev/null | tr '\n' ' ')
      ((notices != 1)) || ! grep -q -a -F "TAMGUI.cfg could not be read whole. Not read:" "$log" ||
        ! grep -q -a -F "$copy. This run does not save its settings: " "$log" || ! cmp -s "$input" "$dir/$copy" ||
        [[ -n $earlier && $(<"$dir/TAMGUI.cfg.bad") != "$earlier" ]] ||
        [[ $copies != "${earlier:+TAMGUI.cfg.bad }$copy " ]]
    then
      class=copy-wrong
    elif [[ -n $expected ]] &&
      [[ $(sed -n '/Not read:/,/^[A-Z]/p' "$log" | grep -a '^    - ') != "    - $expected"* ]]; then
      # A byte changed in one entry costs that entry alone, and the notice names it.
      class=named-wrong
    else
      class=salvaged
    fi
    if [[ ! $class =~ ^(read-whole|salvaged)$ ]]; then
      cp "$input" "${input%.cfg}.seed" "$out/$class/"
      { echo "damage: $(cat "${input%.cfg}.seed")  exit code: $status"; cat "$output" "$log"; } >"$out/$class/$name.output"
    fi
    rm -rf "$dir"
    echo "$class $name $(head -n 1 "${input%.cfg}.seed")"
  }
  export -f run_cfg
  export work out timeout WINE64 WINEPREFIX WINEDEBUG WINEDLLOVERRIDES DISPLAY 2>/dev/null || true
  find "$work/inputs" -name '*.cfg' | sort | xargs -P "$jobs" -I{} bash -c 'run_cfg "$@"' _ {} >"$out/classes"
  cp "$work/seed.cfg" "$out/seed.cfg"
  echo "fuzz.sh cfg: $count inputs (seed $seed), kept in $out"
  print_counts read-whole salvaged missed-damage false-notice copy-wrong file-changed named-wrong assertion crashed hung
  exit 0
fi

if [[ $kind == img ]]; then
  mkdir -p "$out"/{fault,assertion,crashed,hung}
  # Input N is inputs/N/: a picture of one extreme size and a report that shows it in every box.
  python3 - "$work/inputs" "$count" "$seed" <<'EOF'
import os, random, struct, sys
folder, count, seed = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
random.seed(seed)
def bmp(width, height):
    row = (3 * width + 3) & ~3
    pixels = bytearray()
    for y in range(height):
        line = bytearray(random.randrange(256) for _ in range(3 * min(width, 64))) * (width // 64 + 1)
        pixels += line[:3 * width] + b'\0' * (row - 3 * width)
    head = struct.pack('<2sIHHI', b'BM', 54 + len(pixels), 0, 0, 54)
    info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    return head + info + bytes(pixels)
boxes = [('width', '0.01 mm'), ('width', '40 mm'), ('width', '100000 mm'), ('height', '0.01 mm'), ('height', '40 mm'),
         ('height', '100000 mm'), ('both', '0.01 mm'), ('both', '40 mm'), ('both', '100000 mm')]
for n in range(count):
    long_side = random.choice([1, 2, 32767, 32768, 40000, 65535, 70000])
    short_side = random.randint(1, 3)
    width, height = (long_side, short_side) if random.random() < 0.5 else (short_side, long_side)
    # A JPEG (made from the bitmap by ImageMagick) where the format allows the size, else the bitmap itself.
    jpeg = max(width, height) <= 65500 and random.random() < 0.3
    run = os.path.join(folder, '%05d' % n)
    os.makedirs(run)
    open(os.path.join(run, 'picture.bmp'), 'wb').write(bmp(width, height))
    name = 'picture.jpg' if jpeg else 'picture.bmp'
    images = []
    for resample in ('true', 'false'):
        for what, size in boxes:
            sizes = {'width': 'width="%s"' % size, 'height': 'height="%s"' % size,
                     'both': 'width="%s" height="%s"' % (size, size)}[what]
            images.append('<para>%s, resample %s: <img src="%s" resample="%s" %s/></para>' % (
                sizes.replace('"', ''), resample, name, resample, sizes))
    with open(os.path.join(run, 'R.yam'), 'w') as f:
        f.write('<?xml version="1.0"?>\n<section><title>A picture of %d by %d pixels</title>\n%s\n</section>\n' % (
            width, height, '\n'.join(images)))
    open(os.path.join(run, 'picture'), 'w').write('%s %d %d %d\n' % (name, width, height, len(images)))
EOF
  # ImageMagick's own policy stops at 16384 pixels a side: a policy of the run's own lets it make the larger ones.
  mkdir -p "$work/policy"
  cat >"$work/policy/policy.xml" <<'EOF'
<policymap>
  <policy domain="resource" name="width" value="100KP"/>
  <policy domain="resource" name="height" value="100KP"/>
</policymap>
EOF
  for input in "$work"/inputs/*/; do
    if [[ $(cut -d' ' -f1 "$input/picture") == picture.jpg ]]; then
      MAGICK_CONFIGURE_PATH="$work/policy" convert "$input/picture.bmp" -quality 90 "$input/picture.jpg"
      rm "$input/picture.bmp"
    fi
  done

  # run_img INPUT: renders the report of INPUT into pages (PNG), a web page and text; prints "<class> <input> ...".
  run_img() {
    local input=${1%/} name dir status=0 class output images
    name=$(basename "$input")
    dir="$work/run-$name"
    mkdir -p "$dir"
    cp -r "$input/." "$dir/"
    output="$dir/output"
    (cd "$dir" && timeout -k 5 "$timeout" "$WINE64" "$build/tools/docrender/docrender.exe" R.yam --pages "$(windows "$dir/D")" \
      --png --html "$(windows "$dir/H.html")" --text "$(windows "$dir/T.txt")") </dev/null >"$output" 2>&1 || status=$?
    images=$(cut -d' ' -f4 "$input/picture")
    if grep -q -i -a 'assertion failed' "$output"; then
      class=assertion
    elif [[ $status -eq 124 || $status -eq 137 ]]; then
      class=hung
    elif grep -q -i -a 'unhandled\|page fault\|terminate called' "$output" || ((status > 2)); then
      class=crashed
    elif [[ $status -eq 0 && -s $dir/T.txt && -s $dir/H.html ]] && ls "$dir"/D/page-*.png >/dev/null 2>&1 &&
      (($(grep -o -a '<img' "$dir/H.html" | wc -l) == images)); then
      class=loaded
    else
      class=fault
    fi
    if [[ $class != loaded ]]; then
      mkdir -p "$out/$class/$name"
      cp "$input"/* "$out/$class/$name/"
      { echo "picture: $(cat "$input/picture")  exit code: $status"; cat "$output"
        echo "pictures in the web page: $(grep -o -a '<img' "$dir/H.html" 2>/dev/null | wc -l)"; } >"$out/$class/$name.output"
    fi
    rm -rf "$dir"
    echo "$class $name $(cat "$input/picture")"
  }
  export -f run_img windows
  export work build out timeout WINE64 WINEPREFIX WINEDEBUG WINEDLLOVERRIDES 2>/dev/null || true
  find "$work/inputs" -mindepth 1 -maxdepth 1 -type d | sort | xargs -P "$jobs" -I{} bash -c 'run_img "$@"' _ {} >"$out/classes"
  echo "fuzz.sh img: $count pictures (seed $seed), kept in $out"
  print_counts loaded fault assertion crashed hung
  exit 0
fi

if [[ $kind == mem ]]; then
  classes=(done refused mis-reported wrong-success file-lost leftover crashed hung)
  mkdir -p "${classes[@]/#/$out/}" "$work/model"
  cp -r "$root/examples/." "$work/model/"
  # The batch run reads the example's data file under a name without blanks.
  cp "$root/examples/Air Pollution Control Technology Data.dat" "$work/model/data.dat"
  object_id=$(grep -m1 -o '<:[0-9a-f:]*:>' "$root/examples/Library.nam")
  # The display comes before the first program of the prefix: a wine server started without one gives the batch
  # run no windows.
  source "$root/scripts/virtual-display.sh"
  start_virtual_display "$work"
  # Reports from small to large, made by the benchmark's generator (chapters of sections, lists, tables, listings).
  g++ -O2 -o "$work/documents" "$root/bench/DocRenderBenchDocuments.cpp"
  for chapters in 1 25 200; do
    "$work/documents" "$chapters" "$work/model/report-$chapters.yam" /dev/null /dev/null
  done
  # A report that shows the sample pictures ten times at ten sizes, each a picture of its own in the web page.
  cp "$root"/tests/documents/samples/{plant.png,stack.jpg} "$work/model/"
  python3 -c 'import sys; open(sys.argv[1], "w").write("<?xml version=\"1.0\"?>\n<section><title>Pictures</title>\n" +
    "".join("<para>Picture %d</para><exhibit><img src=\"%s\" width=\"%d mm\"/></exhibit>\n"
            % (i, ("plant.png", "stack.jpg")[i % 2], 30 + 7 * i) for i in range(10)) + "</section>\n")' \
    "$work/model/pictures.yam"
  # Well-formed XML documents without a DTD, small and large, for xmlcheck.
  for size in small:1000 large:300000; do
    python3 -c 'import sys; n = int(sys.argv[2]); open(sys.argv[1], "w").write(
      "<?xml version=\"1.0\"?>\n<list>\n" + "".join("<item>text of item %d</item>\n" % i for i in range(n)) +
      "</list>\n")' "$work/model/${size%%:*}.xml" "${size#*:}"
  done
  (cd "$work/model" && "$WINE64" "$build/tools/zamimport/zamimport.exe" --state Library.nam --export "$object_id" tamgui.gam \
    export.zam) </dev/null >/dev/null 2>&1 || { echo "fuzz.sh: the export to import fails" >&2; exit 1; }
  printf 'old contents, which no failure may cost\n' >"$work/old"

  # The tasks: "NAME OUTPUT TOOL ARGUMENT...", run in a folder of their own holding the model. OUTPUT (or -) is
  # what the task writes, which holds old contents before the run: a file, a folder of page images (NAME/, holding
  # an old set of three pages of either format) or @report, the batch run's report "Control Technology
  # Analysis.yam".
  tasks=(
    "text-1 o.txt docrender report-1.yam --text o.txt"
    "text-25 o.txt docrender report-25.yam --text o.txt"
    "text-200 o.txt docrender report-200.yam --text o.txt"
    "html-1 o.html docrender report-1.yam --html o.html"
    "html-25 o.html docrender report-25.yam --html o.html"
    "html-pictures o.html docrender pictures.yam --html o.html"
    "pages-1 set/ docrender report-1.yam --pages set"
    "pages-png-25 set/ docrender report-25.yam --pages set --png"
    "pages-pictures set/ docrender pictures.yam --pages set --png"
    "save-library o.nam tamrun --state Library.nam --save o.nam tamgui.gam SetObjectNames"
    "export o.zam zamimport --state Library.nam --export $object_id tamgui.gam o.zam"
    "import - zamimport --state Library.nam tamgui.gam export.zam"
    "xml-small - xmlcheck small.xml"
    "xml-large - xmlcheck large.xml"
    "batch @report tamgui -controlstream data.dat"
  )
  for t in "${tasks[@]}"; do echo "$t"; done >"$work/tasks"
  WINEDEBUG=-all

  output_name() { if [[ $1 == @report ]]; then echo "Control Technology Analysis.yam"; else echo "${1%/}"; fi; }
  # manifest DIR: the checksum of every file in DIR but what the runs keep beside the model (what the tool
  # printed, its exit code, the workbench's program and log).
  manifest() {
    (cd "$1" && find . -type f ! -name output ! -name status ! -name tamgui.exe ! -name tamgui.log -print0 |
      sort -z | xargs -0 md5sum)
  }
  # prepare DIR OUTPUT: a copy of the model in DIR with the old contents in OUTPUT.
  prepare() {
    local dir=$1 output=$2 page
    mkdir -p "$dir"
    cp -r "$work/model/." "$dir/"
    case $output in
      -) ;;
      */)
        mkdir -p "$dir/$output"
        for page in page-001 page-002 page-003; do cp "$work/old" "$dir/$output$page.jpg"; cp "$work/old" "$dir/$output$page.png"; done ;;
      *) cp "$work/old" "$dir/$(output_name "$output")" ;;
    esac
  }
  # run_task DIR LIMIT NAME OUTPUT TOOL ARGUMENT...: runs the task in DIR (prepared) with the memory manager's limit
  # LIMIT in bytes (none: -); the exit code is in DIR/status, what the tool printed (both streams; the workbench:
  # its log) in DIR/output.
  run_task() {
    local dir=$1 limit=$2 output=$4 tool=$5 status=0 program
    shift 5
    prepare "$dir" "$output"
    program="$build/tools/$tool/$tool.exe"
    if [[ $tool == tamgui ]]; then
      # The workbench writes its log beside itself.
      cp "$build/workbench/tamgui.exe" "$dir/"
      program="$dir/tamgui.exe"
    fi
    (cd "$dir" && if [[ $limit != - ]]; then export WORKBENCH_MEMORY_LIMIT=$limit; fi
      exec timeout -k 5 "$timeout" "$WINE64" "$program" "$@") </dev/null >"$dir/output" 2>&1 ||
      status=$?
    [[ $tool == tamgui && -f $dir/tamgui.log ]] && cat "$dir/tamgui.log" >>"$dir/output"
    echo "$status" >"$dir/status"
  }
  export -f run_task prepare manifest output_name
  export work build out timeout WINE64 WINEPREFIX WINEDEBUG WINEDLLOVERRIDES DISPLAY 2>/dev/null || true

  # Each task once without a limit: its complete output and what it printed; and what its folder holds before a
  # run.
  while read -r -a task; do
    run_task "$work/reference-${task[0]}" - "${task[@]}"
    [[ $(<"$work/reference-${task[0]}/status") == 0 ]] ||
      { cat "$work/reference-${task[0]}/output" >&2; echo "fuzz.sh: ${task[0]} fails without a limit" >&2; exit 1; }
    manifest "$work/reference-${task[0]}" >"$work/reference-${task[0]}.md5"
    prepare "$work/initial-${task[0]}" "${task[1]}"
    manifest "$work/initial-${task[0]}" >"$work/initial-${task[0]}.md5"
    rm -rf "$work/initial-${task[0]}"
  done <"$work/tasks"

  # least_limit LOW HIGH NAME OUTPUT TOOL ARGUMENT...: the least limit (to 16 KB) between LOW and HIGH under which
  # the task ends with exit code 0.
  least_limit() {
    local low=$1 high=$2 name=$3 middle
    shift 2
    while ((high - low > 16384)); do
      middle=$(((low + high) / 2))
      run_task "$work/least-$name" "$middle" "$@"
      if [[ $(<"$work/least-$name/status") == 0 ]]; then high=$middle; else low=$middle; fi
      rm -rf "$work/least-$name"
    done
    echo "$high"
  }
  export -f least_limit
  # The start-up floor of each tool: the least limit under which it gets as far as its command line (it is given
  # none, which it refuses as without a limit). Below it the program's start itself runs out of memory. The
  # workbench's batch run has none: its runs are drawn from nothing up, through its start.
  declare -A floor=([tamgui]=0)
  for tool in docrender tamrun zamimport xmlcheck; do
    run_task "$work/usage-$tool" - usage - "$tool"
    usage_status=$(<"$work/usage-$tool/status")
    low=0 high=$((64 * 1024 * 1024))
    while ((high - low > 16384)); do
      middle=$(((low + high) / 2))
      run_task "$work/floor-$tool" "$middle" floor - "$tool"
      if [[ $(<"$work/floor-$tool/status") == "$usage_status" ]] &&
        cmp -s "$work/floor-$tool/output" "$work/usage-$tool/output"; then high=$middle; else low=$middle; fi
      rm -rf "$work/floor-$tool"
    done
    floor[$tool]=$high
  done
  # The peak of each task: the least limit under which it does all its work. (The virtual display runs beside
  # them: only the searches are waited for.)
  searches=()
  while read -r name rest; do
    read -r _ tool _ <<<"$rest"
    echo "$name ${floor[$tool]} $(least_limit "${floor[$tool]}" $((4 * 1024 * 1024 * 1024)) "$name" $rest)" &
    searches+=($!)
    while (($(jobs -r | wc -l) > jobs)); do wait -n; done
  done <"$work/tasks" >"$work/needs"
  wait "${searches[@]}"

  # The inputs: a task and a limit drawn between its tool's floor and its peak, a few above the peak.
  RANDOM=$seed
  mapfile -t lines <"$work/tasks"
  for ((n = 0; n < count; n++)); do
    line=${lines[RANDOM % ${#lines[@]}]}
    read -r _ low need < <(grep "^${line%% *} " "$work/needs")
    limit=$((low + (RANDOM * 32768 + RANDOM) % ((need - low) * 21 / 20 + 1)))
    echo "$limit $line" >"$work/inputs/$(printf '%05d' "$n").task"
  done

  # run_mem INPUT: runs one task under its limit and prints "<class> <input> <task> <limit> [why]".
  run_mem() {
    local input=$1 name dir limit task output tool status class why="" said expected prefix after lost added
    name=$(basename "$input" .task)
    read -r limit task output tool _ <"$input"
    dir="$work/run-$name"
    # shellcheck disable=SC2046
    run_task "$dir" $(cat "$input")
    status=$(<"$dir/status")
    said=$(tr -d '\r' <"$dir/output" | grep -a -v '^$' || true)
    expected=$(tr -d '\r' <"$work/reference-$task/output" | grep -a -v '^$' || true)
    after=$(manifest "$dir")
    # Files of the folder before the run that are gone or changed after it, and files new or changed.
    lost=$(comm -23 <(sort "$work/initial-$task.md5") <(sort <<<"$after"))
    added=$(comm -13 <(sort "$work/initial-$task.md5") <(sort <<<"$after"))
    local output_path="./$(output_name "$output")"
    if [[ $status -eq 124 || $status -eq 137 ]]; then
      class=hung
    elif [[ $status -ne 0 && $status -ne 1 ]] ||
      grep -q -a -i 'terminate called\|bad_alloc\|assertion\|page fault\|unhandled' <<<"$said"; then
      class=crashed why="exit code $status: $(grep -a -i -m1 'assertion\|page fault\|unhandled\|terminate\|bad_alloc\|.' <<<"$said" | sed 's/0x[0-9A-Fa-f]*\|[0-9A-F]\{8,\}/N/g; s/ (thread [0-9a-f]*)//' | cut -c1-90)"
    elif grep -v -F -e "  $output_path" <<<"$lost" | grep -q .; then
      class=file-lost why="$(grep -v -F -e "  $output_path" <<<"$lost" | head -n1 | cut -c1-90)"
    elif [[ $status -eq 1 && -n $lost ]]; then
      class=file-lost why="the old $(output_name "$output") changed: $(head -n1 <<<"$lost" | cut -c35-120)"
    elif [[ $status -eq 0 ]]; then
      if [[ $after != "$(<"$work/reference-$task.md5")" ]]; then
        class=wrong-success why="what it wrote differs from a run without a limit"
      elif [[ $tool != tamgui && $said != "$expected" ]]; then
        class=wrong-success why="it printed other than without a limit: $(head -c 80 <<<"$said")"
      else
        class=done
      fi
    elif ! is_shortage_message "$tool" "$task" "$said"; then
      class=mis-reported why="$(grep -a -v '^Batch run: \(importing\|running\|the import\)' <<<"$said" | head -n1 | cut -c1-90)"
    elif [[ -n $added ]]; then
      class=leftover why="$(head -n1 <<<"$added" | cut -c35-120)"
    else
      class=refused why="$(shortage_step "$tool" "$said")"
    fi
    if [[ $class != done && $class != refused ]]; then
      cp "$input" "$out/$class/"
      { echo "task: $(cat "$input")  exit code: $status"; cat "$dir/output"; } >"$out/$class/$name.output"
    fi
    rm -rf "$dir"
    echo "$class $name $task $limit${why:+ ($why)}"
  }
  # is_shortage_message TOOL TASK SAID: whether a run that ended with exit code 1 said only that memory ran short,
  # and in which step. A tool prints one line "TOOL: not enough memory to STEP" (xmlcheck: "error: not enough
  # memory to read FILE" on standard output). The workbench's log tells of one error, "Out Of Memory", in a step of
  # the batch run that it names, and the run's end; or, short at its start, the fatal error with that title.
  is_shortage_message() {
    local tool=$1 task=$2 said=$3 errors
    case $tool in
      tamgui)
        errors=$(grep -a -c '^\*\*\*\*\*  ERROR \*\*\*\*\*$' <<<"$said" || true)
        if grep -a -q "^Batch run: failed" <<<"$said"; then
          [[ $errors == 1 ]] && grep -a -A1 '^\*\*\*\*\*  ERROR \*\*\*\*\*$' <<<"$said" | grep -a -q "^Out Of Memory$" &&
            grep -a -q "This error occurred while attempting to [a-z]" <<<"$said"
        else
          grep -a -q "Fatal Error Occurred - Application Terminating" <<<"$said" &&
            grep -a -q "ErrorMessage = 'Out Of Memory" <<<"$said"
        fi ;;
      xmlcheck) [[ $said == "error: not enough memory to read ${task#xml-}.xml" ]] ;;
      *) [[ $(wc -l <<<"$said") -eq 1 && $said =~ ^"$tool: "not\ enough\ memory\ to\ [^\ ] ]] ;;
    esac
  }
  shortage_step() {
    if [[ $1 == tamgui ]]; then
      grep -a -o -m1 "attempting to [a-z-]* [a-z-]*\|Fatal Error Occurred" <<<"$2" || true
    else
      sed 's/^[a-z]*: //' <<<"$2"
    fi
  }
  export -f run_mem is_shortage_message shortage_step
  find "$work/inputs" -name '*.task' | sort | xargs -P "$jobs" -I{} bash -c 'run_mem "$@"' _ {} >"$out/classes"
  echo "fuzz.sh mem: $count runs (seed $seed), kept in $out; each task's floor and peak (bytes):"
  sed 's/^/    /' "$work/needs"
  print_counts "${classes[@]}"
  echo "  refused, by step:"
  grep '^refused ' "$out/classes" | sed 's/^[^(]*//; s/"[^"]*"/"…"/g' | sort | uniq -c | sed 's/^/    /'
  echo "  faults, by why:"
  { grep -v '^done \|^refused ' "$out/classes" || true; } | sed 's/^\([^ ]*\) [^(]*/\1 /' | sort | uniq -c | sed 's/^/    /'
  exit 0
fi

# The seeds and where the runs read them.
cp -r "$root/examples" "$work/model"
case $kind in
  nam) seeds=("$root/examples/Library.nam" "$root/examples/Sample Case.nam") ;;
  tam) seeds=("$root"/examples/*.tam) ;;
  yam) seeds=("$root"/examples/*.yam) ;;
  dat) seeds=("$root/examples/Air Pollution Control Technology Data.dat") ;;
  zam)
    # An export of the library's first object with everything it refers to.
    first_id=$(grep -m1 -o '<:[0-9a-f:]*:>' "$root/examples/Library.nam")
    "$WINE64" "$build/tools/zamimport/zamimport.exe" --state "$(windows "$work/model/Library.nam")" --export "$first_id" \
      "$(windows "$work/model/tamgui.gam")" "$(windows "$work/seed.zam")" </dev/null
    seeds=("$work/seed.zam")
    ;;
esac

# The damaged inputs, made before any run: input N is inputs/N.<ext>, its seed's name in inputs/N.seed.
python3 - "$work/inputs" "$count" "$seed" "$kind" "${seeds[@]}" <<'EOF'
import os, random, re, sys
folder, count, seed, kind, seeds = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4], sys.argv[5:]
random.seed(seed)
texts = [open(s, 'rb').read() for s in seeds]
openers = {'nam': b'{', 'tam': b'(', 'yam': b'<p>', 'dat': b'{', 'zam': b'{'}
def mutate(data):
    what = random.choice(['truncate', 'flip', 'nul', 'huge', 'nest', 'duplicate', 'remove', 'insert'])
    if what == 'truncate':
        return data[:random.randrange(len(data) + 1)]
    if what == 'flip':
        b = bytearray(data)
        for _ in range(random.randint(1, 8)):
            i = random.randrange(len(b)); b[i] ^= 1 << random.randrange(8)
        return bytes(b)
    if what == 'nul':
        b = bytearray(data)
        for _ in range(random.randint(1, 4)):
            b.insert(random.randrange(len(b) + 1), 0)
        return bytes(b)
    if what == 'huge':
        numbers = list(re.finditer(rb'\d+', data))
        if not numbers:
            return data + b'4294967296'
        m = random.choice(numbers)
        big = random.choice([b'4294967295', b'2147483648', b'99999999999999999999', b'-1', b'1e308', b'0'])
        return data[:m.start()] + big + data[m.end():]
    if what == 'nest':
        i = random.randrange(len(data) + 1); n = random.choice([100, 10000, 200000])
        return data[:i] + openers[kind] * n + data[i:]
    lines = data.split(b'\n')
    a = random.randrange(len(lines)); b = min(len(lines), a + random.randint(1, 20))
    if what == 'duplicate':
        lines[a:a] = lines[a:b] * random.randint(1, 50)
    elif what == 'remove':
        del lines[a:b]
    else:
        lines.insert(a, bytes(random.randrange(256) for _ in range(random.randint(1, 40))))
    return b'\n'.join(lines)
for n in range(count):
    k = random.randrange(len(seeds))
    ext = os.path.splitext(seeds[k])[1]
    with open(os.path.join(folder, '%05d%s' % (n, ext)), 'wb') as f:
        f.write(mutate(texts[k]))
    with open(os.path.join(folder, '%05d.seed' % n), 'w') as f:
        f.write(os.path.basename(seeds[k]))
EOF

if [[ $kind == dat ]]; then
  source "$root/scripts/virtual-display.sh"
  start_virtual_display "$work"
fi

# run_one INPUT: runs the reader on one input in a folder of its own and prints "<class> <input>".
run_one() {
  local input=$1 name slot dir status=0 class output
  name=$(basename "$input")
  dir="$work/run-${name%.*}"
  mkdir -p "$dir"
  output="$dir/output"
  case $kind in
    nam)
      (cd "$work/model" && timeout -k 5 "$timeout" "$WINE64" "$build/tools/tamrun/tamrun.exe" --state "$(windows "$input")" \
        "$(windows "$work/model/tamgui.gam")" ShowHelp_TipsOnUsingUnits) </dev/null >"$output" 2>&1 || status=$?
      ;;
    tam)
      cp -r "$work/model/." "$dir/"
      cp "$input" "$dir/$(cat "${input%.*}.seed")"
      (cd "$dir" && timeout -k 5 "$timeout" "$WINE64" "$build/tools/tamrun/tamrun.exe" "$(windows "$dir/tamgui.gam")" \
        ShowHelp_TipsOnUsingUnits) </dev/null >"$output" 2>&1 || status=$?
      ;;
    yam)
      (cd "$work/model" && timeout -k 5 "$timeout" "$WINE64" "$build/tools/docrender/docrender.exe" "$(windows "$input")" \
        --text "$(windows "$dir/out.txt")") </dev/null >"$output" 2>&1 || status=$?
      ;;
    dat)
      cp -r "$work/model/." "$dir/"
      cp "$build/workbench/tamgui.exe" "$dir/"
      cp "$input" "$dir/input.dat"
      (cd "$dir" && timeout -k 5 "$timeout" "$WINE64" "$dir/tamgui.exe" -controlstream input.dat) </dev/null \
        >"$output" 2>&1 || status=$?
      [[ -f $dir/tamgui.log ]] && cat "$dir/tamgui.log" >>"$output"
      ;;
    zam)
      (cd "$work/model" && timeout -k 5 "$timeout" "$WINE64" "$build/tools/zamimport/zamimport.exe" \
        --state "$(windows "$work/model/Library.nam")" "$(windows "$work/model/tamgui.gam")" "$(windows "$input")") \
        </dev/null >"$output" 2>&1 || status=$?
      ;;
  esac
  if grep -q -i -a 'assertion failed' "$output"; then
    class=assertion
  elif [[ $status -eq 124 || $status -eq 137 ]]; then
    class=hung
  elif [[ $status -eq 0 ]]; then
    class=loaded
  elif [[ $status -eq 1 ]] && grep -q -a '[A-Za-z]' "$output" && ! grep -q -a -i 'unhandled\|page fault' "$output"; then
    class=refused
  else
    class=crashed
  fi
  if [[ $class != loaded && $class != refused ]]; then
    cp "$input" "$out/$class/"
    { echo "seed: $(cat "${input%.*}.seed")  exit code: $status"; cat "$output"; } >"$out/$class/${name%.*}.output"
  fi
  rm -rf "$dir"
  echo "$class $name"
}
export -f run_one windows
export kind work build out timeout WINE64 WINEPREFIX WINEDEBUG WINEDLLOVERRIDES DISPLAY 2>/dev/null || true

find "$work/inputs" -type f ! -name '*.seed' | sort | xargs -P "$jobs" -I{} bash -c 'run_one "$@"' _ {} >"$out/classes"
echo "fuzz.sh $kind: $count inputs (seed $seed), kept in $out"
print_counts refused loaded crashed hung assertion
