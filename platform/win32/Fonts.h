// The controls' fonts: the layout's font at a screen's dpi, or its substitute where the system
// lacks it.
#pragma once

#include "platform/Layout.h"

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

namespace platform::win32 {

// Fonts a layout may name that the system may lack, each with the font to use instead.
using FontSubstitutes = std::vector<std::pair<std::string, std::string>>;

// `font` at `dpi`, in Cyrillic; the caller deletes it.
HFONT make_font(const Font& font, int dpi, const FontSubstitutes& substitutes);

} // namespace platform::win32
