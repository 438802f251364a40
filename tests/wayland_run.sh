#!/usr/bin/env bash
# Starts the program under weston's headless Wayland compositor, checks that it runs there, then
# asks it to end (SIGTERM, as a session does at log-out) and expects exit code 0.
# usage: wayland_run.sh PROGRAM
set -u
program=$1
runtime=$(mktemp -d)
chmod 700 "$runtime"
export XDG_RUNTIME_DIR=$runtime
trap 'kill "$weston" 2>/dev/null; rm -rf "$runtime"' EXIT

weston --backend=headless-backend.so --socket=tramzel-test --idle-time=0 >"$runtime/weston.log" 2>&1 &
weston=$!
for _ in $(seq 100); do
    [ -S "$runtime/tramzel-test" ] && break
    sleep 0.05
done
[ -S "$runtime/tramzel-test" ] || { echo "weston did not start"; cat "$runtime/weston.log"; exit 1; }

env -u DISPLAY WAYLAND_DISPLAY=tramzel-test QT_QPA_PLATFORM=wayland "$program" &
pid=$!
sleep 2
if ! kill -0 "$pid" 2>/dev/null; then
    wait "$pid"
    echo "the program ended by itself under Wayland with exit code $?"
    exit 1
fi
kill -TERM "$pid"
for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.02
done
if kill -0 "$pid" 2>/dev/null; then
    kill -KILL "$pid"
    echo "the program did not end within 2 s of being asked"
    exit 1
fi
wait "$pid"
code=$?
echo "wayland: ran under weston, ended with exit code $code"
exit "$code"
