#!/usr/bin/env bash
# The installers under Wine, as a silent install does it: the program in Program Files, the
# Start-menu entry and the entry of Add/Remove Programs (with its size); the installed program
# starts and its window closes with exit code 0; while it runs neither the installer nor the
# uninstaller changes anything, and both end with a non-zero exit code; a new install over one
# in another folder replaces it; the uninstaller leaves nothing behind. The programs and the
# installer carry their version and the manifest, the winpthreads notice ships beside ours. The
# MSI the same way through msiexec, a newer version of it replacing the older.
#   wine_installer.sh SETUP.EXE MSI WXS   (WINEPREFIX names the test prefix; WXS the MSI's source,
#                                         from which the test makes a newer version with wixl)
set -euo pipefail
setup=$1
msi=$2
wxs=$3
here=$(dirname "$0")
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wineserver -k 2>/dev/null || true
source "$here/own_x_server.sh"
own_x_server "wineserver -k 2>/dev/null || true"

fail() { echo "wine installer: $*"; exit 1; }
program_files=$(wine cmd /c 'echo %ProgramFiles(x86)%' 2>/dev/null | tr -d '\r')
[ "$program_files" = '%ProgramFiles(x86)%' ] && program_files=$(wine cmd /c 'echo %ProgramFiles%' | tr -d '\r')
folder=$(winepath -u "$program_files\\Tramzel")
elsewhere_windows='C:\Apps\Tramzel'
elsewhere=$(winepath -u "$elsewhere_windows")
menu=$(winepath -u 'C:\ProgramData\Microsoft\Windows\Start Menu\Programs')
user_menu=$(winepath -u "$(wine cmd /c 'echo %APPDATA%' 2>/dev/null | tr -d '\r')\\Microsoft\\Windows\\Start Menu\\Programs")
uninstall='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
key="$uninstall\\Tramzel"
shipped=(tramzel.exe tramzel-stream.exe LICENSE.txt LICENSE-winpthreads.txt)
registered() { wine reg query "$key" /reg:32 >/dev/null 2>&1; }
value() { wine reg query "$key" /reg:32 /v "$1" 2>/dev/null | tr -d '\r' | sed -n "s/^ *$1 *REG_[A-Z_]* *//p"; }
# Entries of Add/Remove Programs that are ours, whichever installer made them.
entries() { wine reg query "$uninstall" /s /reg:32 2>/dev/null | tr -d '\r' | grep -c 'Publisher *REG_SZ *Tramzel developers' || true; }
installed_in() {
    for file in "${shipped[@]}" uninstall.exe; do
        [ -f "$1/$file" ] || fail "the install in $1 lacks $file"
    done
    [ -f "$menu/Трамзель.lnk" ] || fail "no Start-menu entry"
    registered || fail "Add/Remove Programs does not list it"
    [ "$(value InstallLocation)" = "$(winepath -w "$1")" ] || fail "listed in $(value InstallLocation), not $1"
    [ "$(entries)" -eq 1 ] || fail "Add/Remove Programs lists it $(entries) times"
}
# The uninstaller of FOLDER run in place, so that its exit code is its own. (/D= and _?= take
# the rest of the command line as it stands, spaces and all: the line is written unquoted, into
# a batch file for a quoted program.)
in_place() {
    local batch
    batch=$(mktemp --suffix=.bat)
    printf '"%s\\uninstall.exe" /S _?=%s\r\nexit /b %%errorlevel%%\r\n' "$(winepath -w "$1")" "$(winepath -w "$1")" > "$batch"
    local code=0
    wine cmd /c "$(winepath -w "$batch")" || code=$?
    rm -f "$batch"
    return $code
}
gone() {
    # The uninstaller runs a copy of itself and waits for nothing: the folder goes when it is done.
    for _ in $(seq 100); do [ ! -e "$1" ] && break; sleep 0.1; done
    [ ! -e "$1" ] || fail "$2 left $1: $(ls "$1")"
}
start_program() {
    wine "$1/tramzel.exe" &
    program=$!
    window=""
    for _ in $(seq 300); do
        window=$(xdotool search --name '^Трамзель$' 2>/dev/null | head -1) && [ -n "$window" ] && break
        sleep 0.1
    done
    [ -n "$window" ] || fail "the installed program showed no window"
}
# The program closed as a person closes it (Alt+F4).
close_program() {
    local code=0
    sleep 1
    xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
    xdotool key --window "$window" alt+F4
    wait $program || code=$?
    [ "$code" -eq 0 ] || fail "the installed program ended with exit code $code"
}

# What an earlier run that failed may have left.
for earlier in "$folder" "$elsewhere"; do
    [ -f "$earlier/uninstall.exe" ] && { in_place "$earlier" || true; }
    rm -rf "$earlier"
done
for product in $(wine reg query "$uninstall" /s /reg:32 2>/dev/null | tr -d '\r' \
        | awk '/^HKEY/ { entry = $0; sub(/.*\\/, "", entry) } /Publisher *REG_SZ *Tramzel developers/ && entry ~ /^\{/ { print entry }'); do
    wine msiexec /x "$product" /qn || true
done
wine reg delete "$key" /reg:32 /f >/dev/null 2>&1 || true
wineserver -w

# What Windows shows of the files: each program's and the installer's version, the programs'
# manifest (the Windows versions it is made for, run as the user who starts it).
python3 "$here/version_resources.py" "$setup" "$(dirname "$setup")/tramzel.exe" "$(dirname "$setup")/tramzel-stream.exe" \
    || fail "a version resource or the manifest is not as it should be"

wine "$setup" /S
wineserver -w
installed_in "$folder"
[ "$(value DisplayVersion)" = 1.0.0 ] || fail "listed with the version $(value DisplayVersion)"
grep -q 'mingw-w64 project' "$folder/LICENSE-winpthreads.txt" && grep -q 'Permission is hereby granted' "$folder/LICENSE-winpthreads.txt" \
    || fail "the winpthreads notice is not its licence"
# EstimatedSize, in KiB, is what the install takes.
[ -n "$(value EstimatedSize)" ] || fail "Add/Remove Programs is not told the install's size"
size=$(( $(value EstimatedSize) ))
taken=$(du -k --apparent-size -s "$folder" | cut -f1)
[ "$size" -ge $((taken * 9 / 10)) ] && [ "$size" -le $((taken * 11 / 10 + 4)) ] \
    || fail "Add/Remove Programs says $size KiB, the install takes $taken KiB"

start_program "$folder"
# While it runs: the uninstaller (in place, so that its exit code is its own) and the installer
# end with a non-zero exit code and leave the install as it was.
before=$(stat -c %Y "$folder/tramzel.exe")
code=0
in_place "$folder" || code=$?
[ "$code" -ne 0 ] || fail "the uninstaller ended with exit code 0 while the program runs"
code=0
wine "$setup" /S || code=$?
[ "$code" -ne 0 ] || fail "the installer ended with exit code 0 while the program runs"
installed_in "$folder"
[ "$(stat -c %Y "$folder/tramzel.exe")" = "$before" ] || fail "tramzel.exe was replaced while it runs"
close_program

wine "$folder/uninstall.exe" /S
wineserver -w
gone "$folder" "the uninstaller"
[ ! -e "$menu/Трамзель.lnk" ] || fail "the uninstaller left the Start-menu entry"
! registered || fail "the uninstaller left the entry of Add/Remove Programs"

# A program running from a folder that no install knows (a copy from the portable zip): an
# install into that folder refuses too, and changes nothing.
mkdir -p "$elsewhere"
cp "$(dirname "$setup")/tramzel.exe" "$elsewhere/"
start_program "$elsewhere"
code=0
wine cmd /c "$(winepath -w "$setup") /S /D=$elsewhere_windows" || code=$?
[ "$code" -ne 0 ] || fail "the installer ended with exit code 0 while the program runs from $elsewhere_windows"
[ "$(ls "$elsewhere")" = tramzel.exe ] && ! registered || fail "the installer changed $elsewhere_windows while the program runs there"
close_program
rm -rf "$elsewhere"

# Installed in another folder, the next install goes there; one told another folder moves it.
wine "$setup" /S "/D=$elsewhere_windows"
wineserver -w
installed_in "$elsewhere"
wine "$setup" /S
wineserver -w
installed_in "$elsewhere"
[ ! -e "$folder" ] || fail "a new install over the one in $elsewhere_windows made $folder"
wine cmd /c "$(winepath -w "$setup") /S /D=$(winepath -w "$folder")"
wineserver -w
installed_in "$folder"
gone "$elsewhere" "the install over it"
wine "$folder/uninstall.exe" /S
wineserver -w
gone "$folder" "the uninstaller"
! registered || fail "the uninstaller left the entry of Add/Remove Programs"

# The MSI: installed, replaced by a newer version (one entry), removed without a trace.
newer=$(mktemp -d)
wixl -D Version=1.0.1 -o "$newer/tramzel-1.0.1.msi" "$wxs" 2>/dev/null || fail "wixl made no newer MSI"
wine msiexec /i "$(winepath -w "$msi")" /qn || fail "msiexec /i ended with exit code $?"
wineserver -w
for file in "${shipped[@]}"; do
    [ -f "$folder/$file" ] || fail "the MSI's install lacks $file"
done
# (Wine's msiexec puts a per-machine package's entry in the user's own Start menu.)
msi_entry() { ls "$menu/Tramzel.lnk" "$user_menu/Tramzel.lnk" 2>/dev/null; }
[ -n "$(msi_entry)" ] || fail "the MSI made no Start-menu entry"
[ "$(entries)" -eq 1 ] || fail "after the MSI, Add/Remove Programs lists it $(entries) times"
wine msiexec /i "$(winepath -w "$newer/tramzel-1.0.1.msi")" /qn || fail "msiexec /i of the newer MSI ended with exit code $?"
wineserver -w
[ "$(entries)" -eq 1 ] || fail "after the newer MSI, Add/Remove Programs lists it $(entries) times"
wine reg query "$uninstall" /s /reg:32 | tr -d '\r' | grep -q 'DisplayVersion *REG_SZ *1\.0\.1' || fail "the newer MSI is not what is listed"
wine msiexec /x "$(winepath -w "$newer/tramzel-1.0.1.msi")" /qn || fail "msiexec /x ended with exit code $?"
wineserver -w
[ ! -e "$folder" ] || fail "msiexec /x left $folder: $(ls "$folder")"
[ -z "$(msi_entry)" ] || fail "msiexec /x left the Start-menu entry"
[ "$(entries)" -eq 0 ] || fail "msiexec /x left an entry in Add/Remove Programs"
rm -rf "$newer"
echo "wine installer: installed, started, closed with exit code 0; while it ran, installer and uninstaller refused with a non-zero exit code and changed nothing; an install elsewhere replaced; uninstalled without a trace; the MSI installed, upgraded to one entry and removed"
