#include "terminal_strip.h"

#include "platform/Clock.h"
#include "stream_source.h"
#include "utf8.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <ctime>
#include <cstring>
#include <iterator>
#include <string_view>
#include <unistd.h>

namespace {

constexpr std::size_t strip_length = 100;
constexpr double frame_days = 1.0 / 60 / 86'400;

volatile std::sig_atomic_t ending = 0;

void on_end_request(int)
{
    ending = 1;
}

// What each byte looks like on the line: as the window's boxes show it (control codes, which a
// terminal would act on, by their pictures), and the soft hyphen, which many terminals do not
// show, as a hyphen: each byte takes one column.
constexpr Utf8Table shown = [] {
    Utf8Table table{};
    for (int byte = 0; byte < 256; ++byte)
        table[byte] = utf8_code(platform::cp1251_shown(static_cast<unsigned char>(byte)));
    table[0xAD] = utf8_code(u'-');
    return table;
}();

// Writes all of `text`; false once the terminal is gone.
bool write_all(std::string_view text)
{
    for (std::size_t done = 0; done < text.size();) {
        ssize_t written = ::write(STDOUT_FILENO, text.data() + done, text.size() - done);
        if (written < 0 && errno == EINTR && !ending)
            continue;
        if (written <= 0)
            return false;
        done += static_cast<std::size_t>(written);
    }
    return true;
}

// At most a second at a time: the clock may be set back, or a signal may come meanwhile.
void sleep_days(double days)
{
    timespec pause{0, static_cast<long>(std::clamp(days * 86'400, 0.0, 0.999) * 1e9)};
    nanosleep(&pause, nullptr); // a signal cuts it short
}

} // namespace

int show_strip(StreamSource& source, double period)
{
    struct sigaction action = {};
    action.sa_handler = on_end_request;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaction(signal, &action, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    char strip[strip_length];
    std::fill(std::begin(strip), std::end(strip), '_');
    char fresh[strip_length];
    char line[1 + 4 * strip_length] = {'\r'};
    bool alive = write_all("\x1b[?25l"); // no cursor jumping along the line
    bool changed = true;
    TDateTime TMax = Now() + 1E-6;
    while (alive && !ending) {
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
            alive = write_all({line, 1 + to_utf8(shown, strip, strip_length, line + 1)});
            changed = false;
        }
        sleep_days(std::max(frame_days, TMax - Now()));
    }
    // The line back clean, and the cursor shown: the shell's prompt comes up where the strip was.
    write_all("\r\x1b[K\x1b[?25h");
    return 0;
}
