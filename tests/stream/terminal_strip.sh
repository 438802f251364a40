#!/usr/bin/env bash
# The stream tool's strip in a real terminal (tmux), 80, 99, 100 and 120 columns wide and across
# resizes, one by one and dragged: it shows as many of its 100 characters as fit on one line, the
# newest ones (the stream its seed gives, at the right), the line moves and no redraw leaves a row
# behind, the cursor waits hidden at the line's start between frames, and Ctrl+C ends it with exit
# code 0, leaving the line clean for the prompt and the cursor shown.
# usage: terminal_strip.sh TRAMZEL-STREAM
set -uo pipefail
tool=$1
socket="tramzel-strip-$$"
tm() { tmux -L "$socket" "$@"; }
seed=7
# The strip as it fills: a hundred underscores, then the stream of the seed (kind 2 has no
# underscore), far more of it than a run shows.
reference=$(mktemp)
trap 'tm kill-server 2>/dev/null; rm -f "$reference"' EXIT
# One server for all the runs: one left without a session ends, and a command that reaches it on
# its way out fails ("server exited unexpectedly").
tm start-server \; set-option -g exit-empty off
{ printf '_%.0s' $(seq 100); "$tool" --kind 2 --seed "$seed" --count 20000; } >"$reference"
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
# Where in the reference the strip's line ends, the first place at or after `last_end` (in
# characters): a line that holds older characters than the last one did, or other ones, is
# nowhere there.
last_end=0
newest_end() {
    python3 -c '
import sys
reference, line, after = open(sys.argv[1], encoding="utf-8").read(), sys.argv[2], int(sys.argv[3])
start = reference.find(line, max(0, after - len(line)))
sys.exit(1) if start < 0 else print(start + len(line))' "$reference" "$1" "$last_end"
}
# The line of $1 characters shows the newest characters of the seeded stream: it ends in
# the reference no earlier than the last line did, whatever the width in between. Only a screen
# that shows the one line whole is read, and a line that is not the stream's is read again for a
# second: the terminal may show a redraw half done, the new line over the old, for a moment
# (a slow strip's line that went back goes on being wrong for many seconds).
holds_the_newest() {
    local length=$1 pane line end wrong=0
    for _ in $(seq 300); do
        pane=$(screen)
        line=$(sed -n 1p <<<"$pane")
        if [ "$(tr -d " " <<<"$line" | LANG=C.UTF-8 wc -m)" -eq $((length + 1)) ] && [ "$(grep -c . <<<"$pane")" -eq 1 ]; then
            if end=$(newest_end "$line"); then
                last_end=$end
                return
            fi
            wrong=$((wrong + 1))
            [ "$wrong" -lt 10 ] || fail "the line is not the newest characters of the stream (the last line ended at $last_end): $line"
        fi
        sleep 0.1
    done
    fail "no whole line of $length characters to read"
}
# The cursor as `COLUMN VISIBLE`, VISIBLE 1 or 0.
cursor() { tm display -p -t "$session" '#{cursor_x} #{cursor_flag}'; }
# Between frames the cursor waits hidden at the line's start, where a terminal that rewraps its
# rows on a resize keeps it, so that the next frame's erase takes whatever the line became. A look
# may fall within a frame's write, and then finds it elsewhere on the line; hidden it is always.
waits_at_line_start() {
    local where
    for _ in $(seq 100); do
        where=$(cursor)
        [ "${where#* }" = 0 ] || fail "while the strip runs the cursor is shown (at $where)"
        [ "$where" = "0 0" ] && return 0
        sleep 0.05
    done
    fail "between frames the cursor is not at the line's start (the last of 100 looks: $where)"
}
resize() {
    tm resize-window -t "$session" -x "$1" -y 10
    local expected=$(($1 < 100 ? $1 : 100))
    eventually "shows $expected" || fail "after a resize to $1 columns, not one line of $expected characters"
    holds_the_newest "$expected"
    waits_at_line_start
}

# A window's edge dragged: resizes back to back, with frames for the old widths still on their
# way to the terminal.
drag() {
    for to in 90 70 110 65 85; do tm resize-window -t "$session" -x "$to" -y 10; done
    eventually "shows 85" || fail "after a drag to 85 columns, not one line of 85 characters"
    holds_the_newest 85
}

# usage: run SPEED WIDTH [RESIZE...], each RESIZE a width or `drag`
run() {
    local speed=$1 width=$2
    shift 2
    last_end=0
    session="tramzel-strip-$speed-$width-$*"
    session=${session// /-}
    tm new-session -d -s "$session" -x "$width" -y 10 "env -i TERM=screen LANG=C.UTF-8 PS1='ready> ' bash --norc --noprofile"
    eventually 'screen | grep -q "ready>"' || fail "no shell prompt"
    tm send-keys -t "$session" "clear; $tool --strip --speed $speed --kind 2 --seed $seed; echo \"ended with \$?\"" Enter
    local expected=$((width < 100 ? width : 100))
    eventually "shows $expected" || fail "no line of $expected characters"
    holds_the_newest "$expected"
    local first
    first=$(strip_line)
    eventually '[ "$(strip_line)" != "$first" ]' || fail "the strip did not move"
    # Some frames later, still one line.
    sleep 0.3
    shows "$expected" || fail "a redraw left a row behind"
    holds_the_newest "$expected"
    waits_at_line_start
    for to in "$@"; do
        if [ "$to" = drag ]; then drag; else resize "$to"; fi
    done
    tm send-keys -t "$session" C-c
    eventually 'screen | grep -q "ended with 0"' || fail "Ctrl+C did not end it with exit code 0"
    eventually 'screen | grep -q "^ready>$"' || fail "no clean prompt after Ctrl+C"
    [ -z "$(screen | sed -n 1p | tr -d ' ' | sed 's/endedwith0//')" ] || fail "the strip's line was left behind"
    [ "$(screen | grep -c .)" -eq 2 ] || fail "rows were left behind"
    [ "$(cursor)" = "7 1" ] || fail "after Ctrl+C the cursor is not shown after the prompt: $(cursor)"
    tm kill-session -t "$session"
    echo "terminal strip: $session: one line of $expected characters, moving, ended by Ctrl+C with a clean prompt and the cursor shown"
}

run 150 80
run 150 99
run 150 100
run 150 120
run 150 120 80 100 60 140 drag
# Slow enough that a shrink showing the oldest characters the line can hold, rather than the
# newest, goes back further than the stream moves meanwhile (a character every 0.28 s).
run 120 120 80 100 60 140
