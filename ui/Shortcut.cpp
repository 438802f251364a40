/*
 * Builds a shortcut's name by putting the modifiers held, in a fixed order, before the key's own
 * name.
 */
#include "ui/Shortcut.h"

namespace platform {

std::string shortcut_text(const Shortcut& shortcut)
{
    if (!shortcut)
        return {};
    std::string text;
    if (shortcut.control)
        text += "Ctrl+";
    if (shortcut.alt)
        text += "Alt+";
    if (shortcut.shift)
        text += "Shift+";
    switch (shortcut.key) {
    case Shortcut::Key::character: text += static_cast<char>(shortcut.code); break;
    // The number goes through to_string, since adding the int itself would append a single
    // character of that code.
    case Shortcut::Key::function: text += 'F'; text += std::to_string(shortcut.code); break;
    case Shortcut::Key::escape: text += "Esc"; break;
    case Shortcut::Key::none: break;
    }
    return text;
}

} // namespace platform
