// What a user can type or paste into the strip and the copy box: characters without a
// Windows-1251 code, and far more text than the window holds.
#include "qt_widgets.h"
#include "support.h"
#include "typing.h"
#include "window_fixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>

using namespace std::chrono_literals;

using platform::qt::widget_of;

namespace {

// Types and pastes characters that Windows-1251 lacks into Edit1 and Edit2, and checks that each
// code point reads back as one question mark and that the worker keeps running. Each test ticks
// the lock first, so that clicks do not overwrite the boxes. Tests on the strip hold the stream
// while the text goes in, then set potok->TMax to the present to let it go on.
class HostileInput : public test::Windows {
protected:
    static QLineEdit* line(TEdit* edit) { return static_cast<QLineEdit*>(widget_of(edit)); }
    static void paste(TEdit* edit, const QString& text)
    {
        QGuiApplication::clipboard()->setText(text);
        line(edit)->setFocus();
        // Moving to the end without marking drops any selection, so the paste adds to the text
        // instead of replacing part of it.
        line(edit)->end(false);
        line(edit)->paste();
    }
};

TEST_F(HostileInput, CharactersWithoutACodeReadAsQuestionMarksAndTheStreamGoesOn)
{
    struct Case {
        const char* name;
        const char* typed;
        std::string read;
    };
    const Case cases[] = {
        {"emoji", "😀👍🏽", "???"}, // the skin tone is a code point of its own
        {"cjk", "中文字", "???"},
        {"combining_mark", "е\u0301", "\xE5?"},
        {"right_to_left", "שלום عربي", "???? ????"},
        {"mixed_with_cyrillic", "Жук🐞", "\xC6\xF3\xEA?"},
    };
    click(Form1->CheckBox1); // so that clicking into the boxes does not set them off
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Form1->Edit2->Text = "";
        ASSERT_TRUE(run_until_shown(Form1->Edit2));
        test::type_text(widget_of(Form1->Edit2), QString::fromUtf8(c.typed));
        EXPECT_EQ(text(Form1->Edit2), c.read);

        // From the second case on the stream is running again, and a character appended during the
        // typing would spoil the exact comparison.
        hold_the_stream();
        Form1->Edit1->Text = "";
        ASSERT_TRUE(run_until_shown(Form1->Edit1));
        test::type_text(widget_of(Form1->Edit1), QString::fromUtf8(c.typed));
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
    paste(Form1->Edit1, QString(100'000, QChar(0x4E2D)));
    EXPECT_EQ(text(Form1->Edit1), std::string(100'000, '?'));
    potok->TMax = Now();
    // This takes at least two characters: the first makes 100'001, cut to 100 question marks
    // without it; the second makes 101, which loses its first and keeps the new one.
    EXPECT_TRUE(run_until([] { return text(Form1->Edit1).back() != '?'; })) << "the stream did not go on";
    std::string strip = text(Form1->Edit1);
    ASSERT_EQ(strip.size(), 100u);
    // Checking only 80 leaves room for up to 20 streamed characters before the text is read.
    EXPECT_EQ(strip.substr(0, 80), std::string(80, '?'));
}

TEST_F(HostileInput, AHugePasteIntoTheCopyBoxIsListedWhole)
{
    test::Watchdog watchdog(30s, "listing the huge paste");
    click(Form1->CheckBox1);
    paste(Form1->Edit2, QString(100'000, QChar(0x4E2D)));
    ASSERT_EQ(text(Form1->Edit2), std::string(100'000, '?'));
    click(Form1->CheckBox1);
    click(Form1->Memo1);
    std::string listing = text(Form1->Memo1);
    // Each question mark is listed as "63:? ", five characters, so 100'000 of them give 500'000.
    ASSERT_EQ(listing.size(), 500'000u);
    EXPECT_EQ(listing.substr(0, 10), "63:? 63:? ");
    EXPECT_TRUE(run_ticks(10));
    EXPECT_FALSE(potok->Finished);
}

} // namespace
