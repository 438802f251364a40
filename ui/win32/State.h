// The Win32 backend's state: one object, which the application peer owns and hands to each
// window it makes.
#pragma once

#include "ui/Backend.h"
#include "ui/win32/Accessibility.h"
#include "ui/win32/Fonts.h"

#include <windows.h>

#include <functional>
#include <map>
#include <string>

namespace platform::win32 {

class KeyboardNavigation;

struct State {
    HINSTANCE instance = nullptr;
    // The system's pixels per inch, which a window has until it learns its screen's: the
    // layouts' pixels are at 96, and are scaled to the dpi of the screen each window is on.
    int dpi = 96;
    FontStandIns font_stand_ins;
    // The controls' names for assistive technology: its service is made when the display opens.
    AccessibleNames accessible_names;
    std::u16string icon;
    // The window classes of the program's windows and of the hidden one, named by the product.
    std::u16string form_class;
    std::u16string helper_class;
    // Runs when the session ends, before the process does; `ending` once it has begun.
    std::function<void()> session_ending;
    bool ending = false;
    // The program's windows, for the keys that move between their controls.
    std::map<HWND, KeyboardNavigation*> keyboards;
};

} // namespace platform::win32
