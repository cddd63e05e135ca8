# Sourced by the scripts that run our Windows programs under wine64.
# Usage: source wine-env.sh <absolute prefix folder>
WINE64=/usr/lib/wine/wine64
export WINEPREFIX="$1"
export WINEDEBUG=-all
export WINEARCH=win64
# No Mono/Gecko install prompts; no crash debugger (it hangs runs and hides exit codes).
export WINEDLLOVERRIDES="mscoree,mshtml,winedbg.exe=d"
WINE_SETUP_DIR="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

# Creates and configures the prefix once; later calls only see the stamp file.
wine_prepare_prefix() {
  [[ -f "$WINEPREFIX/.prepared" ]] && return 0
  mkdir -p "$(dirname "$WINEPREFIX")"
  (
    flock 9
    [[ -f "$WINEPREFIX/.prepared" ]] && exit 0
    local display_was="${DISPLAY-}"
    unset DISPLAY
    "$WINE64" wineboot -i </dev/null >/dev/null 2>&1 || true
    "$WINE64" regedit /S "$(winepath_of "$WINE_SETUP_DIR/wine-setup.reg")" </dev/null >/dev/null 2>&1
    mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
    cp /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/"
    wineserver -k >/dev/null 2>&1 || true
    wineserver -w >/dev/null 2>&1 || true
    [[ -n "$display_was" ]] && export DISPLAY="$display_was"
    touch "$WINEPREFIX/.prepared"
  ) 9>"$WINEPREFIX.lock"
}

# Z: maps to the Unix root in a wine prefix.
winepath_of() { printf 'Z:%s' "${1//\//\\}"; }
