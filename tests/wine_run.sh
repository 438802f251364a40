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
source "$here/own_x_server.sh"
own_x_server
code=0
wine "$@" || code=$?
exit $code
