// Runs a program in a console of its own, COLUMNS wide and 25 rows high, in which LINES lines
// (`line 1`, `line 2`...) were written first, as a shell's earlier commands leave them, and
// prints what the console shows, as a person would read it off the screen: each row of the
// screen buffer, in UTF-8.
//   console-reader COLUMNS LINES once PROGRAM [ARGUMENTS...]
//       prints the screen once the program has ended;
//   console-reader COLUMNS LINES moving PROGRAM [ARGUMENTS...]
//       prints the screen twice while the program keeps changing the row the cursor was on as
//       it started, then ends the program with Ctrl+C and prints the screen it leaves.
// Each screen comes as `screen`, `exit CODE` (or `running`), `cursor COLUMN ROW shown|hidden`,
// and the rows, each `|ROW|`. Exit code 0, or 1 with a line on standard error.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace {

HANDLE report = INVALID_HANDLE_VALUE;
// The program, once started: a failure ends it too, since it holds the report's pipe open.
HANDLE started = nullptr;

void say(const std::string& text)
{
    DWORD written = 0;
    WriteFile(report, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "console-reader: %s (error %lu)\n", what, GetLastError());
    if (started)
        TerminateProcess(started, 1);
    std::exit(1);
}

std::string utf8(const std::wstring& text)
{
    int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size, nullptr, nullptr);
    return bytes;
}

std::vector<std::wstring> rows(HANDLE screen)
{
    CONSOLE_SCREEN_BUFFER_INFO buffer;
    if (!GetConsoleScreenBufferInfo(screen, &buffer))
        fail("cannot read the screen buffer");
    std::vector<std::wstring> shown;
    for (SHORT row = 0; row < buffer.dwSize.Y; ++row) {
        std::wstring text(static_cast<std::size_t>(buffer.dwSize.X), L' ');
        DWORD read = 0;
        if (!ReadConsoleOutputCharacterW(screen, text.data(), buffer.dwSize.X, {0, row}, &read))
            fail("cannot read a row");
        text.resize(read);
        shown.push_back(text);
    }
    return shown;
}

// Prints the screen and gives the rows it printed.
std::vector<std::wstring> print_screen(HANDLE screen, HANDLE process)
{
    CONSOLE_SCREEN_BUFFER_INFO buffer;
    CONSOLE_CURSOR_INFO cursor;
    if (!GetConsoleScreenBufferInfo(screen, &buffer) || !GetConsoleCursorInfo(screen, &cursor))
        fail("cannot read the cursor");
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(process, &code);
    char head[96];
    if (code == STILL_ACTIVE)
        std::snprintf(head, sizeof head, "screen\nrunning\n");
    else
        std::snprintf(head, sizeof head, "screen\nexit %lu\n", code);
    std::string text = head;
    std::snprintf(head, sizeof head, "cursor %d %d %s\n", buffer.dwCursorPosition.X, buffer.dwCursorPosition.Y,
        cursor.bVisible ? "shown" : "hidden");
    text += head;
    const std::vector<std::wstring> shown = rows(screen);
    for (const std::wstring& row : shown) {
        text += '|';
        text += utf8(row);
        text += "|\n";
    }
    say(text);
    return shown;
}

// Waits, for at most `seconds`, until `done()`.
template <class Condition>
bool within(double seconds, Condition done)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 5)
        fail("usage: console-reader COLUMNS LINES once|moving PROGRAM [ARGUMENTS...]");
    const SHORT columns = static_cast<SHORT>(std::wcstol(argv[1], nullptr, 10));
    const long lines = std::wcstol(argv[2], nullptr, 10);
    const bool moving = std::wstring(argv[3]) == L"moving";
    report = GetStdHandle(STD_OUTPUT_HANDLE);

    FreeConsole();
    if (!AllocConsole())
        fail("cannot open a console");
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    HANDLE screen = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
        &inherited, OPEN_EXISTING, 0, nullptr);
    HANDLE keyboard = CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
        &inherited, OPEN_EXISTING, 0, nullptr);
    if (screen == INVALID_HANDLE_VALUE || keyboard == INVALID_HANDLE_VALUE)
        fail("cannot open the console's buffers");
    // The window first, so that it always fits in the buffer.
    SMALL_RECT window{0, 0, 19, 9};
    SetConsoleWindowInfo(screen, TRUE, &window);
    if (!SetConsoleScreenBufferSize(screen, {columns, 25}))
        fail("cannot size the screen buffer");
    window = {0, 0, static_cast<SHORT>(columns - 1), 24};
    if (!SetConsoleWindowInfo(screen, TRUE, &window))
        fail("cannot size the console's window");

    for (long line = 1; line <= lines; ++line) {
        const std::wstring text = L"line " + std::to_wstring(line) + L"\r\n";
        DWORD written = 0;
        if (!WriteConsoleW(screen, text.data(), static_cast<DWORD>(text.size()), &written, nullptr))
            fail("cannot write the lines before");
    }
    CONSOLE_SCREEN_BUFFER_INFO before;
    if (!GetConsoleScreenBufferInfo(screen, &before))
        fail("cannot read the cursor");
    const SHORT row = before.dwCursorPosition.Y;

    std::wstring command;
    for (int i = 4; i < argc; ++i) {
        command += i > 4 ? L" \"" : L"\"";
        command += argv[i];
        command += L'"';
    }
    STARTUPINFOW start{};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdInput = keyboard;
    start.hStdOutput = start.hStdError = screen;
    PROCESS_INFORMATION program{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &start, &program))
        fail("cannot start the program");
    started = program.hProcess;
    // Ctrl+C goes to every program of the console: this one lets it pass (only once the
    // program has started, which would inherit that).
    SetConsoleCtrlHandler(nullptr, TRUE);
    auto ended = [&] { return WaitForSingleObject(program.hProcess, 0) == WAIT_OBJECT_0; };

    if (!moving) {
        if (!within(60, ended))
            fail("the program did not end");
        print_screen(screen, program.hProcess);
        return 0;
    }
    // Two screens in which the cursor's row is filled and differs: the program is drawing. The
    // second is told from the first as printed, the program having drawn on since the wait.
    if (!within(60, [&] {
            const std::wstring shown = rows(screen)[row];
            return shown.find_first_not_of(L' ') != shown.npos && shown.find(L'_') == shown.npos;
        }))
        fail("the program drew no line without its starting underscores on the cursor's row");
    const std::wstring first = print_screen(screen, program.hProcess)[row];
    if (!within(60, [&] { return rows(screen)[row] != first; }))
        fail("the cursor's row did not change");
    print_screen(screen, program.hProcess);
    if (!GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0))
        fail("cannot send Ctrl+C");
    if (!within(30, ended))
        fail("the program did not end on Ctrl+C");
    print_screen(screen, program.hProcess);
    return 0;
}
