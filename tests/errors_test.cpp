// The application's standard error display, and what reaches it.
#include "platform/Abort.h"
#include "platform/Application.h"
#include "platform/Controls.h"
#include "posted_click.h"
#include "window_fixture.h"

#include <QCoreApplication>
#include <filesystem>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

std::string executable_name()
{
    // The link leads to the running binary whatever argv[0] says, and exists only on Linux; stem()
    // drops the last extension.
    return std::filesystem::read_symlink("/proc/self/exe").stem().string();
}

struct Shown {
    std::string title, message;
    bool operator==(const Shown&) const = default;
};

// Collects what would be displayed, in order, instead of opening message boxes.
class ErrorDisplay : public testing::Test {
protected:
    void SetUp() override
    {
        Application->MessageSink = [this](const std::string& title, const std::string& message) {
            shown.push_back({title, message});
        };
    }
    // The sink holds `this`, and Application outlives each test, so it must be taken off before
    // the fixture is destroyed.
    void TearDown() override { Application->MessageSink = nullptr; }
    std::vector<Shown> shown;
};

TEST_F(ErrorDisplay, AFullStopFollowsAMessageWhoseLastCodeIsAboveIt)
{
    struct Case {
        std::string message, shown;
    };
    // The last byte is compared with '.', 0x2E. '?' is 0x3F, above it, so "Why?" gains a stop; ','
    // (0x2C) and '-' (0x2D) are below it and '.' is equal, so those stay. The Cyrillic message
    // ends in a byte above 0x7F, which counts as above only when taken as unsigned. An empty
    // message has no last byte and stays empty.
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
    // One display for each call, the empty message included; the loop below indexes both lists
    // together, so a differing count has to end the test here.
    ASSERT_EQ(shown.size(), std::size(cases));
    for (std::size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i].message, cases[i].shown);
        EXPECT_EQ(shown[i].title, executable_name()) << "the executable's name";
    }
}

TEST_F(ErrorDisplay, TheSilentAbortIsNeverShownAndAnUnknownExceptionShowsNoMessage)
{
    // HandleException takes no argument and has to find the current exception itself, so it is
    // called while the catch block is still active.
    auto handle = [](auto raise) {
        try {
            raise();
        } catch (...) {
            Application->HandleException();
        }
    };
    handle([] { Abort(); });
    handle([] { throw std::runtime_error("disk full"); });
    handle([] { throw 42; });
    // Three raises give two entries: Abort leaves none, and the int, which carries no text, leaves
    // an empty message under the usual title.
    EXPECT_EQ(shown, (std::vector<Shown>{{executable_name(), "disk full."}, {executable_name(), ""}}));
}

TEST_F(ErrorDisplay, AnExceptionInAHandlerIsShownAndTheLoopGoesOn)
{
    // Declared before the button that points to it, so it is destroyed after it.
    QPushButton widget;
    widget.setObjectName("Button1");
    TButton button(&widget);
    int clicks = 0;
    button.OnClick = [&](TObject*) {
        ++clicks;
        throw std::runtime_error("handler failed");
    };
    widget.show();
    QTest::mouseClick(&widget, Qt::LeftButton);
    // The second click shows that the first exception left the button and its handler working.
    QTest::mouseClick(&widget, Qt::LeftButton);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(shown.size(), 2u);
}

class ErrorsWhileRunning : public test::Windows {};

TEST_F(ErrorsWhileRunning, AnExceptionFromAHandlerInsideATickIsShownAndTheStreamGoesOn)
{
    QPushButton widget;
    widget.setObjectName("Button1");
    TButton button(&widget);
    button.OnClick = [](TObject*) { throw std::runtime_error("handler failed"); };
    widget.show();
    QTest::keyClick(Form1->TrackBar1->Widget(), Qt::Key_End);
    // The stream must be seen running first, so that the click is posted into a live series of
    // ticks.
    ASSERT_TRUE(run_ticks(10));
    // A posted click is delivered by the event processing of whatever runs next: a tick.
    test::post_click(&widget);
    ASSERT_TRUE(run_until([this] { return !messages.empty(); }));
    ASSERT_EQ(messages, std::vector<std::string>{"handler failed."});
    messages.clear();
    // Taken after the error was shown, so only a change made since then can satisfy the wait
    // below.
    std::string before = text(Form1->Edit1);
    EXPECT_TRUE(run_until([&] { return text(Form1->Edit1) != before; })) << "the stream stopped";
    EXPECT_FALSE(potok->Finished);
}

} // namespace
