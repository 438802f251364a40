#!/usr/bin/env bash
# Runs the program under weston's headless Wayland compositor: asked to end (SIGTERM, as a
# session does at log-out) it ends with exit code 0; when the compositor ends the connection
# over a protocol error (sent through a proxy between the two), and when the compositor goes
# away under it, it ends with one line on standard error and exit code 1.
# usage: wayland_run.sh PROGRAM PROXY
set -u
program=$1
proxy_script=$2
runtime=$(mktemp -d)
chmod 700 "$runtime"
export XDG_RUNTIME_DIR=$runtime
weston=
proxy=
trap 'kill "$weston" $proxy 2>/dev/null; rm -rf "$runtime"' EXIT

fail() { echo "wayland: $*"; exit 1; }
# Waits, for seconds rather than a pace, until `condition` holds.
eventually() {
    for _ in $(seq 300); do eval "$1" && return 0; sleep 0.1; done
    return 1
}

start_weston() {
    weston --backend=headless-backend.so --socket=tramzel-test --idle-time=0 >"$runtime/weston.log" 2>&1 &
    weston=$!
    eventually '[ -S "$runtime/tramzel-test" ]' || { cat "$runtime/weston.log"; fail "weston did not start"; }
}

# Starts the program and waits until its window is up: a client of the compositor that catches
# SIGTERM (its SigCgt in /proc) and has run its event loop for a while.
start_program() {
    env -u DISPLAY WAYLAND_DISPLAY="${1:-tramzel-test}" QT_QPA_PLATFORM=wayland "$program" 2>"$runtime/errors" &
    pid=$!
    eventually 'grep -q "^SigCgt:.*[4-7c-f][0-9a-f]\{3\}$" /proc/$pid/status 2>/dev/null' || fail "the program did not start"
    eventually '[ "$(awk "{print \$14 + \$15}" /proc/$pid/stat 2>/dev/null || echo 0)" -gt 20 ]' \
        || fail "the program did not run"
    kill -0 "$pid" 2>/dev/null || { wait "$pid"; fail "the program ended by itself with exit code $?"; }
}

ended_with() {
    eventually '! kill -0 "$pid" 2>/dev/null' || { kill -KILL "$pid"; fail "the program did not end after $2"; }
    wait "$pid"
    code=$?
    [ "$code" -eq "$1" ] || fail "exit code $code after $2: $(cat "$runtime/errors")"
}

start_weston
start_program
kill -TERM "$pid"
ended_with 0 "SIGTERM"

said_one_line() {
    lines=$(grep -vc XDG_RUNTIME_DIR "$runtime/errors")
    [ "$lines" -eq 1 ] || fail "not one line on standard error: $(cat "$runtime/errors")"
    grep -q "$1" "$runtime/errors" || fail "it did not say what happened: $(cat "$runtime/errors")"
}

python3 "$proxy_script" "$runtime" tramzel-proxy tramzel-test &
proxy=$!
eventually '[ -S "$runtime/tramzel-proxy" ]' || fail "the proxy did not start"
start_program tramzel-proxy
kill -USR1 "$proxy"
ended_with 1 "a protocol error"
said_one_line "ended the connection over a protocol error (wl_display@1: error 1: the test's proxy"

start_program
kill -TERM "$weston"
ended_with 1 "the compositor ended"
said_one_line "connection to the display broke"
echo "wayland: ended with exit code 0 on SIGTERM, and with 1 and one line over a protocol error and when the compositor ended"
