// The controls' fonts: the layout's font at a screen's dpi, or what stands in for it where the
// system lacks it; and which of the forms a box shows characters by its face has.
#pragma once

#include "text/Codec.h"
#include "ui/FontRequest.h"
#include "ui/Layout.h"

#include <windows.h>

#include <vector>

namespace platform::win32 {

using FontStandIns = std::vector<FontStandIn>;

// `font` at `dpi`, in Cyrillic; the caller deletes it.
HFONT make_font(const Font& font, int dpi, const FontStandIns& stand_ins);

// The forms that `font`'s face has glyphs for (GDI draws a missing one as an empty box).
ShownForms forms_in(HFONT font);

} // namespace platform::win32
