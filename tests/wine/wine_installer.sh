#!/usr/bin/env bash
# The installers under Wine, as a silent install does it: the program in Program Files, the
# Start-menu entry and the entry of Add/Remove Programs (with its size); the installed program
# starts and its window closes with exit code 0; while it or the stream tool runs, neither the
# installer nor the uninstaller changes anything, and both end with exit code 2; a new install over
# one in another folder replaces it; installed in a folder whose name the system's code page lacks,
# the program starts through its Start-menu entry; the uninstaller leaves nothing behind. The
# programs and the installer carry their version and the manifest, the winpthreads notice ships
# beside ours. The MSI the same way through msiexec, refusing (exit code 1602) while a program of
# the install runs, a newer version of it replacing the older.
#   wine_installer.sh PREFIX SETUP.EXE MSI WXS   (PREFIX, made afresh, is the test's Wine prefix;
#                                                WXS the MSI's source, from which the test makes
#                                                a newer version with wixl)
set -euo pipefail
export WINEPREFIX=$(realpath -m "$1")
setup=$2
msi=$3
wxs=$4
here=$(dirname "$0")
# A system code page without Cyrillic (1252), as on most machines outside Russia.
export LC_ALL=C.UTF-8
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wineserver -k 2>/dev/null || true
rm -rf "$WINEPREFIX"
bash "$here/wine_prefix.sh" "$WINEPREFIX"
source "$here/../xsession/own_x_server.sh"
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
# A value of our entry, as Windows holds it (reg query writes it in the code page, reg export in
# UTF-16): a string unescaped, a number as 0x....
value() {
    local exported
    exported=$(mktemp --suffix=.reg)
    wine reg export "$key" "$(winepath -w "$exported")" /reg:32 /y >/dev/null 2>&1 || true
    iconv -f UTF-16 -t UTF-8 "$exported" 2>/dev/null | tr -d '\r' \
        | sed -n -e "s/^\"$1\"=\"\(.*\)\"$/\1/p" -e "s/^\"$1\"=dword:/0x/p" | sed 's/\\\(.\)/\1/g'
    rm -f "$exported"
}
# Entries of Add/Remove Programs that are ours, whichever installer made them.
entries() { wine reg query "$uninstall" /s /reg:32 2>/dev/null | tr -d '\r' | grep -c 'Publisher *REG_SZ *Tramzel developers' || true; }
installed_in() {
    for file in "${shipped[@]}" uninstall.exe; do
        [ -f "$1/$file" ] || fail "the install in $1 lacks $file"
    done
    [ -f "$menu/Трамзель.lnk" ] || fail "no Start-menu entry"
    registered || fail "Add/Remove Programs does not list it"
    [ "$(value InstallLocation)" = "$(winepath -w "$1")" ] || fail "listed in $(value InstallLocation), not $1"
    [ "$(value DisplayName)" = Трамзель ] || fail "listed as «$(value DisplayName)»"
    [ "$(entries)" -eq 1 ] || fail "Add/Remove Programs lists it $(entries) times"
}
# The exit code, in full (a Linux process sees only its low byte), of a Windows command line run
# as it stands from a batch file: /D= and _?= take the rest of the line, spaces and all, so nothing
# may quote it. Folders come into it through the environment (%FOLDER%), as cmd reads a batch file
# in the console's code page.
exit_code() {
    local batch
    batch=$(mktemp --suffix=.bat)
    printf '@%s\r\n@echo exit code %%errorlevel%%\r\n@exit /b 0\r\n' "$1" > "$batch"
    wine cmd /c "$(winepath -w "$batch")" | tr -d '\r' | sed -n 's/^exit code //p'
    rm -f "$batch"
}
# The exit code of the uninstaller of FOLDER run in place, so that it is its own: silent, unless
# its flags are given (none to ask a person).
uninstaller_code() {
    FOLDER=$(winepath -w "$1") exit_code "\"%FOLDER%\\uninstall.exe\" ${2-/S} _?=%FOLDER%"
}
# The silent installer's exit code, installing into FOLDER (Windows' notation) if given.
installer_code() {
    SETUP=$(winepath -w "$setup") FOLDER=${1-} exit_code "\"%SETUP%\" /S${1:+ /D=%FOLDER%}"
}
# msiexec's exit code for a silent /i or /x of PACKAGE.
msiexec_code() {
    PACKAGE=$(winepath -w "$2") exit_code "msiexec $1 \"%PACKAGE%\" /qn"
}
gone() {
    # The uninstaller runs a copy of itself and waits for nothing: the folder goes when it is done.
    for _ in $(seq 100); do [ ! -e "$1" ] && break; sleep 0.1; done
    [ ! -e "$1" ] || fail "$2 left $1: $(ls "$1")"
}
# The program's window, once it shows.
await_window() {
    window=""
    for _ in $(seq 300); do
        window=$(xdotool search --name '^Трамзель$' 2>/dev/null | head -1) && [ -n "$window" ] && break
        sleep 0.1
    done
    [ -n "$window" ] || fail "the installed program showed no window"
}
start_program() {
    wine "$1/tramzel.exe" &
    program=$!
    await_window
}
# The window closed as a person closes it (Alt+F4), again if it was too early to take the key.
close_window() {
    for _ in $(seq 10); do
        xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus "$window" 2>/dev/null || true
        xdotool key --window "$window" alt+F4 2>/dev/null || true
        for _ in $(seq 20); do xdotool getwindowname "$window" >/dev/null 2>&1 || return 0; sleep 0.1; done
    done
    fail "the installed program's window did not close"
}
close_program() {
    local code=0
    close_window
    wait $program || code=$?
    [ "$code" -eq 0 ] || fail "the installed program ended with exit code $code"
}
# The stream tool of FOLDER held running: its reader, having had its first bytes, waits on a FIFO,
# and the tool waits on the full pipe until stop_stream ends the reader.
start_stream() {
    hold=$(mktemp -u)
    mkfifo "$hold"
    local started
    started=$(mktemp)
    # (In a subshell of its own, which ends once the tool and the reader both have.)
    (wine "$1/tramzel-stream.exe" | { head -c 1 > "$started"; read -r _ < "$hold" || true; }) &
    stream=$!
    for _ in $(seq 300); do [ -s "$started" ] && break; sleep 0.1; done
    [ -s "$started" ] || fail "the installed stream tool wrote nothing"
    rm -f "$started"
}
stop_stream() {
    : > "$hold"
    wait $stream || true
    rm -f "$hold"
}
start_running() {
    case $1 in
        program) start_program "$2" ;;
        stream) start_stream "$2" ;;
    esac
}
stop_running() {
    case $1 in
        program) close_program ;;
        stream) stop_stream ;;
    esac
}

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

# While the program or the stream tool runs from the install, the uninstaller and the installer
# end with exit code 2 and leave the install as it was.
for running in program stream; do
    start_running $running "$folder"
    before=$(stat -c %Y "$folder/tramzel.exe" "$folder/tramzel-stream.exe")
    code=$(uninstaller_code "$folder")
    [ "$code" = 2 ] || fail "the uninstaller ended with exit code $code while the ${running/stream/stream tool} runs"
    code=$(installer_code)
    [ "$code" = 2 ] || fail "the installer ended with exit code $code while the ${running/stream/stream tool} runs"
    installed_in "$folder"
    [ "$(stat -c %Y "$folder/tramzel.exe" "$folder/tramzel-stream.exe")" = "$before" ] || fail "a program was replaced while the ${running/stream/stream tool} runs"
    stop_running $running
done

# Run by a person while the program runs, the uninstaller asks to close it in words that fit
# whatever its buttons say, as they are the system's: a word the prompt quotes, but for the
# program's name, is a button's. Told Cancel (Escape), it ends with exit code 2, changing nothing.
start_program "$folder"
asked=$(mktemp)
uninstaller_code "$folder" "" > "$asked" &
asking=$!
prompt=$(wine "$(dirname "$setup")/dialog-reader.exe" "Удаление Трамзель" | tr -d '\r') || fail "the uninstaller asked nothing while the program runs"
buttons=$(sed -n 's/^button //p' <<< "$prompt" | tr -d '&')
while read -r quoted; do
    grep -qxF "$quoted" <<< "$buttons" || fail "the prompt names «$quoted», the buttons say: $(echo $buttons)"
done < <(sed -n 's/^text //p' <<< "$prompt" | grep -o '«[^»]*»' | sed 's/[«»]//g' | grep -vx 'Трамзель' || true)
for _ in $(seq 50); do
    dialog=$(xdotool search --name '^Удаление Трамзель$' 2>/dev/null | head -1) || true
    [ -n "$dialog" ] && xdotool key --window "$dialog" Escape 2>/dev/null || true
    for _ in $(seq 10); do kill -0 $asking 2>/dev/null || break 2; sleep 0.1; done
done
wait $asking
[ "$(cat "$asked")" = 2 ] || fail "told Cancel, the uninstaller ended with exit code $(cat "$asked")"
rm -f "$asked"
installed_in "$folder"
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
code=$(installer_code "$elsewhere_windows")
[ "$code" = 2 ] || fail "the installer ended with exit code $code while the program runs from $elsewhere_windows"
[ "$(ls "$elsewhere")" = tramzel.exe ] && ! registered || fail "the installer changed $elsewhere_windows while the program runs there"
close_program
rm -rf "$elsewhere"

# Installed in a folder whose name the system's code page lacks, the program starts through its
# Start-menu entry, as a person starts it: the program that runs is the install's, since its
# uninstaller refuses.
russian_windows='C:\Программы\Трамзель'
russian=$(winepath -u "$russian_windows")
code=$(installer_code "$russian_windows")
[ "$code" = 0 ] || fail "the installer into $russian_windows ended with exit code $code"
wineserver -w
installed_in "$russian"
wine start "$(winepath -w "$menu/Трамзель.lnk")" || fail "the Start-menu entry started nothing"
await_window
code=$(uninstaller_code "$russian")
[ "$code" = 2 ] || fail "with the program started through the Start menu, the uninstaller ended with exit code $code"
close_window
# (start waits for nothing: the program has ended when the prefix has no process left.)
wineserver -w
wine "$russian/uninstall.exe" /S
wineserver -w
gone "$russian" "the uninstaller"

# Installed in another folder, the next install goes there; one told another folder moves it.
wine "$setup" /S "/D=$elsewhere_windows"
wineserver -w
installed_in "$elsewhere"
wine "$setup" /S
wineserver -w
installed_in "$elsewhere"
[ ! -e "$folder" ] || fail "a new install over the one in $elsewhere_windows made $folder"
code=$(installer_code "$(winepath -w "$folder")")
[ "$code" = 0 ] || fail "the installer into $(winepath -w "$folder") ended with exit code $code"
wineserver -w
installed_in "$folder"
gone "$elsewhere" "the install over it"
wine "$folder/uninstall.exe" /S
wineserver -w
gone "$folder" "the uninstaller"
! registered || fail "the uninstaller left the entry of Add/Remove Programs"

# The MSI: installed; while a program of the install runs, neither removed nor replaced by a
# newer version (exit code 1602, as when a person cancels); replaced by the newer (one entry),
# removed without a trace.
newer=$(mktemp -d)
wixl -D Version=1.0.1 -o "$newer/tramzel-1.0.1.msi" "$wxs" 2>/dev/null || fail "wixl made no newer MSI"
code=$(msiexec_code /i "$msi")
[ "$code" = 0 ] || fail "msiexec /i ended with exit code $code"
wineserver -w
# (Wine's msiexec puts a per-machine package's entry in the user's own Start menu.)
msi_entry() { ls "$menu/Tramzel.lnk" "$user_menu/Tramzel.lnk" 2>/dev/null; }
msi_installed() {
    for file in "${shipped[@]}"; do
        [ -f "$folder/$file" ] || fail "the MSI's install lacks $file $1"
    done
    [ -n "$(msi_entry)" ] || fail "the MSI's install has no Start-menu entry $1"
    [ "$(entries)" -eq 1 ] || fail "Add/Remove Programs lists it $(entries) times $1"
}
msi_installed "after msiexec /i"
for running in program stream; do
    start_running $running "$folder"
    before=$(stat -c %Y "$folder/tramzel.exe" "$folder/tramzel-stream.exe")
    code=$(msiexec_code /x "$msi")
    [ "$code" = 1602 ] || fail "msiexec /x ended with exit code $code while the ${running/stream/stream tool} runs"
    code=$(msiexec_code /i "$newer/tramzel-1.0.1.msi")
    [ "$code" = 1602 ] || fail "msiexec /i of the newer MSI ended with exit code $code while the ${running/stream/stream tool} runs"
    msi_installed "while the ${running/stream/stream tool} runs"
    [ "$(stat -c %Y "$folder/tramzel.exe" "$folder/tramzel-stream.exe")" = "$before" ] || fail "the MSI replaced a program while the ${running/stream/stream tool} runs"
    ! wine reg query "$uninstall" /s /reg:32 | tr -d '\r' | grep -q 'DisplayVersion *REG_SZ *1\.0\.1' || fail "the newer MSI is listed while the ${running/stream/stream tool} runs"
    stop_running $running
done
code=$(msiexec_code /i "$newer/tramzel-1.0.1.msi")
[ "$code" = 0 ] || fail "msiexec /i of the newer MSI ended with exit code $code"
wineserver -w
msi_installed "after the newer MSI"
wine reg query "$uninstall" /s /reg:32 | tr -d '\r' | grep -q 'DisplayVersion *REG_SZ *1\.0\.1' || fail "the newer MSI is not what is listed"
code=$(msiexec_code /x "$newer/tramzel-1.0.1.msi")
[ "$code" = 0 ] || fail "msiexec /x ended with exit code $code"
wineserver -w
[ ! -e "$folder" ] || fail "msiexec /x left $folder: $(ls "$folder")"
[ -z "$(msi_entry)" ] || fail "msiexec /x left the Start-menu entry"
[ "$(entries)" -eq 0 ] || fail "msiexec /x left an entry in Add/Remove Programs"
rm -rf "$newer"
# A prefix that passed is of no more use: it takes some 600 MB.
wineserver -k
rm -rf "$WINEPREFIX"
echo "wine installer: installed, started, closed with exit code 0; while it or the stream tool ran, installer and uninstaller refused with exit code 2 and changed nothing, the uninstaller's prompt naming no button it lacks; an install elsewhere replaced; installed in C:\\Программы\\Трамзель and started through the Start menu; uninstalled without a trace; the MSI installed, refusing with 1602 while a program ran, upgraded to one entry and removed"
