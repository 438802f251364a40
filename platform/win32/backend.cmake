# The Win32 backend: windows and controls of Windows itself, no toolkit. Included by the top
# CMakeLists.txt, in its scope.
add_library(tramzel_backend STATIC
    platform/win32/Win32Application.cpp
    platform/win32/Win32Form.cpp)
target_link_libraries(tramzel_backend PUBLIC tramzel_platform comctl32)
target_compile_definitions(tramzel_backend PUBLIC UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601)
# The layer's application object makes the backend's (the two are one layer, in two libraries).
target_link_libraries(tramzel_platform PUBLIC tramzel_backend)

# The backend builds each window from its description: `glue`_win32.cpp hands the program the
# layouts as they are.
function(tramzel_backend_layouts target glue)
    target_sources(${target} PRIVATE ${glue}_win32.cpp)
endfunction()

# The program's icon is a resource of the executable (packaging/windows/), found by its name.
function(tramzel_backend_icon target name dir)
endfunction()
