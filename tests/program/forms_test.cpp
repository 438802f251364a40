// Building windows from their layouts: every name must be known to both the layout and the code.
#include "driver.h"
#include "platform/Application.h"
#include "ui/Backend.h"
#include "platform/Form.h"
#include "test_form.h"
#include "window_fixture.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <utility>
#include <stdexcept>
#include <vector>

namespace {

// Adds nothing to the base class: its set-up builds Form1, Form3 and Form4 before the body runs,
// so a name that does not resolve fails the test before its first check.
class AllWindows : public test::Windows {};

TEST_F(AllWindows, EveryLayoutBuildsAndEveryBindingResolves)
{
    // The fixture built the three windows as the entry does; building them throws otherwise.
    const std::pair<TForm*, std::u16string> captions[] = {
        {Form1, u"Трамзель"}, {Form3, u"О программе..."}, {Form4, u"Исходник"}};
    for (const auto& [form, caption] : captions)
        EXPECT_EQ(test::drive::caption(form), caption);
    // Only the main window shows at the start. The other two already exist but stay hidden until a
    // flat button or a key opens them.
    EXPECT_TRUE(Form1->Visible);
    EXPECT_FALSE(Form3->Visible);
    EXPECT_FALSE(Form4->Visible);
    EXPECT_EQ(Application->MainForm, Form1);
}

// Runs build and passes only if it throws a std::logic_error, or a class derived from it, whose
// message contains says. An exception of another type goes through to the test framework, which
// fails the test.
void expect_build_error(const std::function<void()>& build, const std::string& says)
{
    try {
        build();
        // Reached only when build returned normally. The failure is not fatal, so the caller's
        // later cases still run.
        ADD_FAILURE() << "the window was built";
    } catch (const std::logic_error& error) {
        EXPECT_NE(std::string(error.what()).find(says), std::string::npos) << error.what();
    }
}

// The test layout, bound by code that leaves out its controls.
struct MissingControl : TForm {
    // Binds no control first, so BindEvents meets a layout whose controls the code does not know.
    MissingControl() : TForm(Application, "TTestForm") { BindEvents(); }
};

// The test layout, bound by code that lacks one of its handlers.
struct MissingHandler : TTestForm {
    // The list leaves out Button1Click, the handler the layout names for Button1.OnClick.
    MissingHandler() : TTestForm("TTestForm", {"FormDestroy", "Edit1Click", "Edit1Change", "Memo1Click", "TrackBar1Change"}) {}
};

// A layout that binds Button1's OnChange, which a button does not have.
struct StrayEvent : TTestForm {
    StrayEvent() : TTestForm("TTestFormStrayEvent") {}
};

// The test layout, with code that has a handler nothing in the layout calls.
struct StrayHandler : TTestForm {
    // The base constructor has already bound the layout's events, so a second BindEvents is needed
    // to find the handler added after it.
    StrayHandler() { Handler("Edit9Click", &StrayHandler::Click); BindEvents(); }
    void Click(TObject*) {}
};

struct WrongKind : TForm {
    TEdit* Memo1;
    // Memo1 is a name both sides know; the pointer's type, TEdit, is what disagrees with the
    // layout. Bind itself refuses it, so no BindEvents is needed.
    WrongKind() : TForm(Application, "TTestForm") { Bind(Memo1, "Memo1"); }
};

struct NoSuchControl : TForm {
    TEdit* Edit9;
    NoSuchControl() : TForm(Application, "TTestForm") { Bind(Edit9, "Edit9"); }
};

struct NoSuchLayout : TForm {
    // The base constructor throws while looking up the layout, before any binding.
    NoSuchLayout() : TForm(Application, "TForm9") {}
};

struct NotOwnedByTheApplication : TForm {
    // The layout name is a good one, which leaves the null owner as the only cause of the refusal.
    NotOwnedByTheApplication() : TForm(nullptr, "TTestForm") {}
};

// Each class breaks a single link between layout and code, and the expected text names the
// culprit. A constructor that throws leaves no object, so no half-built form outlives its case.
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

// Every field that only some kinds of control take, set on a control of each kind: refused,
// by the control's and the field's names, where the kind lacks it, and built where it takes it.
TEST(LayoutRefusal, EveryFieldIsRefusedOnEveryKindThatLacksIt)
{
    using platform::ControlKind;
    const struct {
        ControlKind kind;
        // Only labels the trace; the refusal is matched by the control's own name.
        const char* name;
    } kinds[] = {{ControlKind::edit, "edit"}, {ControlKind::memo, "memo"}, {ControlKind::track_bar, "track bar"},
        {ControlKind::button, "button"}, {ControlKind::speed_button, "speed button"},
        {ControlKind::check_box, "check box"}, {ControlKind::radio_button, "radio button"}};
    const struct {
        // Must be spelled as the refusal message spells it, since it is pasted into the expected
        // text below.
        const char* field;
        // The value must also suit the kinds that take the field, or their build would throw:
        // position 15, for instance, lies within the test track bar's 10 to 20.
        std::function<void(platform::LayoutControl&)> set; // to a value the backends can show
        std::vector<ControlKind> taken_by;
    } fields[] = {
        {"text", [](auto& c) { c.text.push_back('x'); },
            {ControlKind::edit, ControlKind::memo, ControlKind::button, ControlKind::speed_button,
                ControlKind::check_box, ControlKind::radio_button}},
        {"checked", [](auto& c) { c.checked = true; }, {ControlKind::check_box, ControlKind::radio_button}},
        {"flat", [](auto& c) { c.flat = true; }, {ControlKind::speed_button}},
        {"tab_changes_focus", [](auto& c) { c.tab_changes_focus = true; }, {ControlKind::memo}},
        {"wraps", [](auto& c) { c.wraps = false; }, {ControlKind::memo}},
        {"vertical_scroll_bar", [](auto& c) { c.vertical_scroll_bar = platform::ScrollBar::always_on; }, {ControlKind::memo}},
        {"horizontal_scroll_bar", [](auto& c) { c.horizontal_scroll_bar = platform::ScrollBar::always_off; }, {ControlKind::memo}},
        {"minimum", [](auto& c) { c.minimum = 1; }, {ControlKind::track_bar}},
        {"maximum", [](auto& c) { c.maximum = 30; }, {ControlKind::track_bar}},
        {"position", [](auto& c) { c.position = 15; }, {ControlKind::track_bar}},
        {"line_size", [](auto& c) { c.line_size = 3; }, {ControlKind::track_bar}},
        {"page_size", [](auto& c) { c.page_size = 3; }, {ControlKind::track_bar}},
        {"ticks_below", [](auto& c) { c.ticks_below = true; }, {ControlKind::track_bar}},
        {"tick_interval", [](auto& c) { c.tick_interval = 3; }, {ControlKind::track_bar}},
        {"selection_start", [](auto& c) { c.selection_start = 11; }, {ControlKind::track_bar}},
        {"selection_end", [](auto& c) { c.selection_end = 19; }, {ControlKind::track_bar}},
    };
    // A copy, so the changes below never reach the application's own layout.
    const platform::WindowLayout declared = Application->Layout("TTestForm");
    // Without this check, a fault in the layout itself could pass for a refused field.
    EXPECT_NO_THROW(Application->Peer().form(declared, [] {})) << "the layout as declared builds";
    for (const auto& field : fields) {
        for (const auto& kind : kinds) {
            SCOPED_TRACE(std::string(field.field) + " on a " + kind.name);
            // A fresh copy for each pair; otherwise a field refused in one round would still be
            // set in the next and be blamed there.
            platform::WindowLayout layout = declared;
            auto control = std::find_if(layout.description.controls.begin(), layout.description.controls.end(),
                [&](const platform::LayoutControl& c) { return c.kind == kind.kind; });
            // Fatal, because the iterator is dereferenced next.
            ASSERT_NE(control, layout.description.controls.end()) << "the test layout has no control of this kind";
            field.set(*control);
            const auto& taken = field.taken_by;
            if (std::find(taken.begin(), taken.end(), kind.kind) != taken.end()) {
                EXPECT_NO_THROW(Application->Peer().form(layout, [] {}));
                continue;
            }
            // For flat on a control named Edit1, the two texts are "Edit1: the " and " backend has
            // no flat for this kind of control". The words between them are not checked, so the
            // test holds for whichever backend is running.
            std::string names_the_control = control->name, names_the_field = " backend has no ";
            names_the_control.append(": the ");
            names_the_field.append(field.field).append(" for this kind of control");
            // The helper looks for one text at a time, so the refused layout is built twice.
            expect_build_error([&] { Application->Peer().form(layout, [] {}); }, names_the_control);
            expect_build_error([&] { Application->Peer().form(layout, [] {}); }, names_the_field);
        }
    }
}

} // namespace
