# Sourced by test scripts: an X server of the script's own (Xvfb, its number chosen by the
# server), as DISPLAY, ended with the script.
#   own_x_server [COMMAND]   COMMAND runs as the script ends, before the server goes (a Wine
#                            prefix's own programs, its desktop among them, go first)
# A script that fails shows what the server said.
own_x_server() {
    own_x_folder=$(mktemp -d)
    # -noreset: otherwise Xvfb starts over each time its last client leaves, and drops the
    # connections it is still setting up; a helper that opens the display for a moment (libatspi
    # reads the accessibility bus's address off the root window so) would leave the program
    # started beside it no display.
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$own_x_folder/display" 2>"$own_x_folder/log" &
    own_server=$!
    trap 'own_x_status=$?; '"${1:-}"'
        [ "$own_x_status" -eq 0 ] || own_x_server_said >&2
        kill $own_server 2>/dev/null; rm -rf "$own_x_folder"' EXIT
    # The number is whole once its line is: Xvfb writes the newline apart from the digits.
    local line number= _
    for _ in $(seq 300); do
        if read -r line <"$own_x_folder/display"; then number=$line; break; fi
        kill -0 "$own_server" 2>/dev/null || break
        sleep 0.1
    done
    [ -n "$number" ] || { echo "own_x_server: Xvfb did not start" >&2; exit 1; }
    export DISPLAY=:$number
}

# What the server wrote, without the displays it found taken on its way to a free one.
own_x_server_said() {
    echo "Xvfb (DISPLAY=${DISPLAY:-none}):"
    grep -v "_XSERVTransSocketUNIXCreateListener: \.\.\.SocketCreateListener() failed\|_XSERVTransMakeAllCOTSServerListeners: server already running" \
        "$own_x_folder/log" || true
}
