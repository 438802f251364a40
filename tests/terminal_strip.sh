#!/usr/bin/env bash
# The stream tool's strip in a real terminal (tmux): it shows 100 characters on one line, the
# line moves, and Ctrl+C ends it with exit code 0, leaving the line clean for the prompt.
# usage: terminal_strip.sh TRAMZEL-STREAM
set -uo pipefail
tool=$1
session="tramzel-strip-$$"
socket="tramzel-strip-$$"
tm() { tmux -L "$socket" "$@"; }
trap 'tm kill-server 2>/dev/null' EXIT
fail() { echo "terminal strip: $*"; tm capture-pane -t "$session" -p; exit 1; }
# Waits, for seconds rather than a pace, until `condition` holds.
eventually() {
    for _ in $(seq 300); do eval "$1" && return 0; sleep 0.1; done
    return 1
}
screen() { tm capture-pane -t "$session" -p; }
strip_line() { screen | sed -n 1p; }

tm new-session -d -s "$session" -x 140 -y 10 "env -i TERM=screen LANG=C.UTF-8 PS1='ready> ' bash --norc --noprofile"
eventually 'screen | grep -q "ready>"' || fail "no shell prompt"
tm send-keys -t "$session" "clear; $tool --strip --speed 150 --kind 2; echo \"ended with \$?\"" Enter
# Kind 2 has no space, so a whole line of 100 characters is 100 non-blank ones.
eventually '[ "$(strip_line | tr -d " " | LANG=C.UTF-8 wc -m)" -eq 101 ]' || fail "no line of 100 characters"
first=$(strip_line)
eventually '[ "$(strip_line)" != "$first" ]' || fail "the strip did not move"
[ "$(screen | grep -c .)" -eq 1 ] || fail "the strip took more than one line"
tm send-keys -t "$session" C-c
eventually 'screen | grep -q "ended with 0"' || fail "Ctrl+C did not end it with exit code 0"
eventually 'screen | grep -q "^ready>$"' || fail "no clean prompt after Ctrl+C"
[ -z "$(screen | sed -n 1p | tr -d ' ' | sed 's/endedwith0//')" ] || fail "the strip's line was left behind"
echo "terminal strip: 100 characters, moving, ended by Ctrl+C with a clean prompt"
