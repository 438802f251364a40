// The screens' dpi: the layouts' pixels are at 96 and are scaled to the dpi of the screen each
// window is on, which Windows 10 and later tell per window.
#pragma once

#include <windows.h>

namespace platform::win32 {

inline int scaled(int pixels, int dpi)
{
    return MulDiv(pixels, dpi, 96);
}

// The system's dpi, which a window has until it learns its screen's.
int system_dpi();

// The dpi of the screen `window` is on; `otherwise` where the system does not tell.
int window_dpi(HWND window, int otherwise);

// `client` grown by the frame that a window of `style` has at `dpi`.
void adjust_window_rect(RECT& client, DWORD style, int dpi);

} // namespace platform::win32
