// The main window, built from its layout and driven with real clicks and keys.
#include "qt_widgets.h"
#include "platform/Abort.h"
#include "platform/Cp1251.h"
#include "platform/EditView.h"
#include "support.h"
#include "window_fixture.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QToolButton>
#include <chrono>
#include <cmath>

using namespace std::chrono_literals;

using platform::qt::widget_of;

namespace {

class MainWindow : public test::Windows {};

TEST_F(MainWindow, TheBoxesFontIsTheSystemsStandInForCourierNew)
{
    for (TControl* box : {static_cast<TControl*>(Form1->Edit1), static_cast<TControl*>(Form1->Edit2),
             static_cast<TControl*>(Form1->Memo1)}) {
        // fontconfig's metric stand-in for Courier New
        EXPECT_EQ(QFontInfo(widget_of(box)->font()).family(), "Liberation Mono");
    }
}

TEST_F(MainWindow, TheStreamStartsAsLettersInAFullStripAtTheDeclaredSpeed)
{
    EXPECT_TRUE(Form1->RadioButton1->Checked);
    EXPECT_FALSE(Form1->RadioButton2->Checked || Form1->RadioButton3->Checked || Form1->RadioButton4->Checked);
    EXPECT_FALSE(Form1->CheckBox1->Checked);
    EXPECT_EQ(generate_kind, 1);
    EXPECT_EQ(text(Form1->Edit1).size(), 100u);
    EXPECT_EQ(text(Form1->Edit2), "");
    EXPECT_EQ(Form1->TrackBar1->Position, 131);
}

TEST_F(MainWindow, BuildingTheWindowLeavesTheStartingPeriod)
{
    // Setting the slider to 131 while building runs no change handler: 0.9^131 would differ.
    EXPECT_EQ(period, 1E-6);
}

TEST_F(MainWindow, TheSliderSetsThePeriodAsTheSpeedTableSays)
{
    struct Case {
        int position;
        double period;
        double characters_per_second;
    };
    const Case cases[] = {{100, 2.6561E-5, 0.44}, {131, 1.0134E-6, 11.4}, {150, 1.3689E-7, 84.5}, {200, 7.0551E-10, 16405}};
    auto* slider = widget_of(Form1->TrackBar1);
    slider->setFocus();
    worker_started();
    test::DrivenClock clock; // still, so that "now" is one moment
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        clock.now = clock.now + 1.0;
        // Reach the position by keys, as a user would: Home, then the arrow to the right.
        QTest::keyClick(slider, Qt::Key_Home);
        for (int p = 100; p < c.position; ++p)
            QTest::keyClick(slider, Qt::Key_Right);
        ASSERT_EQ(Form1->TrackBar1->Position, c.position);
        EXPECT_NEAR(period / c.period, 1.0, 1E-4);
        EXPECT_NEAR(1 / (period * 86'400) / c.characters_per_second, 1.0, 0.01);
        EXPECT_EQ(potok->TMax, clock.now.load()) << "the new speed starts from the present";
    }
}

// The slider's marked range, 120 to 160, drawn in the highlight colour: its first and last
// columns are where the handle's centre stands at 120 and at 160 (the handle itself at the far
// left, off the range).
TEST_F(MainWindow, TheSlidersSelectionLiesUnderPositions120To160)
{
    auto* slider = static_cast<QSlider*>(widget_of(Form1->TrackBar1));
    auto handle_centre_at = [slider](int position) {
        QStyleOptionSlider option;
        option.initFrom(slider);
        option.orientation = slider->orientation();
        option.minimum = slider->minimum();
        option.maximum = slider->maximum();
        option.sliderPosition = option.sliderValue = position;
        option.tickPosition = slider->tickPosition();
        option.tickInterval = slider->tickInterval();
        option.subControls = QStyle::SC_SliderHandle;
        return slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider).center().x();
    };
    Form1->TrackBar1->Position = 100;
    const QImage image = slider->grab().toImage();
    const QRgb band = slider->palette().color(QPalette::Highlight).rgb();
    int first = -1, last = -1, row_found = -1;
    for (int row = 0; row < image.height() && row_found < 0; ++row)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, row) == band) {
                if (first < 0)
                    row_found = row, first = x;
                if (row == row_found)
                    last = x;
            }
    ASSERT_GE(row_found, 0) << "no selection drawn";
    EXPECT_NEAR(first, handle_centre_at(120), 1);
    EXPECT_NEAR(last, handle_centre_at(160), 1);
}

TEST_F(MainWindow, TheRadioButtonsSelectTheKind)
{
    struct Case {
        TRadioButton* TForm1::*button;
        int kind;
    };
    const Case cases[] = {{&TForm1::RadioButton4, 0}, {&TForm1::RadioButton2, 2}, {&TForm1::RadioButton3, 3},
        {&TForm1::RadioButton3, 3}, {&TForm1::RadioButton1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        TRadioButton* button = Form1->*c.button;
        click(button);
        EXPECT_EQ(generate_kind, c.kind);
        EXPECT_TRUE(button->Checked);
        int checked = 0;
        for (TRadioButton* radio : {Form1->RadioButton1, Form1->RadioButton2, Form1->RadioButton3, Form1->RadioButton4})
            checked += radio->Checked;
        EXPECT_EQ(checked, 1);
    }
}

TEST_F(MainWindow, TheStripMovesAtTheStartingPaceAndTakesTheNewKind)
{
    auto [moved, expected] = starting_pace_over(800);
    EXPECT_NEAR(moved, expected, 3);
    EXPECT_EQ(text(Form1->Edit1).size(), 100u);

    click(Form1->RadioButton4);
    QTest::keyClick(widget_of(Form1->TrackBar1), Qt::Key_End);
    EXPECT_TRUE(run_until([] { return text(Form1->Edit1).find_first_not_of("0123456789") == std::string::npos; }))
        << text(Form1->Edit1);
    EXPECT_EQ(text(Form1->Edit1).size(), 100u);
}

TEST_F(MainWindow, ClickingTheStripResetsItAndTheStreamGoesOnFromThere)
{
    ASSERT_TRUE(run_until([] { return text(Form1->Edit1) != std::string(100, '_'); }));
    click(Form1->Edit1);
    EXPECT_EQ(text(Form1->Edit1), std::string(100, '_'));
    EXPECT_TRUE(run_until([] { return text(Form1->Edit1) != std::string(100, '_'); })) << "the stream stopped";
    EXPECT_EQ(text(Form1->Edit1).substr(0, 80), std::string(80, '_'));
}

// A click is the left button pressed and released over a box: a press in it released outside
// (the user changed their mind, or dragged a selection out of it) clicks nothing.
TEST_F(MainWindow, APressInABoxReleasedOutsideItIsNoClick)
{
    hold_the_stream();
    struct Case {
        const char* name;
        QWidget* pressed;
        TCustomEdit* clicked_changes;
    };
    const Case cases[] = {
        {"strip", widget_of(Form1->Edit1), Form1->Edit1},
        {"copy_box", widget_of(Form1->Edit2), Form1->Edit2},
        {"memo", widget_of(Form1->Memo1)->findChild<QWidget*>("qt_scrollarea_viewport"), Form1->Memo1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Form1->Edit1->Text = "strip";
        Form1->Edit2->Text = "copy";
        Form1->Memo1->Text = "memo";
        const QPoint inside = c.pressed->rect().center();
        for (QPoint outside : {QPoint(c.pressed->width() + 5, inside.y()), QPoint(inside.x(), -5)}) {
            QTest::mousePress(c.pressed, Qt::LeftButton, {}, inside);
            QTest::mouseRelease(c.pressed, Qt::LeftButton, {}, outside);
            EXPECT_EQ(text(Form1->Edit1), "strip");
            EXPECT_EQ(text(Form1->Edit2), "copy");
            EXPECT_EQ(text(Form1->Memo1), "memo");
        }
        const std::string before = text(c.clicked_changes);
        QTest::mousePress(c.pressed, Qt::LeftButton, {}, inside);
        QTest::mouseRelease(c.pressed, Qt::LeftButton, {}, inside + QPoint(3, 0));
        EXPECT_NE(text(c.clicked_changes), before) << "released over the box, it is a click";
    }
}

// The user selects in the moving strip from the keyboard (the lock on): a few characters to the
// left of the cursor, then, after the strip has moved, one more. The selection keeps its anchor,
// where it began, on the character it began at: it grows by one, not shrinking from its other end.
TEST_F(MainWindow, ASelectionInTheMovingStripKeepsItsAnchorAcrossFrames)
{
    click(Form1->CheckBox1);
    ASSERT_TRUE(Form1->CheckBox1->Checked);
    auto* strip = static_cast<QLineEdit*>(widget_of(Form1->Edit1));
    // The selection is made in the newest characters, which a loaded machine's stall of seconds
    // does not move out of the strip.
    ASSERT_TRUE(run_until([] { return text(Form1->Edit1).find('_', 85) == std::string::npos; })) << "the strip never filled";
    QTest::mouseClick(strip, Qt::LeftButton);
    strip->setCursorPosition(95);
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(strip, Qt::Key_Left, Qt::ShiftModifier);
    const QString selected = strip->selectedText();
    ASSERT_EQ(selected.size(), 5);
    const std::string before = text(Form1->Edit1);
    ASSERT_TRUE(run_until([&] {
        return platform::shift_left(before, text(Form1->Edit1)) >= 3 && shown_text(Form1->Edit1) == text(Form1->Edit1);
    })) << "the strip did not move";
    EXPECT_EQ(strip->selectedText(), selected) << "the selection moved with its characters";
    QTest::keyClick(strip, Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(strip->selectedText().size(), 6);
    EXPECT_TRUE(strip->selectedText().endsWith(selected)) << strip->selectedText().toStdString();
}

TEST_F(MainWindow, ClickingTheCopyBoxFreezesACopyOfTheStrip)
{
    hold_the_stream();
    Form1->Edit1->Text = "short strip";
    click(Form1->Edit2);
    EXPECT_EQ(text(Form1->Edit2), "short strip");
    ASSERT_TRUE(run_ticks(10));
    EXPECT_EQ(text(Form1->Edit2), "short strip");
}

TEST_F(MainWindow, ClickingTheMemoListsTheCodesOfTheCopy)
{
    struct Case {
        const char* name;
        std::string copy;
        std::string listing;
    };
    const Case cases[] = {
        {"example", std::string("а_1"_cp1251), std::string("224:а 95:_ 49:1 "_cp1251)},
        {"one_character", "Z", "90:Z "},
        {"codes_above_127_are_unsigned", "\x80\xFF", "128:\x80 255:\xFF "},
        {"control_codes", "\x01\t", "1:\x01 9:\t "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Form1->Edit2->Text = c.copy;
        click_memo(Form1->Memo1);
        EXPECT_EQ(text(Form1->Memo1), c.listing);
    }
    Form1->Edit2->Text = "";
    click_memo(Form1->Memo1);
    EXPECT_EQ(text(Form1->Memo1), "1:\x01 9:\t ") << "an empty copy leaves the memo as it was";
}

TEST_F(MainWindow, ClosingTheWindowEndsTheWorkerAndTheProgram)
{
    worker_started();
    widget_of(Form1)->close();
    EXPECT_TRUE(Application->Terminated);
    // The next tick sees the program closing and ends the worker with the silent abort.
    ASSERT_TRUE(run_until([] { return static_cast<bool>(potok->Finished); })) << "the worker runs on";
    EXPECT_THROW(std::rethrow_exception(potok->FatalException), EAbort);
}

TEST_F(MainWindow, TheLockStopsAllThreeClicks)
{
    hold_the_stream();
    Form1->Edit1->Text = "strip";
    Form1->Edit2->Text = "copy";
    Form1->Memo1->Text = "memo";
    click(Form1->CheckBox1);
    ASSERT_TRUE(Form1->CheckBox1->Checked);
    click(Form1->Edit1);
    click(Form1->Edit2);
    click_memo(Form1->Memo1);
    EXPECT_EQ(text(Form1->Edit1), "strip");
    EXPECT_EQ(text(Form1->Edit2), "copy");
    EXPECT_EQ(text(Form1->Memo1), "memo");

    click(Form1->CheckBox1);
    click(Form1->Edit2);
    EXPECT_EQ(text(Form1->Edit2), "strip");
}

// Whatever the user's locale, the edit boxes' own menus speak the window's language.
TEST_F(MainWindow, TheEditBoxesContextMenusAreRussian)
{
    struct Case {
        const char* name;
        std::unique_ptr<QMenu> menu;
    };
    Case cases[] = {
        {"Edit1", std::unique_ptr<QMenu>(static_cast<QLineEdit*>(widget_of(Form1->Edit1))->createStandardContextMenu())},
        {"Memo1", std::unique_ptr<QMenu>(static_cast<QPlainTextEdit*>(widget_of(Form1->Memo1))->createStandardContextMenu())},
        {"About's Memo1", std::unique_ptr<QMenu>(static_cast<QPlainTextEdit*>(widget_of(Form3->Memo1))->createStandardContextMenu())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int entries = 0;
        for (QAction* action : c.menu->actions()) {
            if (action->isSeparator())
                continue;
            ++entries;
            // The shortcut after the tab stays as the keys are labelled.
            const QString words = action->text().section('\t', 0, 0);
            SCOPED_TRACE(words.toStdString());
            EXPECT_TRUE(std::any_of(words.begin(), words.end(), [](QChar c) { return c.script() == QChar::Script_Cyrillic; }));
            EXPECT_FALSE(std::any_of(words.begin(), words.end(), [](QChar c) { return c.script() == QChar::Script_Latin; }));
        }
        EXPECT_GE(entries, 6) << "Undo, Redo, Cut, Copy, Paste, Delete, Select All";
    }
}

} // namespace
