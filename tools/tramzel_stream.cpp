// tramzel-stream: the characters the strip would receive, one per due tick, written to standard
// output without a window. It draws them with the program's own generator and random source.
#include "Unit2.h"
#include "platform/Cp1251.h"
#include "platform/Random.h"

#include <cerrno>
#include <csignal>
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

constexpr std::string_view usage =
    "usage: tramzel-stream [--kind 0|1|2|3] [--count N] [--seed S] [--encoding utf-8|cp1251]\n"
    "Writes the characters that Tramzel's strip would receive, one per due tick, starting from\n"
    "an empty strip.\n"
    "  --kind      0 digits, 1 Russian-like letters (default), 2 letters and digits, 3 any byte\n"
    "  --count     how many characters to write (default: until the reader closes the pipe)\n"
    "  --seed      seed of the random source (default: the clock in whole seconds)\n"
    "  --encoding  utf-8 (default): each byte as the character Windows-1251 gives it;\n"
    "              cp1251: one byte per character\n";

// An empty count means writing without end; an empty seed leaves the seeding to randomize.
struct Options {
    int kind = 1;
    std::optional<std::uint64_t> count;
    std::optional<std::uint64_t> seed;
    bool utf8 = true;
};

[[noreturn]] void fail(const std::string& message)
{
    std::fprintf(stderr, "tramzel-stream: %s (see --help)\n", message.c_str());
    std::exit(2);
}

// A number above 18446744073709551615 sets error too, so it gets the same message as text that is
// no number; "12k" fails because end stops at the k.
std::uint64_t parse_number(std::string_view option, std::string_view text)
{
    std::uint64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        fail("option " + std::string(option) + " wants a whole number, not '" + std::string(text) + "'");
    return value;
}

Options parse(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        std::string_view argument = argv[i];
        if (argument == "--help" || argument == "-h") {
            // Goes through stdio, whose buffer std::exit flushes; the stream itself uses ::write,
            // and the two never mix in one run.
            std::fwrite(usage.data(), 1, usage.size(), stdout);
            std::exit(0);
        }
        std::string_view name = argument;
        std::optional<std::string_view> value;
        if (auto equals = argument.find('='); argument.starts_with("--") && equals != argument.npos) {
            name = argument.substr(0, equals);
            value = argument.substr(equals + 1);
        }
        if (name != "--kind" && name != "--count" && name != "--seed" && name != "--encoding")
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
        } else if (*value == "utf-8" || *value == "cp1251") {
            // Reached only for --encoding, the one accepted name without a branch above.
            options.utf8 = *value == "utf-8";
        } else {
            fail("option --encoding wants utf-8 or cp1251, not '" + std::string(*value) + "'");
        }
    }
    return options;
}

// Three bytes are enough because a char16_t code needs no more in UTF-8; the bytes past length
// stay zero and are not copied.
struct Utf8Table {
    char bytes[256][3];
    unsigned char length[256];
};

// Encodes every byte by the size of its code: below 0x80 as itself, below 0x800 in two bytes, the
// rest in three. Being constexpr, it lets utf8_of be made at compile time.
constexpr Utf8Table make_utf8_table()
{
    Utf8Table table{};
    for (int byte = 0; byte < 256; ++byte) {
        char16_t code = byte < 0x80 ? char16_t(byte) : platform::cp1251_upper_half[byte - 0x80];
        auto* out = table.bytes[byte];
        if (code < 0x80) {
            out[0] = static_cast<char>(code);
            table.length[byte] = 1;
        } else if (code < 0x800) {
            // Byte 0xC0 is U+0410 in Windows-1251: 0xC0 | 0x10 gives 0xD0 and 0x80 | 0x10 gives
            // 0x90.
            out[0] = static_cast<char>(0xC0 | (code >> 6));
            out[1] = static_cast<char>(0x80 | (code & 0x3F));
            table.length[byte] = 2;
        } else {
            // Byte 0x88 is the euro sign, U+20AC, which comes out as 0xE2 0x82 0xAC.
            out[0] = static_cast<char>(0xE0 | (code >> 12));
            out[1] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out[2] = static_cast<char>(0x80 | (code & 0x3F));
            table.length[byte] = 3;
        }
    }
    return table;
}

constexpr Utf8Table utf8_of = make_utf8_table();

// Writes all of `data` to standard output; a reader that has gone ends the program quietly.
void write_all(const char* data, std::size_t size)
{
    for (std::size_t done = 0; done < size;) {
        ssize_t written = ::write(STDOUT_FILENO, data + done, size - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0) {
            // The reader has gone (`| head`): that ends the stream, and is no error.
            if (errno == EPIPE)
                std::exit(0);
            std::perror("tramzel-stream: cannot write");
            std::exit(1);
        }
        // A pipe may take just part of the data; the next pass goes on from there.
        done += static_cast<std::size_t>(written);
    }
}

// Gives the number of bytes written to out, which must have room for three per input byte.
std::size_t to_utf8(const char* bytes, std::size_t count, char* out)
{
    char* start = out;
    for (std::size_t i = 0; i < count; ++i) {
        // Without the cast, a byte from 0x80 up would be a negative index where char is signed.
        auto byte = static_cast<unsigned char>(bytes[i]);
        for (int k = 0; k < utf8_of.length[byte]; ++k)
            *out++ = utf8_of.bytes[byte][k];
    }
    return static_cast<std::size_t>(out - start);
}

} // namespace

int main(int argc, char** argv)
{
    Options options = parse(argc, argv);
    // By default SIGPIPE would kill the process on a closed pipe; ignored, it lets write fail with
    // EPIPE, which write_all turns into exit code 0.
    std::signal(SIGPIPE, SIG_IGN);
    if (options.seed)
        platform::set_random_seed(*options.seed);
    else
        randomize();
    fill_sims();

    constexpr std::size_t block = 1 << 16;
    static char bytes[block];
    static char utf8[3 * block];
    char previous = ' ';
    // Without a count, left never falls, so the loop ends only through an exit in write_all; with
    // one, the last pass may be shorter than a block.
    for (std::uint64_t left = options.count.value_or(UINT64_MAX); left > 0;) {
        std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(left, block));
        // What this returns goes into the next call as previous, so the sequence does not restart
        // every 65,536 characters; the space stands before the very first.
        previous = generate_run(options.kind, previous, bytes, count);
        if (options.utf8)
            write_all(utf8, to_utf8(bytes, count, utf8));
        else
            write_all(bytes, count);
        if (options.count)
            left -= count;
    }
    return 0;
}
