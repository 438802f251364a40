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
    // The system's pixels per inch, which a window has until it learns its screen's: the
    // layouts' pixels are at 96, and are scaled to the dpi of the screen each window is on.
    int dpi = 96;
    std::vector<std::pair<std::string, std::string>> font_substitutes;
    std::u16string icon;
};

Environment& environment();

inline int scaled(int pixels, int dpi)
{
    return MulDiv(pixels, dpi, 96);
}

std::unique_ptr<FormPeer> make_form(const WindowLayout& layout, std::function<void()> close_requested);
// The window of a form that make_form made, and the window of one of its controls.
HWND window_of(const FormPeer& form);
HWND window_of(const ControlPeer& control);

// The session is ending, and the system ends the process as soon as the window told of it
// returns: the program ends here and now, as when its main window is closed, and with the same
// exit code. Any of the program's windows may be the one told first.
void end_with_the_session();

// Lets the window that `message` is for handle the keys that move between its controls (Tab,
// the arrows among radio buttons); gives whether it did.
bool dialog_message(MSG& message);

} // namespace platform::win32
