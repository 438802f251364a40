// The edit controls, which show a text box in a native control of the layer's test window, on
// every backend.
#include "driver.h"
#include "text/Codec.h"
#include "platform/Controls.h"
#include "text/Cp1251.h"
#include "support.h"
#include "test_form.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace {

namespace drive = test::drive;

// An edit control of the layer's own test window, shown.
template <class Control>
struct Fixture {
    static Control* of(TTestForm& form)
    {
        if constexpr (std::is_same_v<Control, TEdit>)
            return form.Edit1;
        else
            return form.Memo1;
    }

    std::unique_ptr<TTestForm> form = std::make_unique<TTestForm>();
    Control* control = of(*form);
    int changes = 0;

    Fixture()
    {
        control->OnChange = [this](TObject*) { ++changes; };
        control->Visible = true;
        form->Show();
    }

    std::u16string shown() const { return drive::shown(control); }
    // Waits for the control to show `text`, which the program wrote to it.
    bool shows(const std::u16string& text) const
    {
        return drive::run_until([&] { return shown() == text; });
    }
};

// What a box shows of `bytes`: each byte by its picture where the box's face (or one the system
// falls back on) has a glyph for the picture, by its other form where it has none.
std::u16string forms_drawn(const TCustomEdit* box, std::string_view bytes)
{
    std::u16string shown;
    for (char byte : bytes) {
        const auto b = static_cast<unsigned char>(byte);
        shown += drive::face_has(box, platform::cp1251_shown(b)) ? platform::cp1251_shown(b)
                                                            : platform::cp1251_shown_otherwise(b);
    }
    return shown;
}

template <class T>
class EditControls : public testing::Test {};
using EditTypes = testing::Types<Fixture<TEdit>, Fixture<TMemo>>;
TYPED_TEST_SUITE(EditControls, EditTypes);

TYPED_TEST(EditControls, ReadsBackEveryByteWrittenAndShowsTheText)
{
    TypeParam box;
    std::string bytes = "\xC6_1\x98\x7F\t";
    box.control->Text = std::string(bytes) + '\0' + "dropped";
    EXPECT_EQ(std::string(box.control->Text), bytes);
    EXPECT_TRUE(box.shows(forms_drawn(box.control, bytes))) << test::utf8(box.shown());
}

// Every control code (kind 3 writes them all) takes one cell of its own, shown by its picture,
// or where the box's face has no glyph for that, by its other form, in the strip and the copy
// box as in the code listing: none is drawn as a blank or an empty box, and none breaks a line.
// Only CR LF is a line break, and only in a multi-line box.
TYPED_TEST(EditControls, ShowsEachControlCodeByAGlyphInACellOfItsOwn)
{
    TypeParam box;
    std::string bytes;
    for (int code = 0x01; code <= 0x1F; ++code)
        bytes += static_cast<char>(code);
    bytes += "\x7F\x98\xAD";
    box.control->Text = bytes;
    ASSERT_TRUE(box.shows(forms_drawn(box.control, bytes))) << test::utf8(box.shown());
    for (char16_t shown : box.shown())
        EXPECT_TRUE(drive::face_has(box.control, shown)) << test::utf8(std::u16string(1, shown)) << " is an empty box";
    EXPECT_EQ(drive::lines(box.control), 1) << "a code broke the line";
    // What the user types beside them keeps them, as codes.
    drive::place_cursor(box.control, 0);
    drive::type(box.control, u"!");
    EXPECT_EQ(std::string(box.control->Text), "!" + bytes);
}

TEST(Memo, BreaksItsLinesAtCrLfAndTakesTypedLineBreaksAsCrLf)
{
    Fixture<TMemo> box;
    box.control->Text = "one\r\ntwo\rstill two\nand still";
    ASSERT_TRUE(box.shows(u"one\n" + forms_drawn(box.control, "two\rstill two\nand still"))) << test::utf8(box.shown());
    EXPECT_EQ(drive::lines(box.control), 2);
    drive::place_cursor(box.control, box.shown().size());
    drive::key(box.control, drive::Key::enter);
    drive::type(box.control, u"3");
    EXPECT_EQ(std::string(box.control->Text), "one\r\ntwo\rstill two\nand still\r\n3");
}

TYPED_TEST(EditControls, WritingTheSameTextSignalsNoChange)
{
    TypeParam box;
    box.control->Text = "abc";
    int after_first = box.changes;
    box.control->Text = "abc";
    EXPECT_EQ(box.changes, after_first);
}

TYPED_TEST(EditControls, TypedTextWithoutACodeReadsBackAsQuestionMarks)
{
    TypeParam box;
    box.control->Text = "";
    ASSERT_TRUE(box.shows(u""));
    drive::type(box.control, u"Ж😀中");
    EXPECT_EQ(std::string(box.control->Text), "\xC6??");
    EXPECT_TRUE(box.shows(u"Ж??")) << test::utf8(box.shown());
}

// What the user pastes (Ctrl+V) becomes the box's text, and the box shows that text, with the
// cursor after the paste as before.
TYPED_TEST(EditControls, APasteShowsWhatTheBoxHoldsAfterIt)
{
    struct Case {
        const char* name;
        std::u16string pasted;
        std::string held;
        std::u16string shown;
        std::size_t cursor;
    };
    std::vector<Case> cases = {
        {"no_code", u"日本😀é", "a????b", u"a????b", 5},
        {"one_emoji", u"😀", "a?b", u"a?b", 2},
    };
    const TypeParam box_of_kind;
    if (std::is_same_v<TypeParam, Fixture<TEdit>>)
        cases.push_back({"line_break_in_a_line_box", u"x\r\ny", "ax\r\nyb", forms_drawn(box_of_kind.control, "ax\r\nyb"), 5});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TypeParam box;
        box.control->Text = "ab";
        ASSERT_TRUE(box.shows(u"ab"));
        drive::set_clipboard(c.pasted);
        drive::focus(box.control);
        drive::place_cursor(box.control, 1);
        drive::key(box.control, drive::Key::v, drive::control);
        EXPECT_EQ(std::string(box.control->Text), c.held);
        EXPECT_TRUE(box.shows(c.shown)) << test::utf8(box.shown());
        EXPECT_EQ(drive::cursor(box.control), c.cursor);
    }
}

// A copy (Ctrl+C) or a cut (Ctrl+X) carries the characters the box holds, not the forms it
// shows them by, and a paste (Ctrl+V) of them gives the box the same bytes again. Code 160 is
// a no-break space, which a plain text conversion would make an ordinary one.
TYPED_TEST(EditControls, ACopyCarriesWhatTheBoxHoldsAndAPasteOfItGivesItBack)
{
    struct Case {
        const char* name;
        std::string held;
        std::u16string carried;
    };
    const bool memo = !std::is_same_v<TypeParam, Fixture<TEdit>>;
    const Case cases[] = {
        {"no_break_space", "a\xA0" "b", u"a\u00A0b"},
        {"line_break_tab_and_soft_hyphen", "a\r\n\t\xAD" "b", u"a\r\n\t\u00ADb"},
        // A memo breaks its line at CR LF; a CR alone is a code there too.
        {"codes", memo ? "\x01\r\x7F\x98" : "\x01\r\n\x7F\x98\n", memo ? u"\u0001\r\u007F\u0098" : u"\u0001\r\n\u007F\u0098\n"},
    };
    for (const Case& c : cases) {
        for (drive::Key taking : {drive::Key::c, drive::Key::x}) {
            SCOPED_TRACE(std::string(c.name) + (taking == drive::Key::c ? " copied" : " cut"));
            TypeParam box;
            box.control->Text = c.held;
            const auto breaks = memo ? platform::LineBreaks::crlf : platform::LineBreaks::none;
            ASSERT_TRUE(drive::run_until([&] { return platform::from_shown(box.shown(), breaks) == c.held; }));
            drive::focus(box.control);
            drive::key(box.control, drive::Key::home, drive::control);
            drive::key(box.control, drive::Key::end, drive::control | drive::shift);
            drive::key(box.control, taking, drive::control);
            EXPECT_EQ(drive::clipboard(), c.carried);
            EXPECT_EQ(std::string(box.control->Text), taking == drive::Key::c ? c.held : "");
            box.control->Text = "";
            ASSERT_TRUE(box.shows(u""));
            drive::key(box.control, drive::Key::v, drive::control);
            EXPECT_EQ(std::string(box.control->Text), c.held);
        }
    }
}

TYPED_TEST(EditControls, ANoBreakSpaceStaysOneWhenEditedBeside)
{
    TypeParam box;
    box.control->Text = "a\xA0" "b";
    ASSERT_TRUE(box.shows(u"a\u00A0b"));
    drive::place_cursor(box.control, 3);
    drive::type(box.control, u"!");
    EXPECT_EQ(std::string(box.control->Text), "a\xA0" "b!");
}

// The code points on either side of the Cyrillic block's edges, each pasted between two letters:
// the box holds the table's byte for it, or one question mark where it has none, and the text
// after it.
TYPED_TEST(EditControls, PastedCodePointsAroundTheCyrillicBlockComeOutAsTheTableSays)
{
    struct Case {
        const char* name;
        char16_t code_point;
        std::string byte;
    };
    const Case cases[] = {
        {"greek_before_the_block", u'\u03FF', "?"},
        {"first_of_the_block", u'\u0400', "?"},
        {"yo", u'\u0401', "\xA8"},
        {"dzhe", u'\u040F', "\x8F"},
        {"capital_a", u'\u0410', "\xC0"},
        {"small_ya", u'\u044F', "\xFF"},
        {"after_ya", u'\u0450', "?"},
        {"small_yo", u'\u0451', "\xB8"},
        {"small_dzhe", u'\u045F', "\x9F"},
        {"after_the_letters", u'\u0460', "?"},
    };
    TypeParam box;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        box.control->Text = "";
        ASSERT_TRUE(box.shows(u""));
        drive::set_clipboard(std::u16string{u'a', c.code_point, u'z'});
        drive::key(box.control, drive::Key::v, drive::control);
        EXPECT_EQ(std::string(box.control->Text), "a" + c.byte + "z");
    }
}

TEST(Edit, AUserEditOfTheShownTextKeepsEveryOtherByte)
{
    // The strip is the only store of the stream: a byte the control altered would be lost.
    Fixture<TEdit> box;
    std::string bytes = test::every_byte_but_zero();
    box.control->Text = bytes;
    ASSERT_TRUE(drive::run_until([&] { return box.shown().size() == 255; }));
    drive::key(box.control, drive::Key::end);
    drive::type(box.control, u"!");
    EXPECT_EQ(std::string(box.control->Text), bytes + "!");
}

// The box shows the program's writes once a frame; a key that comes in between applies to what
// the box holds then, not to the older text on the screen, so that nothing the program wrote
// meanwhile is lost, and nothing typed either.
TEST(Edit, AKeyBetweenFramesAppliesToTheBoxsText)
{
    Fixture<TEdit> box;
    box.control->Text = "abc";
    ASSERT_TRUE(box.shows(u"abc"));
    drive::key(box.control, drive::Key::end);
    box.control->Text = "abcd"; // not on the screen before the next frame
    ASSERT_EQ(box.shown(), u"abc");
    drive::type(box.control, u"X");
    EXPECT_EQ(std::string(box.control->Text), "abcXd");
}

// A paste far beyond the native controls' default limits (Qt's 32,767 characters, a Windows
// edit's 30,000).
TEST(Edit, TakesMoreThanTheNativeDefaultLengthLimit)
{
    Fixture<TEdit> box;
    box.control->Text = "";
    ASSERT_TRUE(box.shows(u""));
    drive::set_clipboard(std::u16string(100'000, u'\u4E2D'));
    drive::key(box.control, drive::Key::v, drive::control);
    EXPECT_EQ(std::string(box.control->Text), std::string(100'000, '?'));
}

} // namespace
