// The layer's test window, built from its layout and used through the driver, on every
// backend: what its controls start with, the events it binds.
#include "driver.h"
#include "platform/Application.h"
#include "text/Codec.h"
#include "ui/Layout.h"
#include "test_form.h"

#include <gtest/gtest.h>
#include <string>

namespace {

namespace drive = test::drive;

class TestForm : public testing::Test {
protected:
    TTestForm form;
    const platform::LayoutDescription& declared = Application->Layout("TTestForm").description;
};

TEST_F(TestForm, TheControlsStartWithWhatIsDeclared)
{
    // The boxes' texts, in Windows-1251; the positions and checks as the program reads them and
    // as the controls show them.
    EXPECT_EQ(std::string(form.Edit1->Text), platform::to_cp1251(u"ёж"));
    EXPECT_EQ(std::string(form.Memo1->Text), platform::to_cp1251(u"первая\r\nвторая"));
    EXPECT_EQ(drive::shown(form.Edit1), u"ёж");
    EXPECT_EQ(drive::shown(form.Memo1), u"первая\nвторая");
    EXPECT_EQ(form.TrackBar1->Position, 12);
    EXPECT_EQ(drive::position(form.TrackBar1), 12);
    EXPECT_TRUE(form.CheckBox1->Checked);
    EXPECT_TRUE(form.RadioButton2->Checked);
    EXPECT_FALSE(form.RadioButton1->Checked);
    EXPECT_TRUE(drive::checked(form.CheckBox1));
    EXPECT_TRUE(drive::checked(form.RadioButton2));
    EXPECT_FALSE(drive::checked(form.RadioButton1));
    EXPECT_FALSE(form.Memo1->Visible);
}

TEST_F(TestForm, EveryDeclaredEventReachesItsHandler)
{
    form.Show();
    drive::click(form.Edit1);
    drive::click(form.Button1);
    drive::click(form.RadioButton1, {6, drive::size_of(form.RadioButton1).y / 2});
    form.TrackBar1->Position = 15;
    form.Edit1->Text = "x";
    EXPECT_EQ(form.events[form.Button1], 1);
    EXPECT_EQ(form.events[form.RadioButton1], 1);
    EXPECT_EQ(form.events[form.TrackBar1], 1);
    EXPECT_EQ(form.events[form.Edit1], 2) << "a click and a change";
    EXPECT_EQ(form.events.count(form.SpeedButton1), 0u) << "bound to nothing";
}

} // namespace
