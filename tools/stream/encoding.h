// Windows-1251 bytes to the bytes a reader takes, without a branch per byte: each code's bytes
// and their number, in a table made once: UTF-8 from the program's one Windows-1251 table, or
// what a terminal of the user's locale shows.
#pragma once

#include "text/Cp1251.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

struct CodeBytes {
    char bytes[4]; // written whole; the first `length` count
    std::uint8_t length;
};
using BytesTable = std::array<CodeBytes, 256>;

constexpr CodeBytes utf8_code(char16_t code)
{
    if (code < 0x80)
        return {{static_cast<char>(code)}, 1};
    if (code < 0x800)
        return {{static_cast<char>(0xC0 | (code >> 6)), static_cast<char>(0x80 | (code & 0x3F))}, 2};
    return {{static_cast<char>(0xE0 | (code >> 12)), static_cast<char>(0x80 | ((code >> 6) & 0x3F)),
                static_cast<char>(0x80 | (code & 0x3F))},
        3};
}

inline constexpr BytesTable utf8_of = [] {
    BytesTable table{};
    for (int byte = 0; byte < 256; ++byte)
        table[byte] = utf8_code(platform::cp1251_unicode(static_cast<unsigned char>(byte)));
    return table;
}();

// Each code's character, as `character` gives it, in the bytes that a terminal of the user's
// locale shows it by (the character set of its LC_CTYPE, which this sets for the process from
// the environment): the character itself where the set has it, else its transliteration,
// else "?". With `one_column`, a transliteration of more than one character is "?" too, so
// that each code takes one column on the terminal's line.
BytesTable terminal_bytes_of(char16_t (*character)(unsigned char), bool one_column);

// Writes the bytes of `count` codes, as `table` gives them, to `out`, which has room for four
// bytes a code; gives the number written.
inline std::size_t encode(const BytesTable& table, const char* bytes, std::size_t count, char* __restrict out)
{
    char* start = out;
    for (std::size_t i = 0; i < count; ++i) {
        const CodeBytes& code = table[static_cast<unsigned char>(bytes[i])];
        std::memcpy(out, code.bytes, 4);
        out += code.length;
    }
    return static_cast<std::size_t>(out - start);
}
