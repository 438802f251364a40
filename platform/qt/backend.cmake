# The Qt 6 backend (Linux): everything of the layer that touches Qt or X11.
# Included by the top CMakeLists.txt, in its scope.
find_package(Qt6 6.4 REQUIRED COMPONENTS Widgets)

add_library(tramzel_backend STATIC
    platform/qt/Accessibility.cpp
    platform/qt/Display.cpp
    platform/qt/EndRequests.cpp
    platform/qt/MemoWidget.cpp
    platform/qt/QtApplication.cpp
    platform/qt/QtForm.cpp
    platform/qt/TrackBarWidget.cpp
    platform/qt/Wakeup.cpp
    platform/qt/WaylandTitleBar.cpp)
set_target_properties(tramzel_backend PROPERTIES AUTOMOC ON)
# The display watch reads the X server's events as Qt's X11 platform hands them on.
find_path(XCB_INCLUDE_DIR xcb/xcb.h REQUIRED)
target_include_directories(tramzel_backend PRIVATE ${XCB_INCLUDE_DIR})
target_link_libraries(tramzel_backend PUBLIC tramzel_platform Qt6::Widgets)
# The layer's application object makes the backend's (the two are one layer, in two libraries).
target_link_libraries(tramzel_platform PUBLIC tramzel_backend)

# What the backend makes of window descriptions (.ui files, after `glue`): uic's code for each,
# which builds the window, compiled into `target` with `glue`_qt.cpp, which hands the program
# each layout with its builder.
function(tramzel_backend_layouts target glue)
    qt_wrap_ui(headers ${ARGN})
    target_sources(${target} PRIVATE ${headers} ${glue}_qt.cpp)
    target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR})
endfunction()

# The program's icon `name`, from DIR/hicolor/NxN/`name`.png, as resources of `target`.
function(tramzel_backend_icon target name dir)
    set(files)
    foreach(size 16 32 48 64 128 256)
        list(APPEND files ${dir}/hicolor/${size}x${size}/${name}.png)
    endforeach()
    qt_add_resources(${target} icons PREFIX /icons BASE ${dir} FILES ${files})
endfunction()
