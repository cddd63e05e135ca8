#!/usr/bin/env bash
# Installs the Debian packages that the build and the tests need, when any is missing.
# Costs one dpkg query when everything is present.
# Usage: scripts/setup.sh [--bench]   (--bench: also the programs the benchmarks compare against)
set -euo pipefail

packages=(
  cmake ninja-build ccache bison units
  gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  libz-mingw-w64-dev libstb-dev googletest
  wine wine64 xvfb xauth xdotool
  fonts-wine fonts-liberation fonts-dejavu-core
  cups printer-driver-cups-pdf
)
# The benchmarks' peers, and the native compiler for their measuring helper; CI runs no benchmark.
[[ ${1-} == --bench ]] && packages+=(g++ libxml2-utils lua5.4 liblua5.4-dev libpolyclipping-dev)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "setup: installing ${missing[*]}"
sudo=()
if [[ $(id -u) -ne 0 ]]; then
  command -v sudo >/dev/null || { echo "setup: need root (or sudo) to install: ${missing[*]}" >&2; exit 1; }
  sudo=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq </dev/null
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
