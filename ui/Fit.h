// Where a window stands on its screen: at its declared place wherever it fits, moved just enough
// where part of it would be off the screen (a small screen, a large scale), and at the screen's
// top left corner where it is larger than the screen. Every backend places its windows by this.
#pragma once

#include "ui/Layout.h"

namespace platform {

// The place (top left corner) for a window whose outer rectangle, frame and all, is `frame`, on
// a screen whose area for windows (less its panels) is `available`.
Point fitted_place(const Rect& frame, const Rect& available);

} // namespace platform
