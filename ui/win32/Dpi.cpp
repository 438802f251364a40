// The screens' dpi, as far as the running system tells it.
#include "ui/win32/Dpi.h"

namespace platform::win32 {

namespace {

// What Windows 10 and later tell of a window's own dpi, looked up by name so that the program
// still starts on older systems, which have one dpi for every screen.
template <class Function>
Function* user32_function(const char* name)
{
    return reinterpret_cast<Function*>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), name)));
}

} // namespace

int system_dpi()
{
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi;
}

int window_dpi(HWND window, int otherwise)
{
    static auto* dpi_for_window = user32_function<UINT WINAPI(HWND)>("GetDpiForWindow");
    const UINT dpi = dpi_for_window ? dpi_for_window(window) : 0;
    return dpi ? static_cast<int>(dpi) : otherwise;
}

void adjust_window_rect(RECT& client, DWORD style, int dpi)
{
    static auto* adjust_for_dpi = user32_function<BOOL WINAPI(RECT*, DWORD, BOOL, DWORD, UINT)>("AdjustWindowRectExForDpi");
    if (!adjust_for_dpi || !adjust_for_dpi(&client, style, FALSE, 0, static_cast<UINT>(dpi)))
        AdjustWindowRectEx(&client, style, FALSE, 0);
}

} // namespace platform::win32
