// The system seam on Windows: processors and the threads held to them, threads' priority, the
// local time, end requests, the console and its code page, the program's own path.
#include "os/Os.h"

#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <io.h>
#include <ctime>
#include <pthread.h>
#include <system_error>

namespace platform::os {

ThreadId this_thread()
{
    return static_cast<ThreadId>(GetCurrentThreadId());
}

void yield_processor()
{
    SwitchToThread();
}

bool several_processors()
{
    DWORD_PTR process = 0, system = 0;
    if (!GetProcessAffinityMask(GetCurrentProcess(), &process, &system))
        return false;
    return (process & (process - 1)) != 0;
}

bool can_hold_threads()
{
    return true;
}

int current_processor()
{
    return static_cast<int>(GetCurrentProcessorNumber());
}

namespace {

// `thread`, opened to set the processors it may run on, if it is one of this process's: the
// number of a thread that has ended may have gone to another program's.
HANDLE open_own_thread(ThreadId thread)
{
    HANDLE handle = OpenThread(THREAD_SET_INFORMATION | THREAD_QUERY_INFORMATION, FALSE, static_cast<DWORD>(thread));
    if (handle && GetProcessIdOfThread(handle) != GetCurrentProcessId()) {
        CloseHandle(handle);
        return nullptr;
    }
    return handle;
}

} // namespace

bool hold_to_processor(ThreadId thread, int processor)
{
    if (processor < 0 || processor >= static_cast<int>(8 * sizeof(DWORD_PTR)))
        return false;
    HANDLE handle = open_own_thread(thread);
    if (!handle)
        return false;
    const bool held = SetThreadAffinityMask(handle, DWORD_PTR{1} << processor) != 0;
    CloseHandle(handle);
    return held;
}

void let_run_anywhere(ThreadId thread)
{
    HANDLE handle = open_own_thread(thread);
    if (!handle)
        return;
    DWORD_PTR process = 0, system = 0;
    if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system))
        SetThreadAffinityMask(handle, process);
    CloseHandle(handle);
}

namespace {

void set_priority(HANDLE thread, bool idle)
{
    if (!SetThreadPriority(thread, idle ? THREAD_PRIORITY_IDLE : THREAD_PRIORITY_NORMAL))
        throw std::system_error(static_cast<int>(GetLastError()), std::system_category(), "cannot set the thread's priority");
}

} // namespace

void set_idle_priority(std::thread::native_handle_type thread, bool idle)
{
    set_priority(reinterpret_cast<HANDLE>(pthread_gethandle(thread)), idle);
}

void set_own_idle_priority(bool idle)
{
    set_priority(GetCurrentThread(), idle);
}

long local_offset_seconds(std::int64_t unix_seconds)
{
    const __time64_t seconds = unix_seconds;
    std::tm local{};
    _localtime64_s(&local, &seconds);
    // The local calendar time read as UTC, less the moment itself.
    return static_cast<long>(_mkgmtime64(&local) - seconds);
}

void catch_end_requests(void (*handler)(int), bool /*interrupting*/)
{
    // A console's Ctrl+C and Ctrl+Break; a window program is asked to end by its windows'
    // messages instead.
    std::signal(SIGINT, handler);
    std::signal(SIGBREAK, handler);
    std::signal(SIGTERM, handler);
}

int terminal_columns(int fd)
{
    CONSOLE_SCREEN_BUFFER_INFO console;
    HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    if (!GetConsoleScreenBufferInfo(handle, &console))
        return 0;
    return console.srWindow.Right - console.srWindow.Left + 1;
}

bool catch_terminal_resizes(void (*)(int))
{
    return false;
}

void raw_standard_output()
{
    _setmode(_fileno(stdout), _O_BINARY);
}

bool reader_gone(int error)
{
    // A pipe whose reader has closed it fails a write with EINVAL on Windows, with EBADF under
    // Wine.
    return error == EPIPE || error == EINVAL || error == EBADF;
}

std::string terminal_bytes(char16_t character, bool& transliterated)
{
    transliterated = false;
    const wchar_t text = character;
    char bytes[4];
    const int length = WideCharToMultiByte(CP_UTF8, 0, &text, 1, bytes, sizeof bytes, nullptr, nullptr);
    return std::string(bytes, static_cast<std::size_t>(std::max(length, 0)));
}

namespace {

// The console's screen buffer, written through its own calls: WriteConsoleW for text at the
// cursor, and, for the line drawn in place, writes at the line's cells, which move no cursor
// and so never wrap or scroll (the control sequences a terminal takes are not understood by
// every console: Wine's shows them as text).
class WindowsConsole final : public Console {
public:
    explicit WindowsConsole(HANDLE screen) : screen_(screen)
    {
        CONSOLE_SCREEN_BUFFER_INFO buffer;
        if (GetConsoleScreenBufferInfo(screen_, &buffer))
            row_ = buffer.dwCursorPosition.Y;
        cursor_known_ = GetConsoleCursorInfo(screen_, &cursor_);
    }

    bool write(std::u16string_view text) override
    {
        // In pieces: older consoles refuse a write larger than their 64 KiB buffer of calls.
        constexpr std::size_t piece = 8192;
        for (std::size_t done = 0; done < text.size();) {
            DWORD count = static_cast<DWORD>(std::min(piece, text.size() - done)), written = 0;
            if (!WriteConsoleW(screen_, reinterpret_cast<const wchar_t*>(text.data() + done), count, &written, nullptr)
                || written == 0)
                return false;
            done += written;
        }
        return true;
    }

    bool show_line(std::u16string_view text) override
    {
        if (cursor_known_ && cursor_.bVisible) {
            CONSOLE_CURSOR_INFO hidden = cursor_;
            hidden.bVisible = FALSE;
            SetConsoleCursorInfo(screen_, &hidden);
        }
        CONSOLE_SCREEN_BUFFER_INFO buffer;
        if (!GetConsoleScreenBufferInfo(screen_, &buffer))
            return false;
        const DWORD width = static_cast<DWORD>(buffer.dwSize.X);
        const DWORD shown = std::min(width, static_cast<DWORD>(text.size()));
        DWORD written = 0;
        if (!WriteConsoleOutputCharacterW(screen_, reinterpret_cast<const wchar_t*>(text.data()), shown, {0, row_}, &written))
            return false;
        return shown == width
            || FillConsoleOutputCharacterW(screen_, L' ', width - shown, {static_cast<SHORT>(shown), row_}, &written);
    }

    void end_line() override
    {
        show_line({});
        SetConsoleCursorPosition(screen_, {0, row_});
        if (cursor_known_)
            SetConsoleCursorInfo(screen_, &cursor_);
        // A write through the console brings a Unix terminal that Wine shows it on up to date
        // before the program ends (changes to the cells alone it shows later).
        write(u"\r");
    }

private:
    HANDLE screen_;
    SHORT row_ = 0;
    CONSOLE_CURSOR_INFO cursor_{};
    bool cursor_known_ = false;
};

} // namespace

std::unique_ptr<Console> standard_output_console()
{
    HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    if (!GetConsoleMode(output, &mode))
        return nullptr;
    return std::make_unique<WindowsConsole>(output);
}

std::string executable_path()
{
    wchar_t path[MAX_PATH];
    DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    if (length == 0 || length == MAX_PATH)
        return {};
    int size = WideCharToMultiByte(CP_UTF8, 0, path, static_cast<int>(length), nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, path, static_cast<int>(length), utf8.data(), size, nullptr, nullptr);
    return utf8;
}

} // namespace platform::os
