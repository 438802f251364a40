// A key that works a control (a button's click) or a window (its closing) wherever the focus is
// in the window, as a layout declares it, and its name, which both backends use: Qt reads its
// key sequence from it, and assistive technology is told it.
#pragma once

#include <string>

namespace platform {

// A capital letter or a digit as itself, a function key by its number, or Escape; with the
// modifiers held.
struct Shortcut {
    enum class Key { none, character, function, escape };
    Key key = Key::none;
    int code = 0; // the character ('U'), or the function key's number (1 for F1)
    bool control = false;
    bool shift = false;
    bool alt = false;

    explicit operator bool() const { return key != Key::none; }
};

// The key's name as people read it on a menu, and as Qt writes a key sequence's portable text:
// "Ctrl+U", "F1", "Esc"; empty for none.
std::string shortcut_text(const Shortcut& shortcut);

} // namespace platform
