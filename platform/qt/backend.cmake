# The Qt 6 backend (Linux): everything of the layer that touches Qt, X11 or Wayland.
# Included by the top CMakeLists.txt, in its scope.
find_package(Qt6 6.4 REQUIRED COMPONENTS Widgets)

add_library(tramzel_backend STATIC
    platform/qt/Accessibility.cpp
    platform/qt/ActivationReturn.cpp
    platform/qt/Display.cpp
    platform/qt/EndRequests.cpp
    platform/qt/LineWidget.cpp
    platform/qt/MemoWidget.cpp
    platform/qt/QtApplication.cpp
    platform/qt/QtForm.cpp
    platform/qt/TrackBarWidget.cpp
    platform/qt/Wakeup.cpp
    platform/qt/Wayland.cpp
    platform/qt/WaylandTitleBar.cpp)
set_target_properties(tramzel_backend PROPERTIES AUTOMOC ON)
# The display watch reads the X server's events as Qt's X11 platform hands them on.
find_path(XCB_INCLUDE_DIR xcb/xcb.h REQUIRED)
target_include_directories(tramzel_backend PRIVATE ${XCB_INCLUDE_DIR})
target_link_libraries(tramzel_backend PUBLIC tramzel_chars Qt6::Widgets)

# The program's icon `name`, from DIR/hicolor/NxN/`name`.png, as resources of `target`.
function(tramzel_backend_icon target name dir)
    set(files)
    foreach(size 16 32 48 64 128 256)
        list(APPEND files ${dir}/hicolor/${size}x${size}/${name}.png)
    endforeach()
    qt_add_resources(${target} icons PREFIX /icons BASE ${dir} FILES ${files})
endfunction()
