/*
 * Gathers a window's keys into one list; the entries point at the controls inside `declared`,
 * which must outlive them unmoved.
 */
#include "ui/WindowShortcuts.h"

namespace platform {

std::vector<WindowShortcut> window_shortcuts(const LayoutDescription& declared)
{
    std::vector<WindowShortcut> keys;
    if (declared.close_shortcut)
        keys.push_back({declared.close_shortcut, nullptr});
    for (const LayoutControl& control : declared.controls) {
        if (control.shortcut)
            keys.push_back({control.shortcut, &control});
    }
    return keys;
}

} // namespace platform
