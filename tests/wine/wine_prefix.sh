#!/usr/bin/env bash
# Makes a Wine prefix for the tests at DIR (once): unattended (no Mono or Gecko to ask for), the
# layouts' fonts mapped to the Liberation fonts (left to Wine's own mapper, as on a plain
# install, with WINE_PREFIX_FONTS=unmapped), and the screen at DPI pixels per inch.
#   wine_prefix.sh DIR [DPI]
set -euo pipefail
prefix=$(realpath -m "$1")
dpi=${2:-96}
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
[ -f "$prefix/.tramzel-ready" ] && exit 0
mkdir -p "$prefix"
# wineboot makes the prefix without a display.
env -u DISPLAY wineboot -i >/dev/null 2>&1
settings=$(mktemp --suffix=.reg)
fonts='[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]\r\n"Courier New"="Liberation Mono"\r\n"Arial"="Liberation Sans"\r\n"MS Sans Serif"="Liberation Sans"\r\n\r\n'
[ "${WINE_PREFIX_FONTS:-}" = unmapped ] && fonts=
printf "REGEDIT4\r\n\r\n$fonts"'[HKEY_CURRENT_CONFIG\\Software\\Fonts]\r\n"LogPixels"=dword:%08x\r\n\r\n[HKEY_CURRENT_USER\\Control Panel\\Desktop]\r\n"LogPixels"=dword:%08x\r\n' "$dpi" "$dpi" > "$settings"
env -u DISPLAY wine regedit "$settings" >/dev/null 2>&1
rm -f "$settings"
wineserver -w
touch "$prefix/.tramzel-ready"
