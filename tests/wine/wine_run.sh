#!/usr/bin/env bash
# Runs a Windows program under Wine on an X server of its own, in the test prefix PREFIX (made
# if need be), and gives its exit code.
#   wine_run.sh PREFIX PROGRAM.exe [ARGUMENTS...]
# With WINE_WORK_AREA="X Y WIDTH HEIGHT" the server's desktop has a panel that leaves that work
# area, as a window manager announces it. WINE_RUN_DEBUG, when set, is Wine's WINEDEBUG (none
# otherwise). WINE_ZONE, when set, is Wine's time zone, named as TZ names it. With
# WINE_RUN_OWN_WINDOWS=1 the program's windows are Wine's own, not a window manager's: on an X
# server with no window manager, Wine takes 2 s to hide or destroy a window it leaves to one,
# and no time for one of its own (the control and window tests hide hundreds).
set -euo pipefail
here=$(dirname "$0")
prefix=$(realpath -m "$1")
shift
bash "$here/wine_prefix.sh" "$prefix"
export WINEPREFIX=$prefix WINEDEBUG=${WINE_RUN_DEBUG:--all} WINEDLLOVERRIDES="mscoree,mshtml="
own_windows="$prefix/.own-windows-$(basename "$1")"
if [ "${WINE_RUN_OWN_WINDOWS:-}" = 1 ] && [ ! -f "$own_windows" ]; then
    env -u DISPLAY wine reg add "HKCU\\Software\\Wine\\AppDefaults\\$(basename "$1")\\X11 Driver" \
        /v Managed /d N /f >/dev/null 2>&1
    # The server, started without a display, must be gone before the program wants one.
    wineserver -w
    touch "$own_windows"
fi
source "$here/../xsession/own_x_server.sh"
own_x_server "wineserver -k 2>/dev/null || true"
if [ -n "${WINE_WORK_AREA:-}" ]; then
    # It ends with the server (Xlib says so on its way out: not a fault here).
    exec 4< <(python3 "$here/x_work_area.py" $WINE_WORK_AREA 2>/dev/null)
    read -r -t 30 -u 4 _ || { echo "wine_run.sh: the work area was not set" >&2; exit 1; }
fi
if [ -n "${WINE_ZONE:-}" ]; then
    # Wine takes its zone from TZ, but its C runtime would read TZ too, as a zone string of
    # Windows' own (Asia/Vladivostok is UTC to it): the program runs without it, as it would
    # on Windows, and the runtime asks Wine for the zone.
    export TZ=$WINE_ZONE
    program=$(winepath -w "$1")
    shift
    set -- cmd /c "set TZ=&& $program $*"
fi
code=0
wine "$@" || code=$?
exit $code
