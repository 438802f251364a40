// Keyboard navigation in a window, as Windows' dialog manager does it for its dialogs and a
// window does not by itself: Tab through the layout's tab order, the radio group entered at its
// checked button and walked with the arrows in the screen's order, the focus kept while the
// window is inactive and given back when it is active again, the window's own keys (a button's,
// its closing's) wherever the focus is, and the dialog keys.
#pragma once

#include "ui/win32/State.h"

#include <windows.h>

#include <vector>

namespace platform::win32 {

// A key of the window's own: it clicks `button`, or with none closes the window.
struct WindowKey {
    Shortcut key;
    HWND button;
};

class KeyboardNavigation {
public:
    // `tab_order`: the controls Tab goes through, in order; `radios`: the window's radio
    // buttons, one group; `keys`: the window's own keys.
    KeyboardNavigation(State& state, HWND window, std::vector<HWND> tab_order, std::vector<HWND> radios,
        std::vector<WindowKey> keys);
    ~KeyboardNavigation();
    KeyboardNavigation(const KeyboardNavigation&) = delete;
    KeyboardNavigation& operator=(const KeyboardNavigation&) = delete;

    // Moves the focus to the next control that Tab reaches from the focused one (the previous
    // with Shift).
    void tab(bool backward);
    // An arrow key on a radio button selects the next of the window's radio buttons in their
    // order on the screen (the previous with Left and Up), round from the last to the first, and
    // clicks it as the user would; gives whether `from` was one.
    bool arrow(HWND from, bool backward);
    // The window goes inactive: the control that has the focus is kept in mind.
    void keep_focus();
    // The window is active again, or has the focus: the kept control gets it back; where that
    // control is hidden or disabled now, the next tab stop after it that can take it; one that
    // kept none (it opens) gives it to its first tab stop.
    void give_focus_back();
    // A key pressed (WM_KEYDOWN, WM_SYSKEYDOWN with Alt) that is one of the window's own works
    // it, as a click on its button or on the close button does; gives whether it was one.
    bool window_key(WPARAM virtual_key);

private:
    HWND tab_stop_after(HWND from, bool backward) const;
    bool unchecked_radio(HWND control) const;

    State& state_;
    HWND window_;
    std::vector<HWND> tab_order_;
    std::vector<HWND> radios_;
    std::vector<WindowKey> keys_;
    HWND focused_ = nullptr;
};

// Lets the window that `message` is for handle the keys that move between its controls (Tab,
// the arrows among radio buttons, the dialog keys); gives whether it did.
bool dialog_message(const State& state, MSG& message);

} // namespace platform::win32
