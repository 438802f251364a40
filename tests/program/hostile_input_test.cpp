// What a user can type or paste into the strip and the copy box: characters without a
// Windows-1251 code, and far more text than the window holds; on every backend.
#include "driver.h"
#include "support.h"
#include "window_fixture.h"

#include <string>

using namespace std::chrono_literals;

namespace {

namespace drive = test::drive;

class HostileInput : public test::Windows {
protected:
    // Pasted with Ctrl+V at the end of the box.
    static void paste(TEdit* edit, const std::u16string& text)
    {
        drive::set_clipboard(text);
        drive::key(edit, drive::Key::end);
        drive::key(edit, drive::Key::v, drive::control);
    }
};

TEST_F(HostileInput, CharactersWithoutACodeReadAsQuestionMarksAndTheStreamGoesOn)
{
    struct Case {
        const char* name;
        std::u16string typed;
        std::string read;
    };
    const Case cases[] = {
        {"emoji", u"😀👍🏽", "???"}, // the skin tone is a code point of its own
        {"cjk", u"中文字", "???"},
        {"combining_mark", u"е\u0301", "\xE5?"},
        {"right_to_left", u"שלום عربي", "???? ????"},
        {"mixed_with_cyrillic", u"Жук🐞", "\xC6\xF3\xEA?"},
    };
    click(Form1->CheckBox1); // so that clicking into the boxes does not set them off
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Form1->Edit2->Text = "";
        ASSERT_TRUE(run_until_shown(Form1->Edit2));
        drive::type(Form1->Edit2, c.typed);
        EXPECT_EQ(text(Form1->Edit2), c.read);

        hold_the_stream();
        Form1->Edit1->Text = "";
        ASSERT_TRUE(run_until_shown(Form1->Edit1));
        drive::type(Form1->Edit1, c.typed);
        EXPECT_EQ(text(Form1->Edit1), c.read);
        potok->TMax = Now();
        EXPECT_TRUE(run_until([&] { return text(Form1->Edit1).size() > c.read.size(); })) << "the stream did not go on";
        std::string strip = text(Form1->Edit1);
        EXPECT_EQ(strip.substr(0, c.read.size()), c.read) << "the typed text is the start of the stream";
    }
}

TEST_F(HostileInput, AHugePasteIntoTheStripIsCutToTheWindowAtTheNextCharacter)
{
    test::Watchdog watchdog(30s, "the huge paste");
    click(Form1->CheckBox1);
    hold_the_stream();
    Form1->Edit1->Text = "";
    ASSERT_TRUE(run_until_shown(Form1->Edit1));
    paste(Form1->Edit1, std::u16string(100'000, u'\u4E2D'));
    EXPECT_EQ(text(Form1->Edit1), std::string(100'000, '?'));
    potok->TMax = Now();
    EXPECT_TRUE(run_until([] { return text(Form1->Edit1).back() != '?'; })) << "the stream did not go on";
    std::string strip = text(Form1->Edit1);
    ASSERT_EQ(strip.size(), 100u);
    EXPECT_EQ(strip.substr(0, 80), std::string(80, '?'));
}

TEST_F(HostileInput, AHugePasteIntoTheCopyBoxIsListedWhole)
{
    if (drive::slow_listing_of_a_huge_paste)
        GTEST_SKIP() << drive::slow_listing_of_a_huge_paste;
    test::Watchdog watchdog(30s, "listing the huge paste");
    click(Form1->CheckBox1);
    paste(Form1->Edit2, std::u16string(100'000, u'\u4E2D'));
    ASSERT_EQ(text(Form1->Edit2), std::string(100'000, '?'));
    click(Form1->CheckBox1);
    click(Form1->Memo1);
    std::string listing = text(Form1->Memo1);
    ASSERT_EQ(listing.size(), 500'000u);
    EXPECT_EQ(listing.substr(0, 10), "63:? 63:? ");
    EXPECT_TRUE(run_ticks(10));
    EXPECT_FALSE(potok->Finished);
}

} // namespace
