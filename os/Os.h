// The few things the layer asks of the operating system itself, below any window toolkit: one
// implementation per system (os/linux/, os/windows/).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

namespace platform::os {

// A thread as the system numbers it.
using ThreadId = std::int64_t;
ThreadId this_thread();

// Gives the processor up to any thread that wants it, and comes back at once if none does.
void yield_processor();
// Whether this process may run on more than one processor.
bool several_processors();

// Whether this system lets the program hold a thread to one processor.
bool can_hold_threads();
// The processor the calling thread runs on, or -1 where the system does not say.
int current_processor();
// Holds `thread`, one of this process's, to `processor` until it is let run anywhere again.
// Gives false where the system refuses (a processor the process may not use, a thread that has
// ended) or cannot hold threads at all.
bool hold_to_processor(ThreadId thread, int processor);
// Lets `thread`, one of this process's, run on any processor the process may run on now.
void let_run_anywhere(ThreadId thread);

// Makes `thread` run only when nothing else wants the processor, or at the normal priority.
// Throws std::system_error when the system refuses.
void set_idle_priority(std::thread::native_handle_type thread, bool idle);
// The same for the calling thread.
void set_own_idle_priority(bool idle);

// What the local time is ahead of UTC at `unix_seconds`, in seconds.
long local_offset_seconds(std::int64_t unix_seconds);

// From now on `handler` runs, as a signal handler, when another program or the terminal asks
// this one to end by a signal: on Linux SIGTERM (a session logging out), SIGINT (Ctrl+C) and
// SIGHUP (the terminal closing); on Windows a console's Ctrl+C and Ctrl+Break. With
// `interrupting`, a wait or a write that a request comes in during is cut short; without, it
// goes on.
void catch_end_requests(void (*handler)(int), bool interrupting);

// The terminal on `fd`: how many columns wide it is; 0 when it is none or does not say.
int terminal_columns(int fd);
// From now on `handler` runs, as a signal handler, when the terminal changes its size. Gives
// false where the system does not say so: the caller then looks for itself.
bool catch_terminal_resizes(void (*handler)(int));
// Makes standard output write bytes as they are, and makes a write whose reader has gone fail
// with an error rather than end the program by a signal.
void raw_standard_output();
// Whether `error`, from a write to standard output, says that its reader has gone.
bool reader_gone(int error);

// The bytes that show `character` on a terminal of the user's locale: in the character set of
// its LC_CTYPE, which this sets for the process from the environment. Where the set lacks the
// character, its transliteration, with `transliterated` set; empty where there is none. Windows'
// consoles take characters (Console); a terminal that takes bytes there gets UTF-8.
std::string terminal_bytes(char16_t character, bool& transliterated);

// A console of the system's own on standard output (Windows'): it takes characters, not bytes
// (bytes it would show through its code page), and a line is redrawn in place through its own
// calls. A terminal that takes bytes (Linux's), a pipe or a file is none: those get bytes.
class Console {
public:
    virtual ~Console() = default;
    // Writes `text` where the cursor is, as a terminal would; false once the console is gone.
    virtual bool write(std::u16string_view text) = 0;
    // Shows `text` as the whole of the line the cursor was on when the console was found, from
    // its first column, with the cursor hidden: nothing wraps or scrolls, and what the line held
    // beyond `text` is cleared. False once the console is gone.
    virtual bool show_line(std::u16string_view text) = 0;
    // Clears that line and puts the cursor back, shown, at its start.
    virtual void end_line() = 0;
};
// The console on standard output, or none.
std::unique_ptr<Console> standard_output_console();

// The running program's file, or an empty path when the system does not say.
std::string executable_path();

} // namespace platform::os
