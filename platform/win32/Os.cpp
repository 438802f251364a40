#include "platform/Os.h"

#include <windows.h>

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

void set_idle_priority(std::thread::native_handle_type thread, bool idle)
{
    HANDLE handle = reinterpret_cast<HANDLE>(pthread_gethandle(thread));
    if (!SetThreadPriority(handle, idle ? THREAD_PRIORITY_IDLE : THREAD_PRIORITY_NORMAL))
        throw std::system_error(static_cast<int>(GetLastError()), std::system_category(), "cannot set the thread's priority");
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
    HANDLE console = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    if (GetConsoleMode(console, &mode))
        SetConsoleMode(console, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
}

bool reader_gone(int error)
{
    // A pipe whose reader has closed it fails a write with EINVAL on Windows, with EBADF under
    // Wine.
    return error == EPIPE || error == EINVAL || error == EBADF;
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
