// Helpers the test areas share: bounded waits, a clock the test drives, counting draws.
#pragma once

#include "runtime/Clock.h"
#include "text/Cp1251.h"
#include "eventually.h"

#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <initializer_list>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <functional>
#include <string>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

namespace test {

inline constexpr std::string_view latin_capitals = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
inline constexpr std::string_view cyrillic_letters =
    "АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдежзийклмнопрстуфхцчшщъыьэюя"_cp1251;
inline constexpr std::string_view digits = "0123456789";
// What the letter model may produce: a space and the letters weighing at least 1.
inline constexpr std::string_view model_letters = " оеанитслврдмукпыйьягбзчжхшюцщ"_cp1251;

inline std::string every_byte_but_zero()
{
    std::string bytes;
    for (int b = 1; b < 256; ++b)
        bytes += static_cast<char>(b);
    return bytes;
}

// UTF-16 as UTF-8, to hold what a window shows against a file or a literal.
inline std::string utf8(std::u16string_view text)
{
    std::string bytes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size())
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        if (c < 0x80) {
            bytes += static_cast<char>(c);
            continue;
        }
        const int tail = c < 0x800 ? 1 : c < 0x10000 ? 2 : 3;
        bytes += static_cast<char>(((0xFF00u >> (tail + 1)) & 0xFF) | (c >> (6 * tail)));
        for (int k = tail - 1; k >= 0; --k)
            bytes += static_cast<char>(0x80 | ((c >> (6 * k)) & 0x3F));
    }
    return bytes;
}

inline std::string all_bytes()
{
    std::string bytes;
    for (int b = 0; b < 256; ++b)
        bytes += static_cast<char>(b);
    return bytes;
}

// Ends the test run with a message if the guarded scope takes longer than `limit`: a hang is a
// failure, not a stuck CI job.
class Watchdog {
public:
    explicit Watchdog(std::chrono::milliseconds limit, const char* what) : what_(what)
    {
        thread_ = std::thread([this, limit] {
            std::unique_lock lock(mutex_);
            if (!done_.wait_for(lock, limit, [this] { return disarmed_; })) {
                std::fprintf(stderr, "watchdog: %s did not finish in time\n", what_);
                std::abort();
            }
        });
    }
    ~Watchdog()
    {
        {
            std::lock_guard lock(mutex_);
            disarmed_ = true;
        }
        done_.notify_all();
        thread_.join();
    }

private:
    const char* what_;
    std::mutex mutex_;
    std::condition_variable done_;
    bool disarmed_ = false;
    std::thread thread_;
};

// Now() reads `now` while the clock lives.
class DrivenClock {
public:
    explicit DrivenClock(TDateTime start = 46000.5) : now(start)
    {
        platform::set_clock([this] { return now.load(); });
    }
    ~DrivenClock() { platform::set_clock(nullptr); }

    std::atomic<TDateTime> now;
};

// How often each byte value came up.
using ByteCounts = std::array<long, 256>;

inline ByteCounts count_bytes(long samples, const std::function<char()>& draw)
{
    ByteCounts counts{};
    for (long i = 0; i < samples; ++i)
        ++counts[static_cast<unsigned char>(draw())];
    return counts;
}

inline ByteCounts count_bytes(std::string_view text)
{
    std::size_t at = 0;
    return count_bytes(static_cast<long>(text.size()), [&] { return text[at++]; });
}

// The byte values that came up although they are not in `allowed` (as numbers, for messages).
inline std::vector<int> bytes_outside(const ByteCounts& counts, std::string_view allowed)
{
    std::vector<int> outside;
    for (int b = 0; b < 256; ++b) {
        if (counts[b] > 0 && allowed.find(static_cast<char>(b)) == allowed.npos)
            outside.push_back(b);
    }
    return outside;
}

// Expects each byte of each set to come up with the set's chance, and no byte outside the sets.
inline void expect_law(const ByteCounts& counts, std::initializer_list<std::pair<std::string_view, double>> sets)
{
    long samples = 0, inside = 0;
    for (long count : counts)
        samples += count;
    for (auto [set, chance] : sets) {
        for (char c : set) {
            long seen = counts[static_cast<unsigned char>(c)];
            inside += seen;
            EXPECT_NEAR(static_cast<double>(seen) / samples, chance, 6 * std::sqrt(chance / samples))
                << "byte " << static_cast<int>(static_cast<unsigned char>(c));
        }
    }
    EXPECT_EQ(inside, samples) << "bytes outside the law came up";
}

// Every long option `help` names (--word) is an item of the list of options of the manual page
// at `page_path`; gives how many it names.
inline int expect_manual_describes(const std::string& page_path, const std::string& help)
{
    std::ifstream file(page_path);
    std::string page((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_FALSE(page.empty()) << page_path;
    int options = 0;
    for (std::size_t at = help.find("--"); at != std::string::npos; at = help.find("--", at + 2)) {
        std::size_t end = help.find_first_not_of("abcdefghijklmnopqrstuvwxyz-", at + 2);
        std::string option = help.substr(at, end - at);
        // Roff writes a hyphen that must stay one as \-.
        std::string in_roff;
        for (char c : option)
            in_roff += c == '-' ? std::string("\\-") : std::string(1, c);
        // An item of the page's list of options: a tag line that starts with the option.
        bool described = false;
        for (const char* tag : {".TP\n.B ", ".TP\n.BI ", ".TP\n.BR "})
            described = described || page.find(tag + in_roff) != std::string::npos;
        EXPECT_TRUE(described) << option;
        ++options;
        at = end - 2;
    }
    return options;
}

} // namespace test
