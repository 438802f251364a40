#!/usr/bin/env bash
# tramzel.exe asked for its usage or version, under Wine: a window program has no console to
# write to, so it writes them into the file or pipe its output goes to (with Windows' line ends),
# and says them in a box otherwise, read here as a person reads it (tests/wine/dialog_reader.cpp) and
# closed by the Return key; each time it ends with exit code 0, without its window.
#   wine_usage.sh TRAMZEL.EXE DIALOG-READER.EXE TRAMZEL   (WINEPREFIX names the test prefix)
set -uo pipefail
program=$1
reader=$2
linux=$3
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
source "$(dirname "$0")/../xsession/own_x_server.sh"
work=$(mktemp -d)
own_x_server 'wineserver -k 2>/dev/null || true; rm -rf "$work"'
fail() { echo "wine usage: $*"; exit 1; }
crashed() { grep -E "Unhandled page fault|starting debugger|Unhandled exception" "$@"; }

"$linux" --help | sed 's/$/\r/' >"$work/usage"
"$linux" --version | sed 's/$/\r/' >"$work/version"
# A box in the way would wait for a person: each run has a deadline.
timeout 60 wine "$program" --help 2>"$work/errors" | cat >"$work/piped"
code=${PIPESTATUS[0]}
[ "$code" -eq 0 ] || fail "--help into a pipe ended with $code: $(cat "$work/errors")"
cmp -s "$work/piped" "$work/usage" || fail "--help into a pipe wrote $(od -c "$work/piped" | head -3)"
timeout 60 wine "$program" --version >"$work/written" 2>>"$work/errors" || fail "--version into a file ended with $?"
cmp -s "$work/written" "$work/version" || fail "--version into a file wrote $(od -c "$work/written" | head -3)"

# Into no file (here the null device, a character device as a console would be): a box.
for argument in /? --version; do
    wine "$program" "$argument" </dev/null >/dev/null 2>>"$work/errors" &
    pid=$!
    wine "$reader" tramzel 2>>"$work/errors" | tr -d '\r' >"$work/box"
    [ "${PIPESTATUS[0]}" -eq 0 ] || fail "$argument: no box: $(cat "$work/errors")"
    if [ "$argument" = /? ]; then expected=$(tr -d '\r' <"$work/usage"); else expected=$(tr -d '\r' <"$work/version"); fi
    grep -qxF "button OK" "$work/box" || fail "$argument: the box has no OK button: $(cat "$work/box")"
    [ "$(sed -n 's/^text //p' "$work/box")" = "$expected" ] || fail "$argument: the box says $(cat "$work/box")"
    # A person closes it: a click on the box, then Return.
    window=
    for _ in $(seq 300); do window=$(xdotool search --name '^tramzel$' 2>/dev/null | head -1); [ -n "$window" ] && break; sleep 0.1; done
    [ -n "$window" ] || fail "$argument: the box is not on the X server"
    eval "$(xdotool getwindowgeometry --shell "$window")"
    xdotool mousemove $((X + 10)) $((Y + 10)) click 1 2>/dev/null
    # Pressed again each second, as a person would whose first press went nowhere.
    for look in $(seq 300); do
        kill -0 $pid 2>/dev/null || break
        [ $((look % 10)) -eq 1 ] && xdotool key Return 2>/dev/null
        sleep 0.1
    done
    kill -0 $pid 2>/dev/null && fail "$argument: the box did not close on Return, or the program went on"
    wait $pid
    code=$?
    [ "$code" -eq 0 ] || fail "$argument: after the box, exit code $code"
done
if crashed "$work/errors"; then fail "Wine reported a crash"; fi
echo "wine usage: --help into a pipe and --version into a file as the Linux program writes them, with CR LF;" \
    "/? and --version in a box closed by Return; exit code 0 each time"
