#!/usr/bin/env bash
# Installs what Tramzel needs on Debian 12 (with sudo unless run as root), builds it, and then
# starts the program (`run`), runs every test (`test`), or runs the checks that take longer
# (`check`): the whole suite under AddressSanitizer and UndefinedBehaviorSanitizer, the windowless
# tests under ThreadSanitizer, valgrind's memcheck over the windowless and window tests,
# the fuzz target for a fixed number of runs, a build without the tests, the Debian package (its
# desktop files, manual pages, Debian's linter and hardening check, installed and removed), and
# the Windows program (`windows`): cross-built for 32-bit Windows into build-windows/ with its
# installer and portable zip, and tested under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
    cmake g++ make pkg-config python3
    qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev
    libgtest-dev libfontconfig-dev
    fonts-liberation fonts-freefont-ttf
    xvfb xauth libx11-dev libxtst-dev libxcb1-dev
    qt6-translations-l10n
    weston qt6-wayland tmux locales openbox
    dbus-daemon at-spi2-core python3-pyatspi xclip
)
# The Windows program: the cross compiler (and its runtime's copyright file, whose winpthreads
# notice ships with the program), Wine (32-bit, from the i386 architecture), NSIS, wixl for the
# MSI, and what the Wine tests use: GoogleTest's sources, a window manager, xdotool.
windows_packages=(
    g++-mingw-w64-i686-posix mingw-w64-i686-dev googletest wine wine32 nsis zip wixl msitools openbox xdotool
)
check_packages=(
    clang libclang-rt-14-dev valgrind
    dpkg-dev desktop-file-utils appstream lintian devscripts groff-base man-db
)

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)

install_missing() {
    local missing=()
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" \
            || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return
    "${as_root[@]}" apt-get update -q
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y -q --no-install-recommends "${missing[@]}"
}

build() {
    cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DTRAMZEL_WINDOWS_BUILD=
    cmake --build build -j"$(nproc)"
}

windows() {
    if ! dpkg --print-foreign-architectures | grep -qx i386; then
        "${as_root[@]}" dpkg --add-architecture i386
        "${as_root[@]}" apt-get update -q
    fi
    install_missing "${windows_packages[@]}"
    cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake -DCMAKE_BUILD_TYPE=Release
    cmake --build build-windows -j"$(nproc)"
    (cd build-windows && ctest --output-on-failure)
    # The program itself, driven under Wine by this system's own build of the test tools.
    cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DTRAMZEL_WINDOWS_BUILD="$PWD/build-windows"
    cmake --build build -j"$(nproc)"
    (cd build && ctest -L wine --output-on-failure)
    echo "windows: build-windows/tramzel.exe, tramzel-stream.exe, tramzel-1.0.0-setup.exe, tramzel-1.0.0.msi, tramzel-1.0.0-portable.zip"
}

sanitized_suite() {
    cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTRAMZEL_SANITIZE=address,undefined
    cmake --build build-asan -j"$(nproc)"
    (cd build-asan && QT_QPA_PLATFORM=offscreen \
        ASAN_OPTIONS=detect_leaks=1:fast_unwind_on_malloc=0 \
        LSAN_OPTIONS=suppressions="$PWD/../tests/support/suppressions/lsan.supp" \
        UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
        ctest --output-on-failure -j"$(nproc)")
}

# The test programs that open no window, which ThreadSanitizer runs: they synchronise through the
# standard library only, which it sees; Qt's own locks it does not, so the window tests stay out.
windowless_modules=(runtime text ui letters program stream)

thread_sanitized_tests() {
    local programs=("${windowless_modules[@]/#/tramzel-}") labels
    programs=("${programs[@]/%/-tests}")
    labels="^($(IFS='|'; echo "${windowless_modules[*]}"))\$"
    cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTRAMZEL_SANITIZE=thread
    cmake --build build-tsan -j"$(nproc)" --target "${programs[@]}"
    (cd build-tsan && QT_QPA_PLATFORM=offscreen TSAN_OPTIONS=halt_on_error=1 \
        ctest -L "$labels" -LE 'window|stress|person|wine' --output-on-failure -j"$(nproc)")
}

# valgrind's memcheck over the test programs, windowless and offscreen windows alike; the stress,
# person, wine and tools tests are the real program's, many times over, or no C++ of ours.
memcheck() {
    (cd build && QT_QPA_PLATFORM=offscreen ctest -LE 'stress|person|wine|tools' -T memcheck --output-on-failure -j"$(nproc)")
}

fuzz() {
    CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTRAMZEL_FUZZ=ON
    cmake --build build-fuzz -j"$(nproc)" --target fuzz-strip
    local found
    found=$(mktemp -d)
    build-fuzz/fuzz-strip -runs=200000 -max_len=1048577 "$found" fuzz/corpus
    rm -rf "$found"
}

package() {
    (cd build && cpack)
    local deb
    deb=$(ls build/tramzel_*_amd64.deb)
    desktop-file-validate build/*.desktop
    appstreamcli validate --no-net build/*.metainfo.xml
    local depends files
    depends=$(dpkg-deb -f "$deb" Depends)
    files=$(dpkg-deb -c "$deb")
    for needed in libqt6widgets6 qt6-qpa-plugins fonts-liberation fonts-freefont-ttf qt6-translations-l10n; do
        grep -q "$needed" <<<"$depends" || { echo "the package does not depend on $needed"; return 1; }
    done
    for path in usr/bin/tramzel usr/bin/tramzel-stream usr/share/applications/ usr/share/metainfo/ \
        usr/share/icons/hicolor/scalable/apps/tramzel.svg usr/share/icons/hicolor/48x48/apps/tramzel.png \
        usr/share/man/man1/tramzel.1.gz usr/share/man/man1/tramzel-stream.1.gz \
        usr/share/doc/tramzel/copyright usr/share/doc/tramzel/changelog.gz; do
        grep -q "$path" <<<"$files" || { echo "the package lacks $path"; return 1; }
    done
    for page in packaging/man/*.1; do
        [ -z "$(groff -ww -z -man "$page" 2>&1)" ] || { echo "groff warns about $page"; return 1; }
    done
    lintian --fail-on error,warning --tag-display-limit 0 "$deb"
    # The hardening Debian asks of every package. Control-flow protection needs every object of
    # the link built for it, the C runtime's own included, so it is not judged.
    for program in build/tramzel build/tramzel-stream; do
        hardening-check --quiet --nocfprotection "$program"
    done
    installed "$deb"
    echo "package: $deb validated"
}

# Installs the package, starts the installed program once (offscreen) and ends it as a session
# does, then removes the package again.
installed() {
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "./$1"
    local pid code=0
    QT_QPA_PLATFORM=offscreen /usr/bin/tramzel &
    pid=$!
    until grep -q "^SigCgt:.*[4-7c-f][0-9a-f]\{3\}$" "/proc/$pid/status" 2>/dev/null; do sleep 0.1; done
    sleep 1
    kill -TERM "$pid"
    wait "$pid" || code=$?
    /usr/bin/tramzel-stream --count 10 >/dev/null
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get remove -y -q tramzel
    [ "$code" -eq 0 ] || { echo "the installed program ended with exit code $code"; return 1; }
    [ ! -e /usr/bin/tramzel ] || { echo "removing the package left /usr/bin/tramzel"; return 1; }
}

# A packager's build: no tests and no benchmark, and neither GoogleTest nor Qt Test to be found.
slim_build() {
    cmake -S . -B build-slim -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DTRAMZEL_BENCHMARKS=OFF \
        -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_Qt6Test=ON
    cmake --build build-slim -j"$(nproc)"
}

case "${1:-}" in
run)
    install_missing "${packages[@]}"
    build
    exec ./build/tramzel
    ;;
test)
    install_missing "${packages[@]}"
    build
    (cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)")
    ;;
check)
    install_missing "${packages[@]}" "${check_packages[@]}"
    build
    sanitized_suite
    thread_sanitized_tests
    memcheck
    fuzz
    slim_build
    package
    windows
    ;;
windows)
    install_missing "${packages[@]}"
    windows
    ;;
*)
    echo "usage: $0 run|test|check|windows" >&2
    exit 2
    ;;
esac
