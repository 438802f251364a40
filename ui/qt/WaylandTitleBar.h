// The title bar a window draws itself on Wayland. Qt's own there (drawn by the program, since
// compositors such as weston draw none) always offers minimise and maximise: a window of fixed
// size has nothing to show in a maximised one, and a minimised window cannot be brought back
// where the compositor has no task bar. A window whose layout asks for the system
// menu and close only gets this bar instead: the icon, the title and a close button, and
// dragging the bar moves the window.
#pragma once

class QWidget;

namespace platform::qt {

// Makes `window` frameless to Qt and puts the bar above its contents, which move down by the
// bar's height, as the window grows by it. Called once, before the window's size is fixed.
void add_title_bar(QWidget& window);

} // namespace platform::qt
