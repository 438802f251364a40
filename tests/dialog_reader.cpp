// Prints what a dialog box of another program shows a person, once one titled TITLE is on the
// screen: its texts and its buttons' captions, one a line (`text …`, `button …`), in UTF-8.
//   dialog-reader TITLE
// Exit code 0, or 1 with a line on standard error when no such dialog showed within 20 s.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

namespace {

std::string utf8(const std::wstring &text)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(size, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size, nullptr, nullptr);
    return bytes;
}

// A text of several lines on one.
std::wstring one_line(std::wstring text)
{
    for (auto &c : text)
        if (c == L'\r' || c == L'\n')
            c = L' ';
    return text;
}

BOOL CALLBACK print_control(HWND control, LPARAM)
{
    wchar_t kind[32] = L"";
    GetClassNameW(control, kind, 32);
    std::wstring text(GetWindowTextLengthW(control) + 1, L'\0');
    text.resize(GetWindowTextW(control, text.data(), static_cast<int>(text.size())));
    if (lstrcmpiW(kind, L"Button") == 0)
        std::printf("button %s\n", utf8(text).c_str());
    else if (lstrcmpiW(kind, L"Static") == 0 && !text.empty())
        std::printf("text %s\n", utf8(one_line(text)).c_str());
    return TRUE;
}

} // namespace

int wmain(int argc, wchar_t **argv)
{
    if (argc != 2) {
        std::fputs("usage: dialog-reader TITLE\n", stderr);
        return 1;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        // The class of every dialog box Windows makes, message boxes among them.
        HWND dialog = FindWindowW(L"#32770", argv[1]);
        if (dialog != nullptr && IsWindowVisible(dialog)) {
            EnumChildWindows(dialog, print_control, 0);
            return 0;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::fputs("dialog-reader: no such dialog showed\n", stderr);
    return 1;
}
