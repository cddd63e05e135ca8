# Sourced by the scripts that run our Windows programs under wine64.
# Usage: source wine-env.sh <absolute prefix folder>
# WORKBENCH_WINE_SETTINGS, when set, names a .reg file of further settings that the prefix is prepared with, after
# wine-setup.reg (a prefix whose screen differs from the usual one, for example).
# The wine64 loader is $WORKBENCH_WINE64 when set (the build's cache variable of that name), else Debian's; the
# scripts run it as "$WINE64", which starts it with the address space laid out as linked (see wine64 here).
wine_loader="${WORKBENCH_WINE64:-/usr/lib/wine/wine64}"
if [[ ! -x "$wine_loader" ]]; then
  echo "wine-env.sh: no wine64 loader at $wine_loader: install the package wine64, or set WORKBENCH_WINE64" >&2
  return 1
fi
export WORKBENCH_WINE64="$wine_loader"
WINE64="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/wine64"
export WINEPREFIX="$1"
export WINEDEBUG=-all
export WINEARCH=win64
# No Mono/Gecko install prompts; no crash debugger (it hangs runs and hides exit codes).
export WINEDLLOVERRIDES="mscoree,mshtml,winedbg.exe=d"
WINE_SETUP_DIR="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

# The stamp of a prepared prefix holds the digest of the settings and the preparation applied to it, so that
# changed ones are applied again.
wine_settings_digest() {
  {
    cat "$WINE_SETUP_DIR/wine-setup.reg" ${WORKBENCH_WINE_SETTINGS:+"$WORKBENCH_WINE_SETTINGS"}
    declare -f wine_prepare_prefix
  } | sha256sum | cut -d' ' -f1
}

wine_prefix_is_prepared() { [[ -f "$WINEPREFIX/.prepared" && "$(<"$WINEPREFIX/.prepared")" == "$1" ]]; }

# Creates and configures the prefix; later calls only compare the stamp.
wine_prepare_prefix() {
  local digest
  digest="$(wine_settings_digest)"
  wine_prefix_is_prepared "$digest" && return 0
  mkdir -p "$(dirname "$WINEPREFIX")"
  (
    flock 9
    wine_prefix_is_prepared "$digest" && exit 0
    unset DISPLAY
    log="$WINEPREFIX.setup.log"
    : >"$log"
    fail() {
      echo "wine-env.sh: $1 (prefix $WINEPREFIX); its output:" >&2
      cat "$log" >&2
      exit 1
    }
    "$WINE64" wineboot -i </dev/null >>"$log" 2>&1 || fail "wineboot failed with exit code $?"
    "$WINE64" regedit /S "$(winepath_of "$WINE_SETUP_DIR/wine-setup.reg")" </dev/null >>"$log" 2>&1 ||
      fail "regedit could not apply wine-setup.reg"
    if [[ -n "${WORKBENCH_WINE_SETTINGS:-}" ]]; then
      "$WINE64" regedit /S "$(winepath_of "$WORKBENCH_WINE_SETTINGS")" </dev/null >>"$log" 2>&1 ||
        fail "regedit could not apply $WORKBENCH_WINE_SETTINGS"
    fi
    # A file dialog asks for the label and serial of every drive, Z: (the Unix root) too; wine reads them from the
    # device of the root's file system, which a user may not read (nor, in a container, root), and then prints
    # "Read access denied for device" each time. An empty file as Z:'s device holds no file system wine knows, so
    # wine answers as it does when it cannot read the device (no label, a serial made from the letter), silently.
    : >"$WINEPREFIX/unix-root-volume"
    ln -sfn ../unix-root-volume "$WINEPREFIX/dosdevices/z::"
    mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
    cp /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/"
    # Settings apply only from the next server start; the server writes the registry out as it ends.
    wineserver -k >/dev/null 2>&1 || true
    wineserver -w >/dev/null 2>&1 || true
    [[ -f "$WINEPREFIX/system.reg" ]] || fail "wineboot left no registry"
    echo "$digest" >"$WINEPREFIX/.prepared"
  ) 9>"$WINEPREFIX.lock"
}

# Z: maps to the Unix root in a wine prefix.
winepath_of() { printf 'Z:%s' "${1//\//\\}"; }
