// Waits for a message box titled TITLE to be shown, and prints what it says, as a person reads
// it: the text of each of its controls that is shown, one a line, in UTF-8 (its buttons' too).
//   box-reader TITLE
// Exit code 0, or 1 with a line on standard error when no such box comes within 60 seconds.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

namespace {

std::string utf8(const std::wstring& text)
{
    int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size, nullptr, nullptr);
    return bytes;
}

BOOL CALLBACK print_control(HWND control, LPARAM)
{
    // A box is made with every button there is, and hides those it does not offer.
    if (!IsWindowVisible(control))
        return TRUE;
    wchar_t text[4096];
    const int length = GetWindowTextW(control, text, static_cast<int>(std::size(text)));
    if (length > 0)
        std::printf("%s\n", utf8(std::wstring(text, static_cast<std::size_t>(length))).c_str());
    return TRUE;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: box-reader TITLE\n");
        return 1;
    }
    // The dialog class every message box is of.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    HWND box = nullptr;
    // Shown once it is made up: its text placed and its buttons chosen.
    while (!(box = FindWindowW(L"#32770", argv[1])) || !IsWindowVisible(box)) {
        if (std::chrono::steady_clock::now() > deadline) {
            std::fprintf(stderr, "box-reader: no box came\n");
            return 1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EnumChildWindows(box, print_control, 0);
    std::fflush(stdout);
    return 0;
}
