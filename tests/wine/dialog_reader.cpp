// Prints what a dialog box of another program shows a person, once one titled TITLE is on the
// screen: each line of its texts and its buttons' captions, one a line (`text …`, `button …`), in
// UTF-8. Only the controls it shows: a message box is made with every button there is, and hides
// those it does not offer.
//   dialog-reader TITLE
// Exit code 0, or 1 with a line on standard error when no such dialog showed within 60 s.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

namespace {

std::string utf8(const std::wstring& text)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size, nullptr, nullptr);
    return bytes;
}

void print_lines(const char* kind, const std::wstring& text)
{
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(L'\n', start);
        if (end == std::wstring::npos)
            end = text.size();
        std::wstring line = text.substr(start, end - start);
        if (!line.empty() && line.back() == L'\r')
            line.pop_back();
        std::printf("%s %s\n", kind, utf8(line).c_str());
        start = end + 1;
    }
}

BOOL CALLBACK print_control(HWND control, LPARAM)
{
    if (!IsWindowVisible(control))
        return TRUE;
    wchar_t kind[32] = L"";
    GetClassNameW(control, kind, 32);
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
    if (lstrcmpiW(kind, L"Button") == 0)
        print_lines("button", text);
    else if (lstrcmpiW(kind, L"Static") == 0 && !text.empty())
        print_lines("text", text);
    return TRUE;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc != 2) {
        std::fputs("usage: dialog-reader TITLE\n", stderr);
        return 1;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
        // The class of every dialog box Windows makes, message boxes among them; shown once it
        // is made up, its text placed and its buttons chosen.
        HWND dialog = FindWindowW(L"#32770", argv[1]);
        if (dialog != nullptr && IsWindowVisible(dialog)) {
            EnumChildWindows(dialog, print_control, 0);
            std::fflush(stdout);
            return 0;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::fputs("dialog-reader: no such dialog showed\n", stderr);
    return 1;
}
