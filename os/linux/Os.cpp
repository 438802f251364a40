// The system seam on Linux: processors and the threads held to them, threads' priority, the local
// time, end requests, the terminal and its character set, the program's own path.
#include "os/Os.h"

#include <cerrno>
#include <csignal>
#include <ctime>
#include <clocale>
#include <filesystem>
#include <iconv.h>
#include <langinfo.h>
#include <pthread.h>
#include <sched.h>
#include <sys/syscall.h>
#include <sys/ioctl.h>
#include <system_error>
#include <unistd.h>

namespace platform::os {

ThreadId this_thread()
{
    static thread_local const ThreadId tid = static_cast<ThreadId>(syscall(SYS_gettid));
    return tid;
}

void yield_processor()
{
    sched_yield();
}

bool several_processors()
{
    cpu_set_t allowed;
    return sched_getaffinity(0, sizeof allowed, &allowed) == 0 && CPU_COUNT(&allowed) > 1;
}

namespace {

// Whether `thread` is one of this process's: the number of a thread that has ended may have gone
// to a thread of another program.
bool ours(ThreadId thread)
{
    return syscall(SYS_tgkill, getpid(), static_cast<pid_t>(thread), 0) == 0;
}

} // namespace

bool can_hold_threads()
{
    return true;
}

int current_processor()
{
    return sched_getcpu();
}

bool hold_to_processor(ThreadId thread, int processor)
{
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(processor, &one);
    return ours(thread) && sched_setaffinity(static_cast<pid_t>(thread), sizeof one, &one) == 0;
}

void let_run_anywhere(ThreadId thread)
{
    // The process's set as it is now (a cpuset can change while the program runs): the calling
    // thread is never held, so its own set is the process's.
    cpu_set_t allowed;
    if (ours(thread) && sched_getaffinity(0, sizeof allowed, &allowed) == 0)
        sched_setaffinity(static_cast<pid_t>(thread), sizeof allowed, &allowed);
}

void set_idle_priority(std::thread::native_handle_type thread, bool idle)
{
    sched_param parameter{};
    if (int error = pthread_setschedparam(thread, idle ? SCHED_IDLE : SCHED_OTHER, &parameter))
        throw std::system_error(error, std::generic_category(), "cannot set the thread's priority");
}

void set_own_idle_priority(bool idle)
{
    set_idle_priority(pthread_self(), idle);
}

long local_offset_seconds(std::int64_t unix_seconds)
{
    auto seconds = static_cast<std::time_t>(unix_seconds);
    std::tm local{};
    localtime_r(&seconds, &local);
    return local.tm_gmtoff;
}

void catch_end_requests(void (*handler)(int), bool interrupting)
{
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = interrupting ? 0 : SA_RESTART;
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaction(signal, &action, nullptr);
}

int terminal_columns(int fd)
{
    winsize size{};
    return ioctl(fd, TIOCGWINSZ, &size) == 0 ? size.ws_col : 0;
}

bool catch_terminal_resizes(void (*handler)(int))
{
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    return sigaction(SIGWINCH, &action, nullptr) == 0;
}

void raw_standard_output()
{
    std::signal(SIGPIPE, SIG_IGN);
}

bool reader_gone(int error)
{
    return error == EPIPE;
}

std::unique_ptr<Console> standard_output_console()
{
    return nullptr; // a terminal here takes bytes, and control sequences for its line
}

std::string executable_path()
{
    std::error_code error;
    auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : path.string();
}

namespace {

// Converts one character with `converter` from its initial state; false where it cannot.
bool convert(iconv_t converter, char16_t character, std::string& bytes)
{
    wchar_t in = character;
    char out[32];
    char* in_at = reinterpret_cast<char*>(&in);
    char* out_at = out;
    std::size_t in_left = sizeof in, out_left = sizeof out;
    constexpr std::size_t failed = static_cast<std::size_t>(-1);
    if (converter == reinterpret_cast<iconv_t>(-1))
        return false;
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    if (iconv(converter, &in_at, &in_left, &out_at, &out_left) == failed
        || iconv(converter, nullptr, nullptr, &out_at, &out_left) == failed)
        return false;
    bytes.assign(out, out_at);
    return true;
}

// The locale's character set, exactly and transliterated, from the first call on.
struct LocaleConverters {
    LocaleConverters()
    {
        std::setlocale(LC_CTYPE, "");
        std::string set = nl_langinfo(CODESET);
        exact = iconv_open(set.c_str(), "WCHAR_T");
        if (exact == reinterpret_cast<iconv_t>(-1)) {
            // A set the system cannot convert to: ASCII, which every terminal shows.
            set = "ANSI_X3.4-1968";
            exact = iconv_open(set.c_str(), "WCHAR_T");
        }
        transliterating = iconv_open((set + "//TRANSLIT").c_str(), "WCHAR_T");
    }
    iconv_t exact, transliterating;
};

} // namespace

std::string terminal_bytes(char16_t character, bool& transliterated)
{
    static const LocaleConverters locale;
    std::string bytes;
    transliterated = false;
    if (convert(locale.exact, character, bytes))
        return bytes;
    transliterated = convert(locale.transliterating, character, bytes);
    return transliterated ? bytes : std::string();
}

} // namespace platform::os
