// The About and Sources windows, opened from the main window's flat buttons, on every backend.
#include "driver.h"
#include "text/Codec.h"
#include "text/Cp1251.h"
#include "support.h"
#include "window_fixture.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

namespace {

namespace drive = test::drive;

class AuxWindows : public test::Windows {};

TEST_F(AuxWindows, TheAboutWindowSaysWhoWroteTheProgram)
{
    const std::string lines = platform::to_cp1251(drive::shown(Form3->Memo1));
    constexpr auto expected = "Программа написана\n  " TRAMZEL_AUTHOR "\n  " TRAMZEL_WRITTEN "\nЗаходите на сайт:\n  " TRAMZEL_SITE
                              "\nИ пишите:\n  " TRAMZEL_EMAIL ""_cp1251;
    EXPECT_EQ(lines, std::string_view(expected));
    // Line 2 goes on the sentence of line 1, «Программа написана …», so the author is named in
    // the instrumental case; the program's own default is its developers.
    if (std::string_view(TRAMZEL_AUTHOR).starts_with("разработчик")) {
        EXPECT_EQ(std::string_view(TRAMZEL_AUTHOR), "разработчиками Трамзеля");
    }
}

TEST_F(AuxWindows, TheSourcesWindowOpensOnItsFirstFile)
{
    const char16_t* captions[] = {u"Unit1.h", u"Unit1.cpp", u"Unit2.h", u"Unit2.cpp"};
    TButton* buttons[] = {Form4->Button1, Form4->Button2, Form4->Button3, Form4->Button4};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(drive::caption(buttons[i]), captions[i]);
    EXPECT_TRUE(Form4->Memo1->Visible);
    EXPECT_FALSE(Form4->Memo2->Visible || Form4->Memo3->Visible || Form4->Memo4->Visible);
}

TEST_F(AuxWindows, EachMemoHoldsItsSourceFileWholeAndReadable)
{
    struct Case {
        TMemo* memo;
        const char* file;
    };
    for (Case c : {Case{Form4->Memo1, "Unit1.h"}, Case{Form4->Memo2, "Unit1.cpp"}, Case{Form4->Memo3, "Unit2.h"},
             Case{Form4->Memo4, "Unit2.cpp"}}) {
        SCOPED_TRACE(c.file);
        std::ifstream file(std::string(TRAMZEL_SOURCE_DIR) + "/src/" + c.file, std::ios::binary);
        ASSERT_TRUE(file);
        const std::string source{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        ASSERT_GT(source.size(), 100u);
        EXPECT_EQ(test::utf8(drive::shown(c.memo)), source);
        // Every character of the file has a Windows-1251 code, so the memo's text is lossless;
        // its lines end in CR LF, as a memo's do.
        std::string crlf;
        for (char byte : source)
            crlf += byte == '\n' ? std::string("\r\n") : std::string(1, byte);
        EXPECT_EQ(test::utf8(platform::to_unicode(std::string(c.memo->Text))), crlf);
    }
}

TEST_F(AuxWindows, TheFlatButtonsOpenTheWindowsAndClosingHidesThemAsTheUserLeftThem)
{
    struct Case {
        TSpeedButton* TForm1::*button;
        TForm* form;
        TMemo* memo;
    };
    for (Case c : {Case{&TForm1::SpeedButton1, Form3, Form3->Memo1}, Case{&TForm1::SpeedButton2, Form4, Form4->Memo1}}) {
        SCOPED_TRACE(test::utf8(drive::caption(c.form)));
        click(Form1->*c.button);
        EXPECT_TRUE(c.form->Visible);
        EXPECT_TRUE(drive::comes_to_front(c.form)) << "not brought to the front";
        drive::type(c.memo, u"typed");
        std::string typed = c.memo->Text;
        drive::close(c.form);
        EXPECT_FALSE(c.form->Visible);
        EXPECT_FALSE(Application->Terminated) << "closing it must not end the program";
        // Opening it again, and once more while it is open, shows it as it was left.
        click(Form1->*c.button);
        click(Form1->*c.button);
        EXPECT_TRUE(c.form->Visible);
        EXPECT_EQ(std::string(c.memo->Text), typed);
        EXPECT_NE(typed.find("typed"), std::string::npos);
    }
}

// A person at the keyboard alone reaches both windows: F1 opens About and Ctrl+U Sources from
// each tab stop of the main window (the flat buttons take no focus), and Escape closes either
// as its close button does. In a line box Ctrl+U opens Sources rather than deleting the line.
TEST_F(AuxWindows, TheirKeysOpenThemFromEveryTabStopAndEscapeClosesThem)
{
    struct Opens {
        const char* key_name;
        drive::Key key;
        unsigned modifiers;
        TForm* form;
        TMemo* memo;
    };
    const Opens windows[] = {{"F1", drive::Key::f1, drive::none, Form3, Form3->Memo1},
        {"Ctrl+U", drive::Key::u, drive::control, Form4, Form4->Memo1}};
    const std::pair<const char*, TControl*> tab_stops[] = {{"Edit1", Form1->Edit1}, {"TrackBar1", Form1->TrackBar1},
        {"Edit2", Form1->Edit2}, {"Memo1", Form1->Memo1}, {"RadioButton1", Form1->RadioButton1},
        {"CheckBox1", Form1->CheckBox1}};
    // The copy box holds typed text that a line box's own Ctrl+U would delete.
    drive::type(Form1->Edit2, u"kept");
    const int slider = drive::position(Form1->TrackBar1);
    for (const Opens& o : windows) {
        for (auto [stop, control] : tab_stops) {
            SCOPED_TRACE(std::string(o.key_name) + " on " + stop);
            Form1->Show();
            ASSERT_TRUE(drive::comes_to_front(Form1));
            drive::focus(control);
            drive::key(control, o.key, o.modifiers);
            ASSERT_TRUE(run_until([&] { return static_cast<bool>(o.form->Visible); })) << "the window did not open";
            EXPECT_TRUE(drive::comes_to_front(o.form));
            drive::focus(o.memo);
            drive::key(o.memo, drive::Key::escape);
            ASSERT_TRUE(run_until([&] { return !o.form->Visible; })) << "Escape did not close it";
        }
    }
    EXPECT_EQ(drive::shown(Form1->Edit2), u"kept");
    EXPECT_EQ(drive::position(Form1->TrackBar1), slider);
    EXPECT_FALSE(Form3->Visible || Form4->Visible);
    EXPECT_FALSE(Application->Terminated);
}

TEST_F(AuxWindows, EachButtonShowsItsMemoAndOnlyThat)
{
    TMemo* memos[] = {Form4->Memo1, Form4->Memo2, Form4->Memo3, Form4->Memo4};
    TButton* buttons[] = {Form4->Button1, Form4->Button2, Form4->Button3, Form4->Button4};
    click(Form1->SpeedButton2);
    for (int chosen : {2, 3, 3, 1, 0, 0, 3}) {
        SCOPED_TRACE(chosen);
        click(buttons[chosen]);
        for (int m = 0; m < 4; ++m)
            EXPECT_EQ(static_cast<bool>(memos[m]->Visible), m == chosen) << "memo " << m + 1;
    }
    drive::close(Form4);
    click(Form1->SpeedButton2);
    EXPECT_TRUE(Form4->Memo4->Visible) << "the memo chosen last is shown again";
}

TEST_F(AuxWindows, TheStreamGoesOnWhileTheWindowsAreOpen)
{
    click(Form1->SpeedButton1);
    click(Form1->SpeedButton2);
    click(Form4->Button3);
    auto [moved, expected] = starting_pace_over(800);
    EXPECT_NEAR(moved, expected, 3);
}

} // namespace
