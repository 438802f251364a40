#!/usr/bin/env bash
# Runs a Windows program under Wine on an X server of its own, in the test prefix PREFIX (made
# if need be), and gives its exit code.
#   wine_run.sh PREFIX PROGRAM.exe [ARGUMENTS...]
set -euo pipefail
here=$(dirname "$0")
prefix=$(realpath -m "$1")
shift
bash "$here/wine_prefix.sh" "$prefix"
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
display_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$display_file" 2>/dev/null &
server=$!
# The prefix's own programs (its desktop) go before the server does.
trap 'wineserver -k 2>/dev/null; kill $server 2>/dev/null; rm -f "$display_file"' EXIT
for _ in $(seq 100); do [ -s "$display_file" ] && break; sleep 0.1; done
export DISPLAY=:$(cat "$display_file")
code=0
wine "$@" || code=$?
exit $code
