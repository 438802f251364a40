// The keys that work wherever the focus is in a window, as its layout declares them: the one
// that closes the window, and each button's that clicks it. Both backends take them from here.
#pragma once

#include "ui/Layout.h"

#include <vector>

namespace platform {

struct WindowShortcut {
    Shortcut key;
    const LayoutControl* control; // the button it clicks; null for the key that closes the window
};

// The window's keys: its closing's first, then the controls' in the description's order.
std::vector<WindowShortcut> window_shortcuts(const LayoutDescription& declared);

} // namespace platform
