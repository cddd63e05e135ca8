#!/usr/bin/env bash
# Sets up, configures and builds everything into build/.
#   build.sh [-DNAME=VALUE...]   cache settings for the configure step; it runs again only when one differs from
#                                the cache (scripts/test.sh passes -DWORKBENCH_WARNINGS_AS_ERRORS=ON).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"

build="$root/build"
launcher=()
# ccache may reuse objects built over the tests' precompiled header only with these sloppiness settings.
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
  cmake -G Ninja -S "$root" -B "$build" \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw64.cmake" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" "$@" >/dev/null
elif ! cache_has_settings "$@"; then
  cmake -S "$root" -B "$build" "$@" >/dev/null
fi
cmake --build "$build"
