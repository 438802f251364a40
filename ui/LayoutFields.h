// Which fields of the layout each kind of control takes: what every control takes (its place,
// font, colours, visibility, accessible name, whether it takes the focus) and what only some
// kinds can show (a button's shortcut among them). A backend refuses, when it builds the window,
// a layout that sets a field for a control that cannot show it, rather than show the window
// without it.
#pragma once

#include "ui/Layout.h"

#include <span>
#include <string>

namespace platform {

// A field that a backend's controls cannot show as a layout may set it, beyond what a kind
// lacks on every backend: `lacking` when the control at hand sets it so.
struct FieldLack {
    const char* field;
    bool lacking;
};

// Throws std::logic_error, naming the control, the backend and the field, when `control` sets a
// field that its kind lacks on every backend, or else one of `backend_lacks` (the first of them
// that is lacking).
void refuse_what_the_backend_lacks(
    const LayoutControl& control, const std::string& backend, std::span<const FieldLack> backend_lacks = {});

} // namespace platform
