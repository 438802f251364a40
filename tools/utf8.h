// Windows-1251 bytes to UTF-8 without a branch per byte: each code's UTF-8 bytes and their
// number, from the program's one Windows-1251 table.
#pragma once

#include "platform/Cp1251.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

struct Utf8Code {
    char bytes[4]; // written whole; the first `length` count
    std::uint8_t length;
};
using Utf8Table = std::array<Utf8Code, 256>;

constexpr Utf8Code utf8_code(char16_t code)
{
    if (code < 0x80)
        return {{static_cast<char>(code)}, 1};
    if (code < 0x800)
        return {{static_cast<char>(0xC0 | (code >> 6)), static_cast<char>(0x80 | (code & 0x3F))}, 2};
    return {{static_cast<char>(0xE0 | (code >> 12)), static_cast<char>(0x80 | ((code >> 6) & 0x3F)),
                static_cast<char>(0x80 | (code & 0x3F))},
        3};
}

inline constexpr Utf8Table utf8_of = [] {
    Utf8Table table{};
    for (int byte = 0; byte < 256; ++byte)
        table[byte] = utf8_code(platform::cp1251_unicode(static_cast<unsigned char>(byte)));
    return table;
}();

// Writes the UTF-8 of `count` bytes to `out`, which has room for four bytes a byte; gives the
// number written.
inline std::size_t to_utf8(const Utf8Table& table, const char* bytes, std::size_t count, char* __restrict out)
{
    char* start = out;
    for (std::size_t i = 0; i < count; ++i) {
        const Utf8Code& code = table[static_cast<unsigned char>(bytes[i])];
        std::memcpy(out, code.bytes, 4);
        out += code.length;
    }
    return static_cast<std::size_t>(out - start);
}
