#!/usr/bin/env bash
# The stream tool's strip in a real terminal (tmux), 80, 99, 100 and 120 columns wide and across
# resizes, one by one and dragged: it shows as many of its 100 characters as fit on one line, the line moves and no
# redraw leaves a row behind, and Ctrl+C ends it with exit code 0, leaving the line clean for the
# prompt.
# usage: terminal_strip.sh TRAMZEL-STREAM
set -uo pipefail
tool=$1
socket="tramzel-strip-$$"
tm() { tmux -L "$socket" "$@"; }
trap 'tm kill-server 2>/dev/null' EXIT
session=
fail() { echo "terminal strip: $session: $*"; tm capture-pane -t "$session" -p; exit 1; }
# Waits, for seconds rather than a pace, until `condition` holds.
eventually() {
    for _ in $(seq 300); do eval "$1" && return 0; sleep 0.1; done
    return 1
}
screen() { tm capture-pane -t "$session" -p; }
strip_line() { screen | sed -n 1p; }
# Kind 2 has no space, so a whole line of N characters is N non-blank ones, and the strip is the
# only line on the screen.
shows() {
    [ "$(strip_line | tr -d " " | LANG=C.UTF-8 wc -m)" -eq $(($1 + 1)) ] && [ "$(screen | grep -c .)" -eq 1 ]
}
resize() {
    tm resize-window -t "$session" -x "$1" -y 10
    local expected=$(($1 < 100 ? $1 : 100))
    eventually "shows $expected" || fail "after a resize to $1 columns, not one line of $expected characters"
}

# A window's edge dragged: resizes back to back, with frames for the old widths still on their
# way to the terminal.
drag() {
    for to in 90 70 110 65 85; do tm resize-window -t "$session" -x "$to" -y 10; done
    eventually "shows 85" || fail "after a drag to 85 columns, not one line of 85 characters"
}

run() {
    local width=$1
    shift
    session="tramzel-strip-$width-$*"
    session=${session// /-}
    tm new-session -d -s "$session" -x "$width" -y 10 "env -i TERM=screen LANG=C.UTF-8 PS1='ready> ' bash --norc --noprofile"
    eventually 'screen | grep -q "ready>"' || fail "no shell prompt"
    tm send-keys -t "$session" "clear; $tool --strip --speed 150 --kind 2; echo \"ended with \$?\"" Enter
    local expected=$((width < 100 ? width : 100))
    eventually "shows $expected" || fail "no line of $expected characters"
    local first
    first=$(strip_line)
    eventually '[ "$(strip_line)" != "$first" ]' || fail "the strip did not move"
    # Some frames later, still one line.
    sleep 0.3
    shows "$expected" || fail "a redraw left a row behind"
    for to in "$@"; do
        if [ "$to" = drag ]; then drag; else resize "$to"; fi
    done
    tm send-keys -t "$session" C-c
    eventually 'screen | grep -q "ended with 0"' || fail "Ctrl+C did not end it with exit code 0"
    eventually 'screen | grep -q "^ready>$"' || fail "no clean prompt after Ctrl+C"
    [ -z "$(screen | sed -n 1p | tr -d ' ' | sed 's/endedwith0//')" ] || fail "the strip's line was left behind"
    [ "$(screen | grep -c .)" -eq 2 ] || fail "rows were left behind"
    tm kill-session -t "$session"
    echo "terminal strip: $session: one line of $expected characters, moving, ended by Ctrl+C with a clean prompt"
}

run 80
run 99
run 100
run 120
run 120 80 100 60 140 drag
