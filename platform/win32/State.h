// The Win32 backend's state: one object, which the application peer owns and hands to each
// window it makes.
#pragma once

#include "platform/Backend.h"
#include "platform/win32/Fonts.h"

#include <windows.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace platform::win32 {

class KeyboardNavigation;

struct State {
    HINSTANCE instance = nullptr;
    // The system's pixels per inch, which a window has until it learns its screen's: the
    // layouts' pixels are at 96, and are scaled to the dpi of the screen each window is on.
    int dpi = 96;
    FontSubstitutes font_substitutes;
    std::u16string icon;
    // Runs when the session ends, before the process does; `ending` once it has begun.
    std::function<void()> session_ending;
    bool ending = false;
    // The program's windows, for the keys that move between their controls.
    std::map<HWND, KeyboardNavigation*> keyboards;
};

std::unique_ptr<FormPeer> make_form(State& state, const WindowLayout& layout, std::function<void()> close_requested);

// The session is ending, and the system ends the process as soon as the window told of it
// returns: the program ends here and now, as when its main window is closed, and with the same
// exit code. Any of the program's windows may be the one told first.
void end_with_the_session(State& state);

} // namespace platform::win32
