// What the Qt backend does differently on Wayland, where the compositor has the last word on a
// window's size and state.
#pragma once

class QWidget;

namespace platform::qt {

// Whether the program runs on Wayland.
bool on_wayland();

// Keeps `window` at its present size: on X11 a fixed one, which a window manager does not change;
// on Wayland its least, so that where a compositor puts it in a state of another size
// (maximised, full screen) it takes that size, the form in place at its top left on the window's
// colour, and comes back to its own size after.
void fix_size(QWidget& window);

} // namespace platform::qt
