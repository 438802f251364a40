// Building windows from their layouts: every name must be known to both the layout and the code.
#include "platform/Application.h"
#include "platform/Form.h"
#include "window_fixture.h"

#include <QWidget>
#include <gtest/gtest.h>
#include <utility>
#include <stdexcept>

namespace {

class AllWindows : public test::Windows {};

TEST_F(AllWindows, EveryLayoutBuildsAndEveryBindingResolves)
{
    // The fixture built the three windows as the entry does; building them throws otherwise.
    const std::pair<TForm*, const char*> captions[] = {
        {Form1, "Трамзель"}, {Form3, "О программе..."}, {Form4, "Исходник"}};
    for (auto [form, caption] : captions)
        EXPECT_EQ(form->Widget()->windowTitle(), QString::fromUtf8(caption));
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

// The About window's layout, bound by code that leaves out its one control.
struct MissingControl : TForm {
    MissingControl() : TForm(nullptr, "TForm3") { BindEvents(); }
};

// The Sources window's layout, bound by code that lacks one of its handlers.
struct MissingHandler : TForm {
    TMemo *Memo1, *Memo2, *Memo3, *Memo4;
    TButton *Button1, *Button2, *Button3, *Button4;
    MissingHandler() : TForm(nullptr, "TForm4")
    {
        for (auto [memo, name] : {std::pair{&Memo1, "Memo1"}, {&Memo2, "Memo2"}, {&Memo3, "Memo3"}, {&Memo4, "Memo4"}})
            Bind(*memo, name);
        for (auto [button, name] :
            {std::pair{&Button1, "Button1"}, {&Button2, "Button2"}, {&Button3, "Button3"}, {&Button4, "Button4"}})
            Bind(*button, name);
        Handler("Button1Click", &MissingHandler::Click);
        Handler("Button2Click", &MissingHandler::Click);
        Handler("Button3Click", &MissingHandler::Click);
        BindEvents();
    }
    void Click(TObject*) {}
};

// The About window's layout, with code that has a handler nothing in the layout calls.
struct StrayHandler : TForm {
    TMemo* Memo1;
    StrayHandler() : TForm(nullptr, "TForm3")
    {
        Bind(Memo1, "Memo1");
        Handler("Memo1Click", &StrayHandler::Click);
        BindEvents();
    }
    void Click(TObject*) {}
};

struct WrongKind : TForm {
    TEdit* Memo1;
    WrongKind() : TForm(nullptr, "TForm3") { Bind(Memo1, "Memo1"); }
};

struct NoSuchControl : TForm {
    TEdit* Edit9;
    NoSuchControl() : TForm(nullptr, "TForm3") { Bind(Edit9, "Edit9"); }
};

struct NoSuchLayout : TForm {
    NoSuchLayout() : TForm(nullptr, "TForm9") {}
};

TEST(FormBinding, ANameOnlyOneSideKnowsFailsLoudly)
{
    expect_build_error([] { MissingControl(); }, "declares Memo1");
    expect_build_error([] { MissingHandler(); }, "Button4.OnClick to Button4Click");
    expect_build_error([] { StrayHandler(); }, "Memo1Click is bound to nothing");
    expect_build_error([] { WrongKind(); }, "Memo1 is a QPlainTextEdit, not a QLineEdit");
    expect_build_error([] { NoSuchControl(); }, "no control Edit9");
    expect_build_error([] { NoSuchLayout(); }, "no window layout TForm9");
}

} // namespace
