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
  cups printer-driver-cups-pdf ghostscript
  tidy
)
# The benchmarks' peers, and the native compiler for their measuring helper; CI runs no benchmark. A peer that may
# be missing from the package sources is optional: its benchmark says so and runs ours alone.
optional=()
[[ ${1-} == --bench ]] && packages+=(g++ libxml2-utils lua5.4 liblua5.4-dev libpolyclipping-dev) && optional=(fop)

is_installed() { [[ "$(dpkg-query -W -f='${Status}' "$1" 2>/dev/null || true)" == "install ok installed" ]]; }
missing=()
for p in "${packages[@]}"; do
  is_installed "$p" || missing+=("$p")
done
missing_optional=()
for p in "${optional[@]}"; do
  is_installed "$p" || missing_optional+=("$p")
done
[[ ${#missing[@]} -eq 0 && ${#missing_optional[@]} -eq 0 ]] && exit 0

echo "setup: installing ${missing[*]} ${missing_optional[*]}"
sudo=()
if [[ $(id -u) -ne 0 ]]; then
  command -v sudo >/dev/null || { echo "setup: need root (or sudo) to install: ${missing[*]}" >&2; exit 1; }
  sudo=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq </dev/null
[[ ${#missing[@]} -eq 0 ]] || "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
for p in "${missing_optional[@]}"; do
  "${sudo[@]}" apt-get install -y -qq --no-install-recommends "$p" </dev/null ||
    echo "setup: $p could not be installed; the benchmarks that compare against it run without it" >&2
done
