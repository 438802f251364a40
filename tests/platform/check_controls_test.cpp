// Check boxes and radio buttons of the layer's test window: whatever checks them runs their
// click handler once.
#include "driver.h"
#include "test_form.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace drive = test::drive;

// On the indicator: the rest of the control's width takes no click.
void click(TCheckControl* control)
{
    drive::click(control, {6, drive::size_of(control).y / 2});
}

// The ways a person or the program changes a check control: the mouse, the space bar, a screen
// reader's action where the driver has one, the program's Checked.
struct Way {
    const char* name;
    std::function<void(TCheckControl*)> check;
};

std::vector<Way> ways()
{
    std::vector<Way> ways = {
        {"mouse", [](TCheckControl* c) { click(c); }},
        {"space bar", [](TCheckControl* c) { drive::key(c, drive::Key::space); }},
        {"program", [](TCheckControl* c) { c->Checked = !c->Checked; }},
    };
    if (drive::screen_reader_toggle)
        ways.push_back({"accessibility action", drive::screen_reader_toggle});
    return ways;
}

class CheckControls : public testing::Test {
protected:
    CheckControls()
    {
        form->RadioButton2->OnClick = [this](TObject* sender) { ++clicks[sender]; };
        form->CheckBox1->OnClick = [this](TObject* sender) { ++clicks[sender]; };
        form->Show();
    }

    std::unique_ptr<TTestForm> form = std::make_unique<TTestForm>();
    std::map<const TObject*, int> clicks;
};

TEST_F(CheckControls, ARadioButtonCheckedByAnyMeansIsClickedOnce)
{
    for (const Way& way : ways()) {
        SCOPED_TRACE(way.name);
        form->RadioButton1->Checked = true;
        clicks.clear();
        form->events.clear();
        way.check(form->RadioButton2);
        EXPECT_TRUE(form->RadioButton2->Checked);
        EXPECT_FALSE(form->RadioButton1->Checked);
        // What each shows on the screen.
        EXPECT_TRUE(drive::checked(form->RadioButton2));
        EXPECT_FALSE(drive::checked(form->RadioButton1));
        EXPECT_EQ(clicks[form->RadioButton2], 1);
        // The one it unchecked is not clicked.
        EXPECT_EQ(form->events[form->RadioButton1], 0);
    }
}

TEST_F(CheckControls, ARadioButtonAlreadyCheckedIsNotClickedAgain)
{
    form->RadioButton2->Checked = true;
    clicks.clear();
    click(form->RadioButton2);
    form->RadioButton2->Checked = true;
    EXPECT_TRUE(form->RadioButton2->Checked);
    EXPECT_TRUE(drive::checked(form->RadioButton2));
    EXPECT_EQ(clicks[form->RadioButton2], 0);
}

TEST_F(CheckControls, ACheckBoxChangedByAnyMeansIsClickedOnce)
{
    for (const Way& way : ways()) {
        for (bool checked : {true, false}) {
            SCOPED_TRACE(std::string(way.name) + (checked ? ", checking" : ", unchecking"));
            form->CheckBox1->Checked = !checked;
            clicks.clear();
            way.check(form->CheckBox1);
            EXPECT_EQ(bool(form->CheckBox1->Checked), checked);
            EXPECT_EQ(drive::checked(form->CheckBox1), checked);
            EXPECT_EQ(clicks[form->CheckBox1], 1);
        }
    }
}

// The two radio buttons are one group, whether the user clicks one or the program checks it:
// what each shows and what the form reads.
TEST_F(CheckControls, CheckingOneRadioButtonUnchecksTheOther)
{
    TRadioButton* const radios[] = {form->RadioButton1, form->RadioButton2};
    auto only_checked = [&](const TRadioButton* chosen) {
        for (const TRadioButton* radio : radios)
            if (drive::checked(radio) != (radio == chosen) || radio->Checked != (radio == chosen))
                return false;
        return true;
    };
    for (int index : {0, 1, 0}) {
        click(radios[index]);
        EXPECT_TRUE(only_checked(radios[index])) << "after a click on the radio button " << index + 1;
    }
    for (int index : {1, 0, 1}) {
        radios[index]->Checked = true;
        EXPECT_TRUE(only_checked(radios[index])) << "checked by the program: the radio button " << index + 1;
    }
}

// The group's rule, however a radio button comes to be checked: which of the two shows checked
// after it, and which one's OnClick fired.
TEST_F(CheckControls, TheRadioButtonsOfAWindowAreOneGroup)
{
    form->RadioButton1->OnClick = [this](TObject* sender) { ++clicks[sender]; };
    using Radio = TRadioButton* TTestForm::*;
    const Radio one = &TTestForm::RadioButton1, two = &TTestForm::RadioButton2;
    struct Case {
        const char* name;
        Radio checked_before;
        std::function<void(TTestForm&)> act;
        bool checked_after[2];
        int clicks[2];
    };
    const Case cases[] = {
        {"the program checks the other", one, [](TTestForm& f) { f.RadioButton2->Checked = true; }, {false, true}, {0, 1}},
        {"the program checks the checked one", one, [](TTestForm& f) { f.RadioButton1->Checked = true; }, {true, false}, {0, 0}},
        {"the program unchecks the checked one", one, [](TTestForm& f) { f.RadioButton1->Checked = false; }, {false, false}, {0, 0}},
        {"a click on the other", two, [](TTestForm& f) { click(f.RadioButton1); }, {true, false}, {1, 0}},
        {"a click on the checked one", two, [](TTestForm& f) { click(f.RadioButton2); }, {false, true}, {0, 0}},
        {"the space bar on the other", one, [](TTestForm& f) { drive::key(f.RadioButton2, drive::Key::space); }, {false, true}, {0, 1}},
        {"the space bar on the checked one", one, [](TTestForm& f) { drive::key(f.RadioButton1, drive::Key::space); }, {true, false}, {0, 0}},
        {"the right arrow from the checked one", one, [](TTestForm& f) { drive::key(f.RadioButton1, drive::Key::right); }, {false, true}, {0, 1}},
        {"the left arrow from the checked one", two, [](TTestForm& f) { drive::key(f.RadioButton2, drive::Key::left); }, {true, false}, {1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        (form.get()->*c.checked_before)->Checked = true;
        clicks.clear();
        c.act(*form);
        const Radio radios[] = {one, two};
        for (int i : {0, 1}) {
            TRadioButton* radio = form.get()->*radios[i];
            EXPECT_EQ(drive::checked(radio), c.checked_after[i]) << "shown: the radio button " << i + 1;
            EXPECT_EQ(bool(radio->Checked), c.checked_after[i]) << "read: the radio button " << i + 1;
            EXPECT_EQ(clicks[radio], c.clicks[i]) << "clicks of the radio button " << i + 1;
        }
    }
}

} // namespace
