// The tick, run on a bare text box with a clock the test drives.
#include "src/Unit1.h"
#include "src/Unit2.h"
#include "runtime/Abort.h"
#include "platform/Application.h"
#include "runtime/HandOff.h"
#include "runtime/Random.h"
#include "support.h"
#include "test_application.h"

#include "ui/Backend.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace std::chrono_literals;

namespace {

// Each test calls UpdateText itself and never resumes the worker, so a tick happens exactly where
// the test puts it and the clock moves only when the test moves it. Members are destroyed in
// reverse order: the worker goes first, then the strip it writes to, then the clock.
class Tick : public testing::Test {
protected:
    void SetUp() override
    {
        platform::set_random_seed(42);
        generate_kind = 1;
        period = 1E-6;
    }
    void TearDown() override
    {
        // One test terminates the shared Application, and the period and kind are globals, so all
        // three are put back before the next test.
        ApplicationRestart::Restart(*Application);
        generate_kind = 1;
        period = 1E-6;
    }
    // Half a period behind makes exactly one tick due: that tick moves TMax to half a period ahead
    // of the clock, and a second tick would find nothing to do.
    void make_due() { worker.TMax = clock.now - period / 2; }
    // Runs `handler` from the next tick's event processing, as a click would.
    void during_next_tick(std::function<void()> handler)
    {
        timers_.push_back(Application->Peer().timer(std::move(handler)));
        timers_.back()->start(0);
    }
    // Keeps each timer alive after during_next_tick returns, until the test ends.
    std::vector<std::unique_ptr<platform::Timer>> timers_;

    test::DrivenClock clock;
    TTextBox strip{std::string(100, '_')};
    pisuk worker{true, strip};
};

TEST_F(Tick, NothingIsDueUntilTheClockIsPastTMax)
{
    strip.Text = "abc";
    worker.TMax = clock.now.load(); // equal is not past
    worker.UpdateText();
    EXPECT_EQ(std::string(strip.Text), "abc");
    EXPECT_EQ(worker.TMax.load(), clock.now.load());
}

TEST_F(Tick, ADueTickAppendsOneCharacterAndAdvancesTMaxFromItsOwnValue)
{
    strip.Text = "abc";
    worker.TMax = clock.now - 5 * period;
    double before = worker.TMax;
    worker.UpdateText();
    EXPECT_EQ(std::string(strip.Text).size(), 4u);
    // From five periods behind, TMax moves to four behind, not to the clock, so the missed
    // characters stay owed to later ticks.
    EXPECT_EQ(worker.TMax.load(), before + period);
}

TEST_F(Tick, AFullStripStaysFullAndMovesLeft)
{
    std::string previous = strip.Text;
    for (int i = 0; i < 300; ++i) {
        make_due();
        worker.UpdateText();
        std::string now = strip.Text;
        ASSERT_EQ(now.size(), 100u);
        // Old characters 1 to 99 must now stand at 0 to 98; only the last one is new.
        EXPECT_EQ(now.substr(0, 99), previous.substr(1));
        previous = now;
    }
}

TEST_F(Tick, AStripChangedDuringEventProcessingStaysAndANewKindApplies)
{
    struct Case {
        const char* name;
        bool due;
    };
    const Case cases[] = {
        {"due: the new character follows the reset", true},
        {"not due: the reset stands alone", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        strip.Text = std::string(100, 'x');
        during_next_tick([this] {
            strip.Text = std::string(100, '_');
            generate_kind = 0;
        });
        worker.TMax = c.due ? clock.now - period / 2 : clock.now + period / 2;
        worker.UpdateText();
        std::string after = strip.Text;
        ASSERT_EQ(after.size(), 100u);
        // Holds in both cases: a due tick drops one underscore from the reset text and appends
        // after the other 99. A tick working from text read before the events would bring back the
        // x's.
        EXPECT_EQ(after.substr(0, 99), std::string(99, '_'));
        if (c.due)
            EXPECT_TRUE(after.back() >= '0' && after.back() <= '9') << after.back();
        else
            EXPECT_EQ(after.back(), '_');
    }
}

TEST_F(Tick, ASpeedChangeDuringEventProcessingStartsFromThePresent)
{
    strip.Text = "abc";
    make_due();
    // The tick was due when it began. The handler makes TMax equal to the clock, which is not past
    // it, so nothing is appended only if the due check comes after the events.
    during_next_tick([this] { worker.TMax = Now(); });
    worker.UpdateText();
    EXPECT_EQ(std::string(strip.Text), "abc");
}

TEST_F(Tick, WhenTheProgramIsClosingTheTickAbortsWithoutWriting)
{
    make_due();
    during_next_tick([this] {
        strip.Text = "closing";
        Application->Terminate();
    });
    EXPECT_THROW(worker.UpdateText(), EAbort);
    EXPECT_EQ(std::string(strip.Text), "closing");
}

TEST_F(Tick, AClockSetBackPausesAndAClockSetForwardCatchesUp)
{
    period = 1E-3;
    strip.Text = "";
    make_due();
    worker.UpdateText();
    ASSERT_EQ(std::string(strip.Text).size(), 1u);

    const double hour = 1.0 / 24;
    clock.now = clock.now - hour;
    for (int i = 0; i < 100; ++i)
        worker.UpdateText();
    // TMax is now an hour and half a period ahead, so none of the 100 ticks writes.
    EXPECT_EQ(std::string(strip.Text).size(), 1u);

    // TMax stands half a period past the start; an hour after the start, 41.67 periods later,
    // 42 ticks are owed, one each.
    clock.now = clock.now + 2 * hour;
    // More calls than are owed: the 42nd character falls due at 41.5 periods, the next at 42.5,
    // beyond 41.67, so the remaining calls must add nothing.
    for (int i = 0; i < 200; ++i)
        worker.UpdateText();
    EXPECT_EQ(std::string(strip.Text).size(), 1u + 42u);
}

TEST_F(Tick, CodeZeroCostsAFullStripOneCharacterForGood)
{
    generate_kind = 3;
    // 200,000 ticks of 1E-6 day advance TMax by only 0.2 day, so it never catches up with the
    // clock.
    worker.TMax = clock.now - 1; // a day behind: every tick is due
    const int ticks = 200'000;
    int first_zero = -1, short_by_two = 0;
    for (int i = 0; i < ticks; ++i) {
        worker.UpdateText();
        auto length = std::string(strip.Text).size();
        if (first_zero < 0) {
            if (length == 100)
                continue;
            ASSERT_EQ(length, 99u) << "tick " << i;
            first_zero = i;
            continue;
        }
        ASSERT_TRUE(length == 99 || length == 98) << "tick " << i << " length " << length;
        short_by_two += length == 98;
    }
    ASSERT_GE(first_zero, 0);
    // Counts only the ticks after the first zero, where a length of 98 marks another zero. The
    // expected share is about 0.0039, and the tolerance is roughly five standard deviations for
    // this many ticks.
    double zero_share = static_cast<double>(short_by_two) / (ticks - first_zero - 1);
    EXPECT_NEAR(zero_share, 1.0 / 256, 0.0007);
}

TEST(Worker, TheFirstCharacterIsDue86MsAfterTheWorkerStartsWhateverThePeriod)
{
    test::DrivenClock clock;
    TTextBox strip("abc");
    // The first due time is the start plus 1E-6 day, not plus the period.
    period = 5E-6;
    generate_kind = 0;
    {
        // Declared before the worker and so destroyed after it: the time limit covers the worker's
        // destruction too.
        test::Watchdog watchdog(20s, "the worker test");
        pisuk worker(true, strip);
        auto ticks = platform::hand_offs().calls_run();
        worker.Resume();
        // TMax is the worker's to write until its first tick; read it once one has run.
        ASSERT_TRUE(test::eventually([&] { return platform::hand_offs().calls_run() > ticks; }, 5s,
            [] { Application->ProcessMessages(); }));
        EXPECT_EQ(worker.TMax.load(), clock.now + 1E-6);
        // Ticks keep coming, but nothing is due until the clock passes TMax.
        for (int i = 0; i < 50; ++i)
            Application->ProcessMessages();
        EXPECT_EQ(std::string(strip.Text), "abc");
        // Past the first due time of 1E-6 but well short of the next, at 6E-6, so the strip gains
        // one character and stays at four.
        clock.now = clock.now + 1.5E-6;
        EXPECT_TRUE(test::eventually([&] { return std::string(strip.Text).size() == 4; }, 5s,
            [] { Application->ProcessMessages(); }));
    }
    // Without the fixture there is no TearDown, so the test restores the globals itself.
    generate_kind = 1;
    period = 1E-6;
}

} // namespace
