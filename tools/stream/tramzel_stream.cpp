// tramzel-stream: the characters the strip would receive, one per due tick, written to standard
// output without a window, or shown as the strip itself in a terminal (--strip). It links no
// window library: the character sources, the random source and the clock only.
#include "src/letters/StreamRules.h"
#include "encoding.h"
#include "os/Os.h"
#include "runtime/Random.h"
#include "stream_source.h"
#include "terminal_strip.h"
#include "write_all.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

constexpr std::string_view usage =
    "usage: tramzel-stream [--kind 0|1|2|3] [--count N] [--seed S] [--encoding utf-8|cp1251]\n"
    "       tramzel-stream --strip [--speed POS] [--kind 0|1|2|3] [--seed S]\n"
    "Writes the characters that Tramzel's strip would receive, one per due tick, starting from\n"
    "an empty strip; or, with --strip, shows the strip itself in the terminal.\n"
    "  --kind      0 digits, 1 Russian-like letters (default), 2 letters and digits, 3 any byte\n"
    "  --count     how many characters to write (default: until the reader closes the pipe)\n"
    "  --seed      seed of the random source (default: the clock in whole seconds)\n"
    "  --encoding  utf-8: each byte as the character Windows-1251 gives it (the default into\n"
    "              a pipe or a file; to a terminal, the default is its locale's character set);\n"
    "              cp1251: one byte per character\n"
    "  --strip     show the last 100 characters on one line of the terminal, moving as they\n"
    "              come, until Ctrl+C\n"
    "  --speed     the pace of --strip as the window's slider sets it, 100 (one character in\n"
    "              2.3 s) to 200 (16,405 a second); default: one character every 86.4 ms\n"
    "  --version   print the version and exit\n"
    "  --help      print this and exit\n";

enum class Encoding { utf8, cp1251 };

// What parse gathers; an empty optional means the option was not given, which parse needs to
// reject bad pairings and main needs to pick defaults.
struct Options {
    int kind = 1;
    std::optional<std::uint64_t> count;
    std::optional<std::uint64_t> seed;
    // Unless told, a terminal gets its locale's characters.
    std::optional<Encoding> encoding;
    bool strip = false;
    std::optional<int> speed;
};

[[noreturn]] void fail(const std::string& message)
{
    std::fprintf(stderr, "tramzel-stream: %s (see --help)\n", message.c_str());
    std::exit(2);
}

// Writes all of `data` to standard output; a reader that has gone ends the program quietly.
void write_out(const char* data, std::size_t size)
{
    if (int error = write_all(STDOUT_FILENO, {data, size})) {
        // The reader has gone (`| head`): that ends the stream, and is no error.
        if (platform::os::reader_gone(error))
            std::exit(0);
        // write_all gives EIO for a write of zero bytes without setting errno, so the returned
        // value is put back for perror to describe.
        errno = error;
        std::perror("tramzel-stream: cannot write");
        std::exit(1);
    }
}

// Accepts decimal digits alone: from_chars takes no leading space or plus, nor a minus for an
// unsigned type, so "-1" and " 5" both end in fail.
std::uint64_t parse_number(std::string_view option, std::string_view text)
{
    std::uint64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // On overflow from_chars still moves end past all the digits, so 18446744073709551616 is
    // called too large, while the same digits followed by "x" leave end short and get the message
    // below.
    if (!text.empty() && end == text.data() + text.size() && error == std::errc::result_out_of_range)
        fail("option " + std::string(option) + ": " + std::string(text) + " is too large (at most 18446744073709551615)");
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        fail("option " + std::string(option) + " wants a whole number, not '" + std::string(text) + "'");
    return value;
}

// Reads the arguments left to right and returns only if all of them hold; a wrong one ends in
// fail. --help and --version act as soon as they are reached, so a mistake after them goes unseen
// while one before them wins. A repeated option keeps its last value.
Options parse(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        std::string_view argument = argv[i];
        if (argument == "--help" || argument == "-h") {
            write_out(usage.data(), usage.size());
            std::exit(0);
        }
        if (argument == "--version") {
            const std::string version = std::string("tramzel-stream ") + TRAMZEL_VERSION + "\n";
            write_out(version.data(), version.size());
            std::exit(0);
        }
        // Takes no value: --strip=1 does not match here and ends as an unknown option below.
        if (argument == "--strip") {
            options.strip = true;
            continue;
        }
        std::string_view name = argument;
        std::optional<std::string_view> value;
        // Splits --count=5 into name and value. --count= gives a value that is present but empty,
        // so the next argument is not taken and parse_number rejects the empty text.
        if (auto equals = argument.find('='); argument.starts_with("--") && equals != argument.npos) {
            name = argument.substr(0, equals);
            value = argument.substr(equals + 1);
        }
        if (name != "--kind" && name != "--count" && name != "--seed" && name != "--encoding" && name != "--speed")
            fail("unknown option '" + std::string(argument) + "'");
        if (!value) {
            if (i + 1 == argc)
                fail("option " + std::string(name) + " wants a value");
            value = argv[++i];
        }
        if (name == "--kind") {
            if (value->size() != 1 || (*value)[0] < '0' || (*value)[0] > '3')
                fail("option --kind wants 0, 1, 2 or 3, not '" + std::string(*value) + "'");
            options.kind = (*value)[0] - '0';
        } else if (name == "--count") {
            options.count = parse_number(name, *value);
        } else if (name == "--seed") {
            options.seed = parse_number(name, *value);
        } else if (name == "--speed") {
            // The range is checked on the 64-bit value before narrowing; 4294967446 cast to a
            // 32-bit int first would pass as 150.
            std::uint64_t speed = parse_number(name, *value);
            if (speed < 100 || speed > 200)
                fail("option --speed wants a position from 100 to 200, not '" + std::string(*value) + "'");
            options.speed = static_cast<int>(speed);
        } else if (*value == "utf-8" || *value == "cp1251") {
            // Only --encoding gets this far, since the name check above lets five names in and the
            // other four have branches; a new option needs a branch of its own before this one.
            options.encoding = *value == "utf-8" ? Encoding::utf8 : Encoding::cp1251;
        } else {
            fail("option --encoding wants utf-8 or cp1251, not '" + std::string(*value) + "'");
        }
    }
    // Pairings are checked after the loop, because --speed may come before --strip.
    if (options.speed && !options.strip)
        fail("option --speed goes with --strip");
    if (options.strip && (options.count || options.encoding))
        fail(std::string("option ") + (options.count ? "--count" : "--encoding") + " does not go with --strip");
    if (options.strip && !isatty(STDOUT_FILENO))
        fail("--strip shows the strip on a terminal, and standard output is not one");
    return options;
}

// Writes the characters of `count` bytes to a console; a console that has gone ends the program
// quietly, as a reader that has gone does.
void write_console(platform::os::Console& console, const char* bytes, std::size_t count)
{
    // Static, as 65,536 two-byte units would take 128 KiB of stack; main's blocks are no longer
    // than this, so each fits in one pass.
    static char16_t text[1 << 16];
    for (std::size_t done = 0; done < count;) {
        std::size_t piece = std::min(count - done, std::size(text));
        for (std::size_t i = 0; i < piece; ++i)
            text[i] = platform::cp1251_unicode(static_cast<unsigned char>(bytes[done + i]));
        if (!console.write({text, piece}))
            std::exit(0);
        done += piece;
    }
}

} // namespace

int main(int argc, char** argv)
{
    Options options = parse(argc, argv);
    if (options.seed)
        platform::set_random_seed(*options.seed);
    else
        randomize();
    StreamSource source(options.kind);
    // The strip path leaves before raw_standard_output because show_strip makes that call itself.
    // Periods are in days here.
    if (options.strip)
        return show_strip(source, options.speed ? stream_rules::period_at(*options.speed) : stream_rules::starting_period);

    platform::os::raw_standard_output();
    // A console of the system's own shows characters, whichever encoding a file would get.
    const std::unique_ptr<platform::os::Console> console = platform::os::standard_output_console();
    // The locale's table serves just a terminal that is no system console, with no --encoding
    // given; pipes, files and an explicit utf-8 get utf8_of. Passing false keeps transliterations
    // of several characters, as no columns have to line up.
    const BytesTable table = !console && !options.encoding && isatty(STDOUT_FILENO)
        ? terminal_bytes_of(platform::cp1251_unicode, false)
        : utf8_of;
    constexpr std::size_t block = 1 << 16;
    static char bytes[block];
    // encode copies four bytes for every code, even one of length 1, so a smaller buffer could be
    // overrun at its end.
    static char encoded[4 * block];
    // With --count 70000 the passes are 65,536 and 4,464 characters, and --count 0 writes nothing.
    // Without a count, left stays at its maximum and the loop ends only when a write fails and
    // exits the program.
    for (std::uint64_t left = options.count.value_or(UINT64_MAX); left > 0;) {
        std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(left, block));
        source.Fill(bytes, count);
        if (console)
            write_console(*console, bytes, count);
        else if (options.encoding == Encoding::cp1251)
            write_out(bytes, count);
        else
            write_out(encoded, encode(table, bytes, count, encoded));
        if (options.count)
            left -= count;
    }
    return 0;
}
