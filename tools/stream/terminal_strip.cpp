#include "terminal_strip.h"

#include "src/letters/StreamRules.h"
#include "encoding.h"
#include "runtime/Clock.h"
#include "os/Os.h"
#include "stream_source.h"
#include "write_all.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <ctime>
#include <cstring>
#include <iterator>
#include <memory>
#include <string_view>
#include <utility>
#include <unistd.h>

namespace {

constexpr std::size_t strip_length = stream_rules::strip_width;
constexpr double frame_days = 1.0 / 60 / 86'400;

volatile std::sig_atomic_t ending = 0;
volatile std::sig_atomic_t resized = 0;

void on_end_request(int)
{
    ending = 1;
}

void on_resize(int)
{
    resized = 1;
}

// How many of the strip's characters fit on one line of the terminal: a longer line would wrap,
// and each redraw would leave its first row behind.
std::size_t shown_length()
{
    const int columns = platform::os::terminal_columns(STDOUT_FILENO);
    return columns > 0 ? std::min<std::size_t>(strip_length, static_cast<std::size_t>(columns)) : strip_length;
}

// Writes all of `text`; false once the terminal is gone.
bool write_all(std::string_view text)
{
    return ::write_all(STDOUT_FILENO, text, [] { return ending != 0; }) == 0;
}

// At most a second at a time: the clock may be set back, or a signal may come meanwhile.
void sleep_days(double days)
{
    timespec pause{0, static_cast<long>(std::clamp(days * 86'400, 0.0, 0.999) * 1e9)};
    nanosleep(&pause, nullptr); // a signal cuts it short
}

// Draws the strip's last `length` characters in place, on a terminal that takes bytes: through
// its control sequences.
class TerminalLine {
public:
    // Each byte as the window's boxes show it (control codes, which a terminal would act on, by
    // their pictures), in the terminal's character set, so that each takes one column.
    TerminalLine() : shown_(terminal_bytes_of(platform::cp1251_shown, true))
    {
        alive_ = write_all("\x1b[?25l\x1b[?7l"); // no cursor jumping along the line, no wrapping
    }

    ~TerminalLine()
    {
        // The line back clean, wrapping on and the cursor shown: the shell's prompt comes up
        // where the strip was.
        write_all("\r\x1b[J\x1b[?7h\x1b[?25h");
    }

    // After a resize. The terminal does not wrap the line: a frame drawn for the old width may
    // still be on its way when the terminal shrinks. And the cursor is kept at the start of the
    // line, where a terminal that rewraps its lines on a resize keeps it too: from there a
    // redraw after a resize first erases whatever the old line has become, one row or several.
    void resized() { erase_ = true; }

    bool show(const char* strip, std::size_t length)
    {
        constexpr std::string_view after_resize = "\x1b[J";
        char line[1 + after_resize.size() + 4 * strip_length + 1] = {'\r'};
        char* at = line + 1;
        if (std::exchange(erase_, false))
            at = std::copy(after_resize.begin(), after_resize.end(), at);
        at += encode(shown_, strip, length, at);
        *at++ = '\r';
        return alive_ = alive_ && write_all({line, static_cast<std::size_t>(at - line)});
    }

private:
    const BytesTable shown_;
    bool alive_;
    bool erase_ = false;
};

// The same on a console of the system's own, through its calls: the whole line is written
// each time, so a resize needs nothing more.
class ConsoleLine {
public:
    explicit ConsoleLine(std::unique_ptr<platform::os::Console> console) : console_(std::move(console)) {}
    ~ConsoleLine() { console_->end_line(); }

    void resized() {}

    bool show(const char* strip, std::size_t length)
    {
        char16_t line[strip_length];
        std::transform(strip, strip + length, line,
            [](char byte) { return platform::cp1251_shown(static_cast<unsigned char>(byte)); });
        return console_->show_line({line, length});
    }

private:
    std::unique_ptr<platform::os::Console> console_;
};

template <class Line>
void run_strip(Line& line, StreamSource& source, double period, bool resizes_said)
{
    char strip[strip_length];
    std::fill(std::begin(strip), std::end(strip), '_');
    char fresh[strip_length];
    std::size_t length = shown_length();
    bool alive = true, changed = true;
    TDateTime TMax = Now() + stream_rules::starting_period;
    while (alive && !ending) {
        if (resized || (!resizes_said && shown_length() != length)) {
            resized = 0;
            length = shown_length();
            line.resized();
            changed = true;
        }
        TDateTime now = Now();
        if (now - TMax > 0) {
            // Every character due since the last frame, as the window's ticks would add them
            // one each; of a long run only the last hundred can be seen.
            double due = std::ceil((now - TMax) / period);
            TMax += due * period;
            std::size_t count = due < strip_length ? static_cast<std::size_t>(due) : strip_length;
            source.Fill(fresh, count);
            std::memmove(strip, strip + count, strip_length - count);
            std::memcpy(strip + strip_length - count, fresh, count);
            changed = true;
        }
        if (changed) {
            alive = line.show(strip + strip_length - length, length);
            changed = false;
        }
        sleep_days(std::max(frame_days, TMax - Now()));
    }
}

} // namespace

int show_strip(StreamSource& source, double period)
{
    // A request cuts the pause between frames short.
    platform::os::catch_end_requests(on_end_request, true);
    // Where the system does not say that the terminal changed its size, every frame looks.
    const bool resizes_said = platform::os::catch_terminal_resizes(on_resize);
    platform::os::raw_standard_output();
    if (auto console = platform::os::standard_output_console()) {
        ConsoleLine line(std::move(console));
        run_strip(line, source, period, resizes_said);
    } else {
        TerminalLine line;
        run_strip(line, source, period, resizes_said);
    }
    return 0;
}
