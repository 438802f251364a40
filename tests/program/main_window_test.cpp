// The main window, built from its layout and driven with real clicks and keys, on every
// backend.
#include "src/letters/Kinds.h"
#include "driver.h"
#include "runtime/Abort.h"
#include "text/Cp1251.h"
#include "text/EditView.h"
#include "support.h"
#include "window_fixture.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

using namespace std::chrono_literals;

namespace drive = test::drive;

namespace {

class MainWindow : public test::Windows {};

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

// Whatever faces the system has: the strip and the copy box hold 100 of kind 2's widest
// characters within their width (a proportional stand-in for their fixed-pitch font would
// not), and every box draws every byte by a glyph, never by the empty box of a missing one.
TEST_F(MainWindow, TheBoxesHoldAFullStripAndDrawEveryByte)
{
    const std::pair<const char*, TCustomEdit*> boxes[] = {{"strip", Form1->Edit1}, {"copy_box", Form1->Edit2}, {"memo", Form1->Memo1}};
    for (const auto& [name, box] : boxes) {
        SCOPED_TRACE(name);
        if (box != Form1->Memo1) {
            int widest = 0;
            for (char slot : sims_slots)
                widest = std::max(widest, drive::width_of(box, std::u16string(1, platform::cp1251_unicode(static_cast<unsigned char>(slot)))));
            EXPECT_LE(100 * widest, drive::size_of(box).x);
        }
        if (box == Form1->Edit1)
            continue; // the same face as the copy box's, and the stream would cut what it is given
        box->Text = test::every_byte_but_zero();
        ASSERT_TRUE(run_until([&] { return drive::shown(box).size() >= 255; }));
        for (char16_t shown : drive::shown(box)) {
            if (shown != u'\r' && shown != u'\n') {
                EXPECT_TRUE(drive::face_has(box, shown)) << "U+" << std::hex << int(shown) << " is an empty box";
            }
        }
    }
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
    drive::focus(Form1->TrackBar1);
    worker_started();
    test::DrivenClock clock; // still, so that "now" is one moment
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        clock.now = clock.now + 1.0;
        // Reach the position by keys, as a user would: Home, then the arrow to the right.
        drive::key(Form1->TrackBar1, drive::Key::home);
        for (int p = 100; p < c.position; ++p)
            drive::key(Form1->TrackBar1, drive::Key::right);
        ASSERT_EQ(Form1->TrackBar1->Position, c.position);
        EXPECT_EQ(drive::position(Form1->TrackBar1), c.position);
        EXPECT_NEAR(period / c.period, 1.0, 1E-4);
        EXPECT_NEAR(1 / (period * 86'400) / c.characters_per_second, 1.0, 0.01);
        EXPECT_EQ(potok->TMax, clock.now.load()) << "the new speed starts from the present";
    }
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
        for (TRadioButton* radio : {Form1->RadioButton1, Form1->RadioButton2, Form1->RadioButton3, Form1->RadioButton4}) {
            checked += radio->Checked;
            EXPECT_EQ(drive::checked(radio), radio->Checked) << "the radio button shows another state";
        }
        EXPECT_EQ(checked, 1);
    }
}

TEST_F(MainWindow, TheStripMovesAtTheStartingPaceAndTakesTheNewKind)
{
    auto [moved, expected] = starting_pace_over(800);
    EXPECT_NEAR(moved, expected, 3);
    EXPECT_EQ(text(Form1->Edit1).size(), 100u);

    click(Form1->RadioButton4);
    drive::key(Form1->TrackBar1, drive::Key::end);
    EXPECT_TRUE(run_until([] { return text(Form1->Edit1).find_first_not_of("0123456789") == std::string::npos; }))
        << text(Form1->Edit1);
    EXPECT_EQ(text(Form1->Edit1).size(), 100u);
}

// The clock stands still between the steps, so that exactly the characters due come however
// slowly the machine runs; kind 2 has no underscore, so they are told from the blanks.
TEST_F(MainWindow, ClickingTheStripResetsItAndTheStreamGoesOnFromThere)
{
    generate_kind = 2;
    test::DrivenClock clock;
    worker_started();
    potok->TMax = clock.now.load();
    // Moves the clock on to where `count` more characters are due, and waits for them.
    auto bring = [&](int count) {
        clock.now = potok->TMax + (count - 0.5) * period;
        return run_until([] { return Now() - potok->TMax <= 0; });
    };
    ASSERT_TRUE(bring(6));
    ASSERT_NE(text(Form1->Edit1), std::string(100, '_'));
    click(Form1->Edit1);
    EXPECT_EQ(text(Form1->Edit1), std::string(100, '_'));
    ASSERT_TRUE(bring(4)) << "the stream stopped";
    ASSERT_TRUE(run_ticks(3));
    const std::string strip = text(Form1->Edit1);
    EXPECT_EQ(strip.substr(0, 96), std::string(96, '_'));
    EXPECT_EQ(strip.substr(96).find('_'), std::string::npos) << strip;
}

// A click is the left button pressed and released over a box: a press in it released outside
// (the user changed their mind, or dragged a selection out of it) clicks nothing.
TEST_F(MainWindow, APressInABoxReleasedOutsideItIsNoClick)
{
    hold_the_stream();
    struct Case {
        const char* name;
        TCustomEdit* pressed;
    };
    const Case cases[] = {{"strip", Form1->Edit1}, {"copy_box", Form1->Edit2}, {"memo", Form1->Memo1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Form1->Edit1->Text = "strip";
        Form1->Edit2->Text = "copy";
        Form1->Memo1->Text = "memo";
        const drive::Point size = drive::size_of(c.pressed);
        const drive::Point inside{size.x / 2, size.y / 2};
        for (drive::Point outside : {drive::Point{size.x + 5, inside.y}, drive::Point{inside.x, -5}}) {
            drive::press(c.pressed, inside);
            drive::release(c.pressed, outside);
            EXPECT_EQ(text(Form1->Edit1), "strip");
            EXPECT_EQ(text(Form1->Edit2), "copy");
            EXPECT_EQ(text(Form1->Memo1), "memo");
        }
        const std::string before = text(c.pressed);
        drive::press(c.pressed, inside);
        drive::release(c.pressed, {inside.x + 3, inside.y});
        EXPECT_NE(text(c.pressed), before) << "released over the box, it is a click";
    }
}

// The user selects in the moving strip from the keyboard (the lock on): a few characters to the
// left of the cursor, then, after the strip has moved, one more. The selection keeps its anchor,
// where it began, on the character it began at: it grows by one, not shrinking from its other end.
TEST_F(MainWindow, ASelectionInTheMovingStripKeepsItsAnchorAcrossFrames)
{
    click(Form1->CheckBox1);
    ASSERT_TRUE(Form1->CheckBox1->Checked);
    // The selection is made in the newest characters, which a loaded machine's stall of seconds
    // does not move out of the strip.
    ASSERT_TRUE(run_until([] { return text(Form1->Edit1).find('_', 85) == std::string::npos; })) << "the strip never filled";
    click(Form1->Edit1);
    drive::place_cursor(Form1->Edit1, 95);
    for (int i = 0; i < 5; ++i)
        drive::key(Form1->Edit1, drive::Key::left, drive::shift);
    const std::u16string selected = drive::selected(Form1->Edit1);
    ASSERT_EQ(selected.size(), 5u);
    const std::string before = text(Form1->Edit1);
    ASSERT_TRUE(run_until([&] {
        return platform::shift_left(before, text(Form1->Edit1)) >= 3 && shown_text(Form1->Edit1) == text(Form1->Edit1);
    })) << "the strip did not move";
    EXPECT_EQ(drive::selected(Form1->Edit1), selected) << "the selection moved with its characters";
    drive::key(Form1->Edit1, drive::Key::left, drive::shift);
    const std::u16string grown = drive::selected(Form1->Edit1);
    EXPECT_EQ(grown.size(), 6u);
    EXPECT_TRUE(grown.ends_with(selected)) << test::utf8(grown);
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
        click(Form1->Memo1);
        EXPECT_EQ(text(Form1->Memo1), c.listing);
    }
    Form1->Edit2->Text = "";
    click(Form1->Memo1);
    EXPECT_EQ(text(Form1->Memo1), "1:\x01 9:\t ") << "an empty copy leaves the memo as it was";
}

TEST_F(MainWindow, ClosingTheWindowEndsTheWorkerAndTheProgram)
{
    worker_started();
    drive::close(Form1);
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
    click(Form1->Memo1);
    EXPECT_EQ(text(Form1->Edit1), "strip");
    EXPECT_EQ(text(Form1->Edit2), "copy");
    EXPECT_EQ(text(Form1->Memo1), "memo");

    click(Form1->CheckBox1);
    click(Form1->Edit2);
    EXPECT_EQ(text(Form1->Edit2), "strip");
}

TEST_F(MainWindow, TheTabKeyReachesTheControlsInTheLayoutsOrder)
{
    const std::pair<const char*, TControl*> controls[] = {{"Edit1", Form1->Edit1}, {"TrackBar1", Form1->TrackBar1},
        {"Edit2", Form1->Edit2}, {"Memo1", Form1->Memo1}, {"RadioButton1", Form1->RadioButton1},
        {"RadioButton2", Form1->RadioButton2}, {"RadioButton3", Form1->RadioButton3},
        {"RadioButton4", Form1->RadioButton4}, {"CheckBox1", Form1->CheckBox1}, {"SpeedButton1", Form1->SpeedButton1},
        {"SpeedButton2", Form1->SpeedButton2}};
    ASSERT_TRUE(drive::comes_to_front(Form1));
    drive::focus(Form1->Edit1);
    std::vector<std::string> reached;
    for (int i = 0; i < 9; ++i) {
        TControl* focused = nullptr;
        for (auto [name, control] : controls)
            if (drive::has_focus(control)) {
                reached.push_back(name);
                focused = control;
            }
        ASSERT_NE(focused, nullptr) << "none of the window's controls has the focus after " << reached.size();
        drive::key(focused, drive::Key::tab);
    }
    // The radio buttons are one group: Tab enters it at the checked one, the arrow keys move
    // within it, so the group is one stop (at RadioButton1, the checked one, in its place).
    EXPECT_EQ(reached, (std::vector<std::string>{"Edit1", "TrackBar1", "Edit2", "Memo1", "RadioButton1",
                           "CheckBox1", "Edit1", "TrackBar1", "Edit2"}));
}

} // namespace
