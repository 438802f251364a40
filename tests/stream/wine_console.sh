#!/usr/bin/env bash
# tramzel-stream.exe in a console of Windows' own, read off the console's screen as a person
# sees it (wine_console.py): the characters themselves, not their bytes through the
# console's code page, and the strip drawn in place on the cursor's row, below what the console
# showed before.
#   wine_console.sh CONSOLE-READER.EXE TRAMZEL-STREAM.EXE TRAMZEL-STREAM   (WINEPREFIX names the test prefix)
set -euo pipefail
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
source "$(dirname "$0")/../xsession/own_x_server.sh"
own_x_server "wineserver -k 2>/dev/null || true"
python3 "$(dirname "$0")/wine_console.py" "$@"
