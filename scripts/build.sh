#!/usr/bin/env bash
# Sets up, configures and builds into build/: everything, or the named targets and what they need.
#   build.sh [-DNAME=VALUE...] [TARGET...]
#     -DNAME=VALUE   cache settings for the configure step; it runs again only when one differs from the cache
#                    (scripts/test.sh passes -DWORKBENCH_WARNINGS_AS_ERRORS=ON)
#     TARGET         for example tamgui docrender (scripts/run.sh builds those)
# The build says how far it is in a few lines (on a terminal, in one line that it rewrites) instead of one per step;
# what the compiler and the other tools say, and the whole of a failed step, show in full.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/phase-times.sh"
settings=()
targets=()
for argument in "$@"; do
  if [[ $argument == -D* ]]; then settings+=("$argument"); else targets+=("$argument"); fi
done

"$root/scripts/setup.sh"
phase_done set-up

build="$root/build"
launcher=()
# ccache may reuse objects built over the precompiled headers only with these sloppiness settings.
ccache_cmd="env;CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime;ccache"
command -v ccache >/dev/null && launcher=("-DCMAKE_C_COMPILER_LAUNCHER=$ccache_cmd" "-DCMAKE_CXX_COMPILER_LAUNCHER=$ccache_cmd")

# True when the cache holds every given -DNAME=VALUE (or -DNAME:TYPE=VALUE) as it is.
cache_has_settings() {
  local setting name value
  for setting in "$@"; do
    [[ "$setting" =~ ^-D([A-Za-z0-9_]+)(:[A-Z]+)?=(.*)$ ]] || return 1
    name="${BASH_REMATCH[1]}"
    value="${BASH_REMATCH[3]}"
    grep -qxF -e "$name:BOOL=$value" -e "$name:STRING=$value" -e "$name:PATH=$value" -e "$name:FILEPATH=$value" \
      -e "$name:UNINITIALIZED=$value" "$build/CMakeCache.txt" || return 1
  done
}

if [[ ! -f "$build/build.ninja" ]]; then
  echo "build.sh: configuring $build"
  cmake -G Ninja -S "$root" -B "$build" \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw64.cmake" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" "${settings[@]}" >/dev/null
elif ! cache_has_settings "${settings[@]}"; then
  echo "build.sh: configuring $build again with ${settings[*]}"
  cmake -S "$root" -B "$build" "${settings[@]}" >/dev/null
fi
phase_done configure

# Reads ninja's output: its status lines (marked through NINJA_STATUS) become a progress report, and the status
# lines of CMake when the build configures again are left out; every other line passes as it is.
report_progress() {
  local marker=$1 line built=0 total=0 shown=0 started=$SECONDS terminal=false
  [[ -t 1 ]] && terminal=true
  while IFS= read -r line; do
    if [[ $line =~ ^$marker[0-9/]+\ Re-running\ CMake ]]; then
      echo "build.sh: configuring $build again, as the build's files changed"
    elif [[ $line =~ ^$marker([0-9]+)/([0-9]+)\  ]]; then
      # After configuring again, ninja starts over with the steps of the new build files.
      ((BASH_REMATCH[2] == total)) || shown=0
      built=${BASH_REMATCH[1]}
      total=${BASH_REMATCH[2]}
      if $terminal; then
        printf '\rbuild.sh: %d of %d steps built' "$built" "$total"
        shown=1
      elif ((built * 4 >= (shown + 1) * total && built < total)); then
        shown=$((built * 4 / total))
        echo "build.sh: $((shown * 25)) % of $total steps built ($(minutes_and_seconds $((SECONDS - started))))"
      fi
    elif [[ $line == "ninja: no work to do." ]]; then
      echo "build.sh: $build is up to date"
    elif [[ $line != "-- "* && $line != "Re-running CMake..." ]]; then
      if $terminal && ((shown)); then
        printf '\n'
        shown=0
      fi
      printf '%s\n' "$line"
    fi
  done
  if $terminal && ((shown)); then printf '\n'; fi
  if ((total > 0 && built == total)); then
    echo "build.sh: built $total steps in $(minutes_and_seconds $((SECONDS - started)))"
  fi
}

minutes_and_seconds() { if (($1 >= 60)); then echo "$(($1 / 60)) min $(($1 % 60)) s"; else echo "$1 s"; fi; }

marker="@build-step@"
target_arguments=()
((${#targets[@]} == 0)) || target_arguments=(--target "${targets[@]}")
if ! NINJA_STATUS="$marker%f/%t " cmake --build "$build" "${target_arguments[@]}" 2>&1 | report_progress "$marker"; then
  echo "build.sh: the build failed; what failed is above" >&2
  exit 1
fi
phase_done build
