// Check boxes and radio buttons of the layer's test window: whatever checks them runs their
// click handler once.
#include "platform/qt/Widgets.h"
#include "test_form.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using platform::qt::widget_of;

namespace {

QAbstractButton* button_of(TCheckControl* control)
{
    return static_cast<QAbstractButton*>(widget_of(control));
}

// On the indicator: the rest of the control's width takes no click.
void click(TCheckControl* control)
{
    QAbstractButton* button = button_of(control);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

// The ways a person or the program changes a check control: the mouse, the space bar, a
// screen reader's action, the program's Checked.
struct Way {
    const char* name;
    std::function<void(TCheckControl*)> check;
};

const Way ways[] = {
    {"mouse", [](TCheckControl* c) { click(c); }},
    {"space bar", [](TCheckControl* c) { QTest::keyClick(button_of(c), Qt::Key_Space); }},
    {"accessibility action",
        [](TCheckControl* c) {
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button_of(c));
            accessible->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        }},
    {"program", [](TCheckControl* c) { c->Checked = !c->Checked; }},
};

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
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        form->RadioButton1->Checked = true;
        clicks.clear();
        form->events.clear();
        way.check(form->RadioButton2);
        EXPECT_TRUE(form->RadioButton2->Checked);
        EXPECT_FALSE(form->RadioButton1->Checked);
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
    EXPECT_EQ(clicks[form->RadioButton2], 0);
}

TEST_F(CheckControls, ACheckBoxChangedByAnyMeansIsClickedOnce)
{
    for (const Way& way : ways) {
        for (bool checked : {true, false}) {
            SCOPED_TRACE(std::string(way.name) + (checked ? ", checking" : ", unchecking"));
            form->CheckBox1->Checked = !checked;
            clicks.clear();
            way.check(form->CheckBox1);
            EXPECT_EQ(bool(form->CheckBox1->Checked), checked);
            EXPECT_EQ(clicks[form->CheckBox1], 1);
        }
    }
}

} // namespace
