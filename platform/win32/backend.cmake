# The Win32 backend: windows and controls of Windows itself, no toolkit. Included by the top
# CMakeLists.txt, in its scope.
add_library(tramzel_backend STATIC
    platform/win32/Accessibility.cpp
    platform/win32/Controls.cpp
    platform/win32/Dpi.cpp
    platform/win32/Fonts.cpp
    platform/win32/Keyboard.cpp
    platform/win32/TopLevel.cpp
    platform/win32/Win32Application.cpp
    platform/win32/Win32Form.cpp)
target_link_libraries(tramzel_backend PUBLIC tramzel_chars comctl32 oleacc ole32 uuid)
target_compile_definitions(tramzel_backend PUBLIC UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601)

# The program's icon is a resource of the executable (packaging/windows/), found by its name.
function(tramzel_backend_icon target name dir)
endfunction()
