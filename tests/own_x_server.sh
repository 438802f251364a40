# Sourced by the Wine scripts: an X server of the script's own (Xvfb, its number chosen by the
# server), as DISPLAY, ended with the script together with every program of the Wine prefix.
own_x_server() {
    own_display_file=$(mktemp)
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$own_display_file" 2>/dev/null &
    own_server=$!
    # The prefix's own programs (its desktop) go before the server does.
    trap 'wineserver -k 2>/dev/null || true; kill $own_server 2>/dev/null || true; rm -f "$own_display_file"' EXIT
    for _ in $(seq 100); do [ -s "$own_display_file" ] && break; sleep 0.1; done
    export DISPLAY=:$(cat "$own_display_file")
}
