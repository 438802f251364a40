#!/usr/bin/env bash
# Makes a Wine prefix for the tests at DIR (once): unattended (no Mono or Gecko to ask for), the
# layouts' fonts mapped to the Liberation fonts (left to Wine's own mapper, as on a plain
# install, with WINE_PREFIX_FONTS=unmapped), and the screen at DPI pixels per inch. The
# control and window tests' windows are Wine's own, not a window manager's: on an X server with
# no window manager, Wine takes 2 s to hide or destroy a window it leaves to one, and no time
# for one of its own.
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
# The test programs that build and use windows (tests/support/CMakeLists.txt names them).
own_windows=
for program in tramzel-platform-window-tests tramzel-program-window-tests tramzel-program-stress-tests \
    tramzel-win32-window-tests; do
    own_windows+='\r\n[HKEY_CURRENT_USER\\Software\\Wine\\AppDefaults\\'$program'.exe\\X11 Driver]\r\n"Managed"="N"\r\n'
done
printf "REGEDIT4\r\n\r\n$fonts"'[HKEY_CURRENT_CONFIG\\Software\\Fonts]\r\n"LogPixels"=dword:%08x\r\n\r\n[HKEY_CURRENT_USER\\Control Panel\\Desktop]\r\n"LogPixels"=dword:%08x\r\n'"$own_windows" "$dpi" "$dpi" > "$settings"
env -u DISPLAY wine regedit "$settings" >/dev/null 2>&1
rm -f "$settings"
wineserver -w
touch "$prefix/.tramzel-ready"
