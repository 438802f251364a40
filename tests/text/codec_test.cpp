#include "text/Codec.h"
#include "text/Cp1251.h"
#include "support.h"

#include <gtest/gtest.h>
#if __has_include(<iconv.h>)
#include <iconv.h>
#endif

using platform::to_cp1251;
using platform::to_unicode;

TEST(Codec, EveryByteSurvivesTheRoundTrip)
{
    EXPECT_EQ(to_cp1251(to_unicode(test::all_bytes())), test::all_bytes());
}

TEST(Codec, MapsTheLettersTheProgramShows)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::u16string unicode;
    };
    const Case cases[] = {
        {"cyrillic", "\xE0\xFF\xC0\xDF", u"аяАЯ"},
        {"yo", "\xA8\xB8", u"Ёё"},
        {"punctuation", "\x85\x96\x97\xB9", u"…–—№"},
        {"no_character_0x98", "\x98", std::u16string(1, u'\u0098')},
        {"ascii_and_controls", std::string("A_\t\n\r\x7F", 6), u"A_\t\n\r\x7F"},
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
        std::u16string unicode;
        std::string bytes;
    };
    const Case cases[] = {
        {"emoji_is_one_code_point", u"a😀b", "a?b"},
        {"cjk", u"中文", "??"},
        {"combining_mark", u"е\u0301", "\xE5?"},
        {"right_to_left", u"שלום", "????"},
        {"lone_surrogate", std::u16string(1, char16_t(0xD800)), "?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(to_cp1251(c.unicode), c.bytes);
    }
}

// As the edit controls show text: one character a byte, none of them one that a widget acts on
// or draws as nothing, and every byte back as it was from what is shown.
TEST(Codec, ShowsEveryByteAsACharacterOfItsOwnAndTakesItBack)
{
    for (auto breaks : {platform::LineBreaks::none, platform::LineBreaks::lf, platform::LineBreaks::crlf}) {
        SCOPED_TRACE(static_cast<int>(breaks));
        const std::u16string shown = platform::to_shown(test::all_bytes(), breaks, platform::ShownForms{});
        ASSERT_EQ(shown.size(), 256u);
        for (std::size_t byte = 0; byte < 256; ++byte) {
            SCOPED_TRACE(byte);
            // Neither a C0 nor a C1 control, nor the soft hyphen, drawn only at a line break.
            const char16_t c = shown[byte];
            EXPECT_FALSE(c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0xAD);
        }
        EXPECT_EQ(platform::from_shown(shown, breaks), test::all_bytes());
    }
}

TEST(Codec, OnlyAMultiLineBoxBreaksItsLinesAndOnlyAtCrLf)
{
    struct Case {
        const char* name;
        platform::LineBreaks breaks;
        std::string bytes;
        std::u16string shown;
    };
    const Case cases[] = {
        {"crlf_in_a_memo_breaking_at_lf", platform::LineBreaks::lf, "a\r\nb", u"a\nb"},
        {"crlf_in_a_memo_breaking_at_crlf", platform::LineBreaks::crlf, "a\r\nb", u"a\r\nb"},
        {"crlf_in_a_line", platform::LineBreaks::none, "a\r\nb", u"a␍␊b"},
        {"lone_cr_and_lf_in_a_memo_breaking_at_lf", platform::LineBreaks::lf, "13:\r 10:\n ", u"13:␍ 10:␊ "},
        {"lone_cr_and_lf_in_a_memo_breaking_at_crlf", platform::LineBreaks::crlf, "13:\r 10:\n ", u"13:␍ 10:␊ "},
        {"lf_cr_in_a_memo_breaking_at_lf", platform::LineBreaks::lf, "\n\r", u"␊␍"},
        {"lf_cr_in_a_memo_breaking_at_crlf", platform::LineBreaks::crlf, "\n\r", u"␊␍"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::to_shown(c.bytes, c.breaks, platform::ShownForms{}), c.shown);
        EXPECT_EQ(platform::from_shown(c.shown, c.breaks), c.bytes);
    }
}

// A line break the user makes in a memo is CR LF in the text, whichever the toolkit gives: a
// Windows memo's Enter gives CR LF, a pasted text may break at LF alone; a CR alone is a code.
TEST(Codec, TakesTheUsersLineBreaksAsCrLf)
{
    struct Case {
        const char* name;
        platform::LineBreaks breaks;
        std::u16string shown;
        std::string bytes;
    };
    const Case cases[] = {
        {"lf_in_a_memo_breaking_at_lf", platform::LineBreaks::lf, u"a\nb", "a\r\nb"},
        {"lf_in_a_memo_breaking_at_crlf", platform::LineBreaks::crlf, u"a\nb", "a\r\nb"},
        {"crlf_in_a_memo_breaking_at_crlf", platform::LineBreaks::crlf, u"a\r\n\r\nb", "a\r\n\r\nb"},
        {"cr_alone_in_a_memo_breaking_at_crlf", platform::LineBreaks::crlf, u"a\rb\r", "a\rb\r"},
        {"cr_before_a_break_in_a_memo_breaking_at_lf", platform::LineBreaks::lf, u"a\r\nb", "a\r\r\nb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::from_shown(c.shown, c.breaks), c.bytes);
    }
}

TEST(Codec, LiteralsAreConvertedWhenCompiled)
{
    constexpr std::string_view text = "Ёж я_1"_cp1251;
    EXPECT_EQ(text, "\xA8\xE6 \xFF_1");
}

#if __has_include(<iconv.h>)
// Each byte of the upper half against glibc's own table of Windows-1251, which knows no
// character for 0x98; the program gives it the control U+0098, so that every byte survives.
TEST(Codec, TheUpperHalfIsWindows1251AsGlibcHasIt)
{
    iconv_t to_utf16 = iconv_open("UTF-16LE", "CP1251");
    ASSERT_NE(to_utf16, reinterpret_cast<iconv_t>(-1));
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        SCOPED_TRACE(byte);
        char in = static_cast<char>(byte);
        char16_t out = 0;
        char* in_at = &in;
        char* out_at = reinterpret_cast<char*>(&out);
        std::size_t in_left = 1, out_left = sizeof out;
        std::size_t converted = iconv(to_utf16, &in_at, &in_left, &out_at, &out_left);
        std::u16string ours = to_unicode(std::string(1, in));
        ASSERT_EQ(ours.size(), 1u);
        if (byte == 0x98) {
            EXPECT_EQ(converted, static_cast<std::size_t>(-1)) << "glibc has learnt a character for 0x98";
            EXPECT_EQ(ours[0], 0x98);
        } else {
            ASSERT_NE(converted, static_cast<std::size_t>(-1));
            EXPECT_EQ(ours[0], out);
        }
    }
    iconv_close(to_utf16);
}
#endif
