#!/usr/bin/env bash
# Sets up the machine, configures (once) and builds everything into build/.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"

build="$root/build"
launcher=()
# ccache may reuse objects built over the tests' precompiled header only with these sloppiness settings.
ccache_cmd="env;CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime;ccache"
command -v ccache >/dev/null && launcher=("-DCMAKE_C_COMPILER_LAUNCHER=$ccache_cmd" "-DCMAKE_CXX_COMPILER_LAUNCHER=$ccache_cmd")
if [[ ! -f "$build/build.ninja" ]]; then
  cmake -G Ninja -S "$root" -B "$build" \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw64.cmake" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" >/dev/null
fi
cmake --build "$build"
