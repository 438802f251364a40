// The About and Sources windows, opened from the main window's flat buttons.
#include "platform/qt/Text.h"
#include "qt_widgets.h"
#include "platform/Codec.h"
#include "support.h"
#include "typing.h"
#include "window_fixture.h"

#include <QApplication>
#include <QFile>
#include <QFontInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

using platform::qt::widget_of;

namespace {

// Adds nothing to the shared fixture but a suite name; the tests reach the windows through the
// globals Form1, Form3 and Form4.
class AuxWindows : public test::Windows {};

// The text as the widget shows it, its lines parted by a bare LF, whereas the memo's own Text
// parts them by CR LF. The cast is unchecked: it relies on a TMemo's widget being a
// QPlainTextEdit.
QString shown(TMemo* memo) { return static_cast<QPlainTextEdit*>(widget_of(memo))->toPlainText(); }

TEST_F(AuxWindows, TheAboutWindowSaysWhoWroteTheProgram)
{
    // QFontInfo tells the font really in use, not the one asked for, so this test needs Liberation
    // Sans installed where it runs.
    auto* memo = static_cast<QPlainTextEdit*>(widget_of(Form3->Memo1));
    // fontconfig's metric stand-in for Arial
    EXPECT_EQ(QFontInfo(memo->font()).family(), "Liberation Sans");
    EXPECT_FALSE(memo->isReadOnly());
    // The split keeps empty parts, so a line break after the e-mail would give an eighth, empty
    // line and fail the comparison with the seven expected.
    const QStringList lines = memo->toPlainText().split('\n');
    const QStringList expected = {"Программа написана", "  " TRAMZEL_AUTHOR, "  " TRAMZEL_WRITTEN,
        "Заходите на сайт:", "  " TRAMZEL_SITE, "И пишите:", "  " TRAMZEL_EMAIL};
    EXPECT_EQ(lines, expected);
    // Line 2 goes on the sentence of line 1, «Программа написана …», so the author is named in
    // the instrumental case; the program's own default is its developers.
    if (std::string_view(TRAMZEL_AUTHOR).starts_with("разработчик")) {
        EXPECT_EQ(std::string_view(TRAMZEL_AUTHOR), "разработчиками Трамзеля");
    }
}

TEST_F(AuxWindows, TheSourcesWindowOpensOnItsFirstFile)
{
    const char* captions[] = {"Unit1.h", "Unit1.cpp", "Unit2.h", "Unit2.cpp"};
    TButton* buttons[] = {Form4->Button1, Form4->Button2, Form4->Button3, Form4->Button4};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(static_cast<QPushButton*>(widget_of(buttons[i]))->text(), captions[i]);
    // This test opens nothing by a click, so what it reads is the state the form starts with:
    // Memo1 chosen and the other three hidden.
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
        QFile file(QString(TRAMZEL_SOURCE_DIR) + "/src/" + c.file);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // The file is opened without QIODevice::Text, so its bytes are decoded with their line
        // ends as they stand on the disk.
        QString source = QString::fromUtf8(file.readAll());
        // Stops an empty or cut-off file from passing just because the memo is equally empty.
        ASSERT_GT(source.size(), 100);
        // The widget's text is compared here and the bytes the memo holds below, since a fault in
        // either conversion could leave the other right.
        EXPECT_EQ(shown(c.memo), source);
        // Every character of the file has a Windows-1251 code, so the memo's text is lossless;
        // its lines end in CR LF, as a memo's do.
        EXPECT_EQ(platform::qt::to_qstring(platform::to_unicode(std::string(c.memo->Text))), QString(source).replace("\n", "\r\n"));
    }
}

TEST_F(AuxWindows, TheFlatButtonsOpenTheWindowsAndClosingHidesThemAsTheUserLeftThem)
{
    struct Case {
        // A pointer to a member of TForm1, so the table names the button and `Form1->*c.button`
        // picks it from the live form.
        TSpeedButton* TForm1::*button;
        TForm* form;
        TMemo* memo;
    };
    for (Case c : {Case{&TForm1::SpeedButton1, Form3, Form3->Memo1}, Case{&TForm1::SpeedButton2, Form4, Form4->Memo1}}) {
        SCOPED_TRACE(widget_of(c.form)->windowTitle().toStdString());
        click(Form1->*c.button);
        EXPECT_TRUE(c.form->Visible);
        EXPECT_TRUE(QTest::qWaitForWindowActive(widget_of(c.form))) << "not brought to the front";
        test::type_text(widget_of(c.memo), "typed");
        // Read back rather than composed, because where the typed letters land depends on the
        // memo's cursor.
        std::string typed = c.memo->Text;
        widget_of(c.form)->close();
        EXPECT_FALSE(c.form->Visible);
        EXPECT_FALSE(Application->Terminated) << "closing it must not end the program";
        // Opening it again, and once more while it is open, shows it as it was left.
        click(Form1->*c.button);
        // The form is already open here, so a button that toggled its window would hide it and
        // fail the next check.
        click(Form1->*c.button);
        EXPECT_TRUE(c.form->Visible);
        EXPECT_EQ(std::string(c.memo->Text), typed);
        // Without this, typing that never reached the memo would pass the comparison above, as the
        // text would be the same before and after.
        EXPECT_NE(typed.find("typed"), std::string::npos);
    }
}

TEST_F(AuxWindows, EachButtonShowsItsMemoAndOnlyThat)
{
    TMemo* memos[] = {Form4->Memo1, Form4->Memo2, Form4->Memo3, Form4->Memo4};
    TButton* buttons[] = {Form4->Button1, Form4->Button2, Form4->Button3, Form4->Button4};
    click(Form1->SpeedButton2);
    // The order has each button pressed at least once, the same one twice running (3, 3 and 0, 0),
    // and moves both up and down the row. It must not end on 0: the check after reopening expects
    // Memo4, which a form that went back to its first memo would not show.
    for (int chosen : {2, 3, 3, 1, 0, 0, 3}) {
        SCOPED_TRACE(chosen);
        click(buttons[chosen]);
        for (int m = 0; m < 4; ++m)
            EXPECT_EQ(static_cast<bool>(memos[m]->Visible), m == chosen) << "memo " << m + 1;
    }
    widget_of(Form4)->close();
    click(Form1->SpeedButton2);
    EXPECT_TRUE(Form4->Memo4->Visible) << "the memo chosen last is shown again";
}

TEST_F(AuxWindows, TheStreamGoesOnWhileTheWindowsAreOpen)
{
    // Both windows are open and Form4 has switched its memo before the measuring starts, so the
    // pace is taken with them on the screen.
    click(Form1->SpeedButton1);
    click(Form1->SpeedButton2);
    click(Form4->Button3);
    auto [moved, expected] = starting_pace_over(800);
    // The difference may be 3 either way, so a stream that runs too fast fails as well as one that
    // lags.
    EXPECT_NEAR(moved, expected, 3);
}

} // namespace
