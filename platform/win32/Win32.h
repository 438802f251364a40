// What the Win32 backend's application and windows share.
#pragma once

#include "platform/Backend.h"

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

namespace platform::win32 {

struct Environment {
    HINSTANCE instance = nullptr;
    // The screen's pixels per inch: the layouts' pixels are at 96, and are scaled to this.
    int dpi = 96;
    std::vector<std::pair<std::string, std::string>> font_substitutes;
    std::u16string icon;
};

Environment& environment();

inline int scaled(int pixels)
{
    return MulDiv(pixels, environment().dpi, 96);
}

std::unique_ptr<FormPeer> make_form(const WindowLayout& layout, std::function<void()> close_requested);

// Lets the window that `message` is for handle the keys that move between its controls (Tab,
// the arrows among radio buttons); gives whether it did.
bool dialog_message(MSG& message);

} // namespace platform::win32
