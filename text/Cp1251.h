// Windows-1251, the program's one text encoding. The codec every backend converts through
// (Codec.h), the stream tool's UTF-8 and the compile-time literals ("аяу"_cp1251) all read the
// table below, so source files can hold readable Cyrillic while the program works in single bytes.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace platform {

// Unicode of the bytes 0x80 to 0xFF; the bytes below 0x80 are ASCII. 0x98 has no character in
// Windows-1251 and is kept as the C1 control U+0098, so every byte survives a round trip.
inline constexpr std::array<char16_t, 128> cp1251_upper_half = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

// The Unicode character of a byte.
constexpr char16_t cp1251_unicode(unsigned char byte)
{
    return byte < 0x80 ? char16_t(byte) : cp1251_upper_half[byte - 0x80];
}

// The byte of a Unicode character, or -1 when Windows-1251 has none.
constexpr int cp1251_byte(char32_t unicode)
{
    if (unicode < 0x80)
        return static_cast<int>(unicode);
    for (std::size_t i = 0; i < cp1251_upper_half.size(); ++i)
        if (cp1251_upper_half[i] == unicode)
            return static_cast<int>(0x80 + i);
    return -1;
}

// How a byte looks wherever the program shows it, one character cell each: as its character,
// except the control codes, which a widget or a terminal would act on or draw as a blank, a box
// or nothing at all, and which are shown by their pictures (␀ to ␟, ␡); 0x98, which has no
// character, shown as the replacement character; and the soft hyphen, which is drawn only
// where a line breaks at it, shown as a hyphen (one Windows-1251 lacks, so that it reads back
// as the soft hyphen).
constexpr char16_t cp1251_shown(unsigned char byte)
{
    if (byte < 0x20)
        return char16_t(0x2400 + byte);
    if (byte == 0x7F)
        return u'\u2421';
    if (byte == 0x98)
        return u'\uFFFD';
    if (byte == 0xAD)
        return u'\u2010';
    return cp1251_unicode(byte);
}

// How a byte looks in a face that has no glyph for its cp1251_shown picture (the control codes'
// pictures and the replacement character are rare in fixed-pitch faces): a control code by the
// DOS code page's glyph for it, which nearly every face has, and 0x98 by a shade. Where the DOS
// glyph is a character of Windows-1251 (•, ¶, §) or blank (code 0), a small shape of the same
// set stands in, so that every form still reads back as its own byte.
constexpr char16_t cp1251_shown_otherwise(unsigned char byte)
{
    constexpr char16_t dos[32] = {
        0x25A0, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x25E6,
        0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
        0x25BA, 0x25C4, 0x2195, 0x203C, 0x25AA, 0x25AB, 0x25AC, 0x21A8,
        0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
    };
    if (byte < 0x20)
        return dos[byte];
    if (byte == 0x7F)
        return u'\u2302';
    if (byte == 0x98)
        return u'\u2592';
    return cp1251_shown(byte);
}

// A (UTF-8) string literal turned into Windows-1251 bytes when the program is compiled.
template <std::size_t N>
struct Cp1251Literal {
    std::array<char, N> bytes{};
    std::size_t length = 0;

    consteval Cp1251Literal(const char (&utf8)[N])
    {
        for (std::size_t i = 0; i + 1 < N;) {
            char32_t code = static_cast<unsigned char>(utf8[i]);
            int extra = code < 0x80 ? 0 : code < 0xE0 ? 1 : code < 0xF0 ? 2 : 3;
            code &= extra == 0 ? 0x7F : 0x3F >> extra;
            for (int k = 1; k <= extra; ++k)
                code = (code << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
            i += 1 + extra;
            int byte = cp1251_byte(code);
            if (byte < 0)
                throw "the literal has a character that Windows-1251 lacks";
            bytes[length++] = static_cast<char>(byte);
        }
    }
};

} // namespace platform

template <platform::Cp1251Literal literal>
constexpr auto operator""_cp1251()
{
    return std::string_view(literal.bytes.data(), literal.length);
}
