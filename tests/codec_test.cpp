/*
 * Checks the conversion between Windows-1251 bytes and Unicode, both ways and in literals. The
 * round trip shows that no byte is lost, but a wrong table that is one-to-one would pass it too,
 * so the fixed pairs pin the codes themselves. Characters outside the table are tested one way
 * only, as a question mark cannot be turned back.
 */
#include "platform/Codec.h"
#include "platform/Cp1251.h"

#include <gtest/gtest.h>

using platform::to_cp1251;
using platform::to_unicode;

TEST(Codec, EveryByteSurvivesTheRoundTrip)
{
    std::string all;
    // Starts at zero, so the conversions must go by the string's length and not stop at a NUL.
    for (int byte = 0; byte < 256; ++byte)
        all += static_cast<char>(byte);
    EXPECT_EQ(to_cp1251(to_unicode(all)), all);
}

TEST(Codec, MapsTheLettersTheProgramShows)
{
    struct Case {
        const char* name;
        std::string bytes;
        QString unicode;
    };
    const Case cases[] = {
        {"cyrillic", "\xE0\xFF\xC0\xDF", QString::fromUtf8("аяАЯ")},
        {"yo", "\xA8\xB8", QString::fromUtf8("Ёё")},
        {"punctuation", "\x85\x96\x97\xB9", QString::fromUtf8("…–—№")},
        {"no_character_0x98", "\x98", QString(QChar(0x98))},
        {"ascii_and_controls", std::string("A_\t\n\r\x7F", 6), QString::fromUtf8("A_\t\n\r\x7F")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(to_unicode(c.bytes), c.unicode);
        EXPECT_EQ(to_cp1251(c.unicode), c.bytes);
    }
}

TEST(Codec, CharactersWithoutACodeBecomeOneQuestionMarkEach)
{
    struct Case {
        const char* name;
        QString unicode;
        std::string bytes;
    };
    // The emoji is two QChars, a surrogate pair, yet gives one mark. The accent is not joined to
    // its letter: е keeps its 0xE5 and U+0301 becomes the mark.
    const Case cases[] = {
        {"emoji_is_one_code_point", QString::fromUtf8("a😀b"), "a?b"},
        {"cjk", QString::fromUtf8("中文"), "??"},
        {"combining_mark", QString::fromUtf8("е\u0301"), "\xE5?"},
        {"right_to_left", QString::fromUtf8("שלום"), "????"},
        {"lone_surrogate", QString(QChar(0xD800)), "?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(to_cp1251(c.unicode), c.bytes);
    }
}

TEST(Codec, LiteralsAreConvertedWhenCompiled)
{
    // Being constexpr, this does not build unless the literal can be converted at compile time.
    constexpr std::string_view text = "Ёж я_1"_cp1251;
    EXPECT_EQ(text, "\xA8\xE6 \xFF_1");
}
