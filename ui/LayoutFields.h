// Which fields of the layout each kind of control takes: what every control takes (its place,
// font, colours, visibility, accessible name, whether it takes the focus) and what only some
// kinds can show (a button's shortcut among them). A backend refuses, when it builds the window, a layout that sets a field for a
// control that cannot show it, rather than show the window without it.
#pragma once

#include "ui/Layout.h"

namespace platform {

// The first field that `control` sets although a control of its kind cannot show it, or null.
const char* field_the_kind_lacks(const LayoutControl& control);

} // namespace platform
