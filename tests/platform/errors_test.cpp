// The application's standard error display, and what reaches it, on every backend.
#include "driver.h"
#include "runtime/Abort.h"
#include "platform/Application.h"
#include "platform/Controls.h"
#include "system.h"
#include "test_application.h"
#include "test_form.h"
#include "window_fixture.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Checks which exceptions reach the application's error display and in what wording, first by
// calling Application directly, then through handlers that throw. What is displayed lands in the
// list test::kept_errors() holds, which outlives a single test, so this fixture empties it before
// and after each one. The last test runs on the main window's fixture instead, to see that ticks
// continue after an error.
class ErrorDisplay : public testing::Test {
protected:
    void SetUp() override { test::kept_errors().shown.clear(); }
    void TearDown() override { test::kept_errors().shown.clear(); }
    const std::vector<test::ShownError>& shown = test::kept_errors().shown;
};

TEST_F(ErrorDisplay, AFullStopFollowsAMessageWhoseLastCodeIsAboveIt)
{
    struct Case {
        std::string message, shown;
    };
    // The last byte is compared with '.' (46): '?' is 63 and gains a stop, while ')' (41), '-'
    // (45) and '.' itself do not. The Cyrillic word ends in a byte above 127, which counts as
    // above only if read as unsigned.
    const Case cases[] = {
        {"Out of memory", "Out of memory."},
        {"Done.", "Done."},
        {"Why?", "Why?."},
        {"List index (3),", "List index (3),"},
        {"ends in a dash -", "ends in a dash -"},
        {"Ошибка", "Ошибка."},
        {"", ""},
    };
    for (const Case& c : cases)
        Application->ShowException(c.message);
    // Stops here on a mismatch, since the loop uses positions in shown to index cases.
    ASSERT_EQ(shown.size(), std::size(cases));
    for (std::size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i].message, cases[i].shown);
        EXPECT_EQ(shown[i].title, test::executable_name()) << "the executable's name";
    }
}

TEST_F(ErrorDisplay, TheSilentAbortIsNeverShownAndAnUnknownExceptionShowsNoMessage)
{
    auto handle = [](auto raise) {
        try {
            raise();
        } catch (...) {
            // Takes no argument, so it must be called while the caught exception is still current.
            Application->HandleException();
        }
    };
    handle([] { Abort(); });
    handle([] { throw std::runtime_error("disk full"); });
    handle([] { throw 42; });
    // Three raises leave two entries: Abort adds none, and the int gives an empty message.
    EXPECT_EQ(shown, (std::vector<test::ShownError>{{test::executable_name(), "disk full."}, {test::executable_name(), ""}}));
}

TEST_F(ErrorDisplay, AnExceptionInAHandlerIsShownAndTheLoopGoesOn)
{
    TTestForm form;
    int clicks = 0;
    form.Button1->OnClick = [&](TObject*) {
        ++clicks;
        throw std::runtime_error("handler failed");
    };
    form.Show();
    test::drive::click(form.Button1);
    test::drive::click(form.Button1);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(shown.size(), 2u);
}

class ErrorsWhileRunning : public test::Windows {};

TEST_F(ErrorsWhileRunning, AnExceptionFromAHandlerInsideATickIsShownAndTheStreamGoesOn)
{
    TTestForm form;
    form.Button1->OnClick = [](TObject*) { throw std::runtime_error("handler failed"); };
    form.Show();
    test::drive::key(Form1->TrackBar1, test::drive::Key::end);
    ASSERT_TRUE(run_ticks(10));
    // A posted click is delivered by the event processing of whatever runs next: a tick.
    test::drive::click_later(form.Button1);
    auto& errors = test::kept_errors();
    ASSERT_TRUE(run_until([&] { return !errors.shown.empty(); }));
    ASSERT_EQ(errors.messages(), std::vector<std::string>{"handler failed."});
    // ErrorDisplay's clearing does not apply to this fixture.
    errors.shown.clear();
    // Taken after the error, so a later difference proves the stream moved on since.
    std::string before = text(Form1->Edit1);
    EXPECT_TRUE(run_until([&] { return text(Form1->Edit1) != before; })) << "the stream stopped";
    EXPECT_FALSE(potok->Finished);
}

} // namespace
