// Building windows from their layouts: every name must be known to both the layout and the code.
#include "driver.h"
#include "platform/Application.h"
#include "platform/Form.h"
#include "test_form.h"
#include "window_fixture.h"

#include <gtest/gtest.h>
#include <utility>
#include <stdexcept>

namespace {

class AllWindows : public test::Windows {};

TEST_F(AllWindows, EveryLayoutBuildsAndEveryBindingResolves)
{
    // The fixture built the three windows as the entry does; building them throws otherwise.
    const std::pair<TForm*, std::u16string> captions[] = {
        {Form1, u"Трамзель"}, {Form3, u"О программе..."}, {Form4, u"Исходник"}};
    for (const auto& [form, caption] : captions)
        EXPECT_EQ(test::drive::caption(form), caption);
    EXPECT_TRUE(Form1->Visible);
    EXPECT_FALSE(Form3->Visible);
    EXPECT_FALSE(Form4->Visible);
    EXPECT_EQ(Application->MainForm, Form1);
}

void expect_build_error(const std::function<void()>& build, const std::string& says)
{
    try {
        build();
        ADD_FAILURE() << "the window was built";
    } catch (const std::logic_error& error) {
        EXPECT_NE(std::string(error.what()).find(says), std::string::npos) << error.what();
    }
}

// The test layout, bound by code that leaves out its controls.
struct MissingControl : TForm {
    MissingControl() : TForm(Application, "TTestForm") { BindEvents(); }
};

// The test layout, bound by code that lacks one of its handlers.
struct MissingHandler : TTestForm {
    MissingHandler() : TTestForm("TTestForm", {"FormDestroy", "Edit1Click", "Edit1Change", "Memo1Click", "TrackBar1Change"}) {}
};

// A layout that binds Button1's OnChange, which a button does not have.
struct StrayEvent : TTestForm {
    StrayEvent() : TTestForm("TTestFormStrayEvent") {}
};

// The test layout, with code that has a handler nothing in the layout calls.
struct StrayHandler : TTestForm {
    StrayHandler() { Handler("Edit9Click", &StrayHandler::Click); BindEvents(); }
    void Click(TObject*) {}
};

struct WrongKind : TForm {
    TEdit* Memo1;
    WrongKind() : TForm(Application, "TTestForm") { Bind(Memo1, "Memo1"); }
};

struct NoSuchControl : TForm {
    TEdit* Edit9;
    NoSuchControl() : TForm(Application, "TTestForm") { Bind(Edit9, "Edit9"); }
};

struct NoSuchLayout : TForm {
    NoSuchLayout() : TForm(Application, "TForm9") {}
};

struct NotOwnedByTheApplication : TForm {
    NotOwnedByTheApplication() : TForm(nullptr, "TTestForm") {}
};

TEST(FormBinding, ANameOnlyOneSideKnowsFailsLoudly)
{
    expect_build_error([] { MissingControl(); }, "declares Edit1");
    expect_build_error([] { MissingHandler(); }, "Button1.OnClick to Button1Click");
    expect_build_error([] { StrayEvent(); }, "binds Button1.OnChange, an event Button1 does not have");
    expect_build_error([] { StrayHandler(); }, "Edit9Click is bound to nothing");
    expect_build_error([] { WrongKind(); }, "declares Memo1 as a memo, the form binds an edit box");
    expect_build_error([] { NoSuchControl(); }, "no control Edit9");
    expect_build_error([] { NoSuchLayout(); }, "no window layout TForm9");
    expect_build_error([] { NotOwnedByTheApplication(); }, "owner is the application");
}

} // namespace
