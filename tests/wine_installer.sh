#!/usr/bin/env bash
# The installer under Wine, as a silent install does it: the program in Program Files, the
# Start-menu entry and the entry of Add/Remove Programs; the installed program starts and its
# window closes with exit code 0; the uninstaller leaves nothing behind.
#   wine_installer.sh SETUP.EXE   (WINEPREFIX names the test prefix)
set -euo pipefail
setup=$1
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wineserver -k 2>/dev/null || true
source "$(dirname "$0")/own_x_server.sh"
own_x_server

fail() { echo "wine installer: $*"; exit 1; }
program_files=$(wine cmd /c 'echo %ProgramFiles(x86)%' 2>/dev/null | tr -d '\r')
[ "$program_files" = '%ProgramFiles(x86)%' ] && program_files=$(wine cmd /c 'echo %ProgramFiles%' | tr -d '\r')
folder=$(winepath -u "$program_files\\Tramzel")
menu=$(winepath -u 'C:\ProgramData\Microsoft\Windows\Start Menu\Programs')
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tramzel'
registered() { wine reg query "$key" /reg:32 >/dev/null 2>&1; }

wine "$setup" /S
wineserver -w
for file in tramzel.exe tramzel-stream.exe LICENSE.txt uninstall.exe; do
    [ -f "$folder/$file" ] || fail "the install lacks $file"
done
[ -f "$menu/Трамзель.lnk" ] || fail "no Start-menu entry"
registered || fail "Add/Remove Programs does not list it"
wine reg query "$key" /reg:32 /v DisplayVersion | grep -q '1\.0\.0' || fail "listed with another version"

# The installed program, closed as a person closes it (Alt+F4).
code=0
wine "$folder/tramzel.exe" &
program=$!
window=""
for _ in $(seq 300); do
    window=$(xdotool search --name '^Трамзель$' 2>/dev/null | head -1) && [ -n "$window" ] && break
    sleep 0.1
done
[ -n "$window" ] || fail "the installed program showed no window"
sleep 1
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
xdotool key --window "$window" alt+F4
wait $program || code=$?
[ "$code" -eq 0 ] || fail "the installed program ended with exit code $code"

wine "$folder/uninstall.exe" /S
wineserver -w
# The uninstaller runs a copy of itself and waits for nothing: the folder goes when it is done.
for _ in $(seq 100); do [ ! -e "$folder" ] && break; sleep 0.1; done
[ ! -e "$folder" ] || fail "the uninstaller left $folder: $(ls "$folder")"
[ ! -e "$menu/Трамзель.lnk" ] || fail "the uninstaller left the Start-menu entry"
! registered || fail "the uninstaller left the entry of Add/Remove Programs"
echo "wine installer: installed, started, closed with exit code 0, uninstalled without a trace"
