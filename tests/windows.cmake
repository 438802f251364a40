# The Windows build's own tests: the core tests, cross-built with GoogleTest from Debian's own
# sources (googletest), run under Wine on an X server of their own. The program itself is
# driven under Wine by the Linux build's wine tests (tests/wine_window.cpp).
set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

tramzel_test_main(gtest)

add_executable(tramzel-core-tests ${portable_core_tests})
target_link_libraries(tramzel-core-tests PRIVATE tramzel_test_main)
target_compile_definitions(tramzel-core-tests PRIVATE TRAMZEL_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
set_target_properties(tramzel-core-tests PROPERTIES CROSSCOMPILING_EMULATOR
    "bash;${CMAKE_CURRENT_SOURCE_DIR}/wine_run.sh;${CMAKE_BINARY_DIR}/wine-prefix")
add_test(NAME CoreTests.UnderWine COMMAND tramzel-core-tests)
set_tests_properties(CoreTests.UnderWine PROPERTIES LABELS core TIMEOUT 600)
# The clock in a zone east of UTC and in one west of it (Wine's own zone is the host's, UTC).
foreach(zone east:Asia/Vladivostok west:America/New_York)
    string(REPLACE ":" ";" zone ${zone})
    list(GET zone 0 side)
    list(GET zone 1 name)
    add_test(NAME CoreTests.ClockUnderWineZone.${side} COMMAND tramzel-core-tests --gtest_filter=Clock.*)
    set_tests_properties(CoreTests.ClockUnderWineZone.${side} PROPERTIES LABELS core TIMEOUT 300
        ENVIRONMENT "WINE_ZONE=${name};TRAMZEL_TEST_ZONE=${side}" RESOURCE_LOCK wine-prefix)
endforeach()

# The backend's windows at each screen's dpi, in a program that carries the program's manifest.
set(manifest_rc ${CMAKE_CURRENT_BINARY_DIR}/program_manifest.rc)
file(WRITE ${manifest_rc} "1 24 \"${CMAKE_SOURCE_DIR}/packaging/windows/tramzel.manifest\"\n")
add_executable(tramzel-dpi-tests win32_dpi_test.cpp ${manifest_rc})
target_link_libraries(tramzel-dpi-tests PRIVATE tramzel_test_main)
set_target_properties(tramzel-dpi-tests PROPERTIES CROSSCOMPILING_EMULATOR
    "bash;${CMAKE_CURRENT_SOURCE_DIR}/wine_run.sh;${CMAKE_BINARY_DIR}/wine-prefix")
add_test(NAME Win32Dpi.UnderWine COMMAND tramzel-dpi-tests)
# One prefix for both: its programs, on two X servers at once, would end each other's.
set_tests_properties(Win32Dpi.UnderWine CoreTests.UnderWine PROPERTIES RESOURCE_LOCK wine-prefix)
set_tests_properties(Win32Dpi.UnderWine PROPERTIES LABELS window TIMEOUT 300)

# The backend's controls and windows as a person uses them, through the system's own input; its
# message loop and timers.
add_executable(tramzel-win32-controls-tests win32_controls_test.cpp win32_loop_test.cpp)
target_link_libraries(tramzel-win32-controls-tests PRIVATE tramzel_test_main oleacc ole32 oleaut32 uuid)
set_target_properties(tramzel-win32-controls-tests PROPERTIES CROSSCOMPILING_EMULATOR
    "bash;${CMAKE_CURRENT_SOURCE_DIR}/wine_run.sh;${CMAKE_BINARY_DIR}/wine-prefix")
add_test(NAME Win32Controls.UnderWine COMMAND tramzel-win32-controls-tests --gtest_filter=-WorkArea.*)
# A desktop whose panel runs along the top and the left: one work area for Wine's whole run.
add_test(NAME Win32Controls.WorkAreaUnderWine COMMAND tramzel-win32-controls-tests --gtest_filter=WorkArea.*)
set_tests_properties(Win32Controls.WorkAreaUnderWine PROPERTIES ENVIRONMENT "WINE_WORK_AREA=120 60 1160 964")
# Wine's oleacc keeps no names given to controls (its IAccPropServices answers E_NOTIMPL), so
# there the names are read from what Wine says of each call: the line box's, "Строка".
add_test(NAME Win32Controls.AccessibleNamesUnderWine COMMAND tramzel-win32-controls-tests --gtest_filter=AccessibleNames.*)
set_tests_properties(Win32Controls.AccessibleNamesUnderWine PROPERTIES ENVIRONMENT "WINE_RUN_DEBUG=fixme+oleacc"
    PASS_REGULAR_EXPRESSION [[SetHwndPropStr \([0-9A-F]+ 4294967292 0 {608d3df8-8128-4aa7-a428-f55e49267291} L"\\0421\\0442\\0440\\043e\\043a\\0430"\)]]
    FAIL_REGULAR_EXPRESSION "\\[  FAILED  \\]")
# The same for the flat button's key, MSAA's keyboard shortcut.
add_test(NAME Win32Controls.AccessibleKeysUnderWine COMMAND tramzel-win32-controls-tests --gtest_filter=AccessibleNames.*)
set_tests_properties(Win32Controls.AccessibleKeysUnderWine PROPERTIES ENVIRONMENT "WINE_RUN_DEBUG=fixme+oleacc"
    PASS_REGULAR_EXPRESSION [[SetHwndPropStr \([0-9A-F]+ 4294967292 0 {7d9bceee-7d1e-4979-9382-5180f4172c34} L"Ctrl\+Shift\+F5"\)]]
    FAIL_REGULAR_EXPRESSION "\\[  FAILED  \\]")
set_tests_properties(Win32Controls.UnderWine Win32Controls.WorkAreaUnderWine Win32Controls.AccessibleNamesUnderWine
    Win32Controls.AccessibleKeysUnderWine PROPERTIES LABELS window TIMEOUT 300 RESOURCE_LOCK wine-prefix)

# A native Windows program that needs no DLL beyond Windows' own: a 32-bit GUI program.
find_program(MINGW_OBJDUMP i686-w64-mingw32-objdump)
if(MINGW_OBJDUMP)
    add_test(NAME Program.NeedsNoDllBeyondWindowsOwn COMMAND ${MINGW_OBJDUMP} -p $<TARGET_FILE:tramzel> $<TARGET_FILE:tramzel-stream>)
    set_tests_properties(Program.NeedsNoDllBeyondWindowsOwn PROPERTIES LABELS program
        PASS_REGULAR_EXPRESSION "Subsystem[ \t]+00000002"
        FAIL_REGULAR_EXPRESSION "DLL Name: (lib|Qt|LIB)|file format pe-x86-64")
endif()

# What a console shows a person, read from the console's own screen buffer: the Linux build's
# wine tests run the stream tool in a console through it.
add_executable(console-reader console_reader.cpp)
target_link_options(console-reader PRIVATE -municode)
# What a dialog box shows a person, read off its controls: the installer test reads the
# installers' prompts through it, the usage test the program's usage box.
add_executable(dialog-reader dialog_reader.cpp)
target_link_options(dialog-reader PRIVATE -municode)

# The control and window tests both builds run, in one program under Wine.
add_executable(tramzel-window-tests ${portable_window_tests} main_window_win32_test.cpp)
target_link_libraries(tramzel-window-tests PRIVATE tramzel_test_main)
# The source files the Sources window shows, read from here (Wine's drive of the current folder,
# the build's, is the Linux root).
target_compile_definitions(tramzel-window-tests PRIVATE TRAMZEL_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    TRAMZEL_AUTHOR="${TRAMZEL_AUTHOR}" TRAMZEL_WRITTEN="${TRAMZEL_WRITTEN}"
    TRAMZEL_SITE="${TRAMZEL_SITE}" TRAMZEL_EMAIL="${TRAMZEL_EMAIL}")
set_target_properties(tramzel-window-tests PROPERTIES CROSSCOMPILING_EMULATOR
    "bash;${CMAKE_CURRENT_SOURCE_DIR}/wine_run.sh;${CMAKE_BINARY_DIR}/wine-prefix")
add_test(NAME WindowTests.UnderWine COMMAND tramzel-window-tests)
set_tests_properties(WindowTests.UnderWine PROPERTIES LABELS window TIMEOUT 600 RESOURCE_LOCK wine-prefix)

# The same windows where the system lacks the layouts' fonts, as a plain Wine does: a box's
# stand-in face is of the box's kind, holds the strip and draws every byte.
add_test(NAME WindowTests.WithoutTheLayoutsFonts COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/wine_run.sh
    ${CMAKE_BINARY_DIR}/wine-prefix-unmapped $<TARGET_FILE:tramzel-window-tests>
    --gtest_filter=MainWindow.TheBoxesHold*:MainWindowWin32.*:EditControls*)
set_tests_properties(WindowTests.WithoutTheLayoutsFonts PROPERTIES LABELS window TIMEOUT 600
    ENVIRONMENT WINE_PREFIX_FONTS=unmapped)
