#!/usr/bin/env bash
# Runs assistive_technology.py on an X server, a session bus and an AT-SPI bus of the test's own.
# usage: assistive_technology.sh PROGRAM SCENARIO
set -u
here=$(cd "$(dirname "$0")" && pwd)
# The bus launcher reads no settings of the user's, and makes its bus in this folder.
export XDG_RUNTIME_DIR=$(mktemp -d)
source "$here/../xsession/own_x_server.sh"
own_x_server 'rm -rf "$XDG_RUNTIME_DIR"'

dbus-run-session -- bash -c '
    /usr/libexec/at-spi-bus-launcher --launch-immediately &
    launcher=$!
    trap "kill $launcher 2>/dev/null" EXIT
    address=
    for _ in $(seq 100); do
        address=$(dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress 2>/dev/null) && break
        sleep 0.1
    done
    address=${address#"${address%%[! ]*}"}
    # The launcher makes its bus in the runtime folder: without one of the test'"'"'s own it would
    # be where every process of the user looks (~/.cache/at-spi), and parallel tests would meet.
    case $address in
        *"path=$XDG_RUNTIME_DIR/"*) ;;
        *) echo "assistive technology: the accessibility bus is not the test'"'"'s own: ${address:-none}"; exit 1 ;;
    esac
    /usr/bin/python3 "$0" "$1" "$2"
' "$here/assistive_technology.py" "$1" "$2" 2>&1 | grep -v "Failed to set fd limit\|Activating service\|Successfully activated\|SpiRegistry daemon"
exit "${PIPESTATUS[0]}"
