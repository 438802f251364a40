// Faults from outside the program while it runs: the clock jumping, a hand-off failing while
// the program closes; on every backend.
#include "driver.h"
#include "runtime/Abort.h"
#include "runtime/HandOff.h"
#include "runtime/Thread.h"
#include "support.h"
#include "system.h"
#include "window_fixture.h"

#include <stdexcept>

using namespace std::chrono_literals;

namespace {

class ClockFaults : public test::Windows {
protected:
    void SetUp() override {}
    void start(test::DrivenClock&)
    {
        test::Windows::SetUp();
        worker_started();
    }
};

TEST_F(ClockFaults, TheStripPausesWhenTheClockGoesBackAndCatchesUpOneATickWhenItJumpsForward)
{
    test::DrivenClock clock;
    start(clock);
    test::drive::key(Form1->TrackBar1, test::drive::Key::end); // TMax = Now, period 61 us
    Form1->Edit1->Text = "";
    ASSERT_TRUE(run_ticks(20));
    ASSERT_EQ(text(Form1->Edit1), "") << "the driven clock stood still, so nothing was due";

    // Ten periods and a half later, exactly eleven characters were owed.
    clock.now = clock.now + 10.5 * period;
    ASSERT_TRUE(run_until([] { return text(Form1->Edit1).size() >= 11; }));
    ASSERT_TRUE(run_ticks(20));
    EXPECT_EQ(text(Form1->Edit1).size(), 11u);

    clock.now = clock.now - 1.0 / 24;
    ASSERT_TRUE(run_ticks(20));
    EXPECT_EQ(text(Form1->Edit1).size(), 11u) << "set back an hour: nothing is due";

    // Forward by two hours: an hour owed at 61 us a character; every tick appends one, so the
    // strip fills to its window within 88 ticks and stays there.
    clock.now = clock.now + 2.0 / 24;
    ASSERT_TRUE(run_ticks(150));
    EXPECT_EQ(text(Form1->Edit1).size(), 99u);
}

// A worker whose hand-off fails once the program is closing.
class FailingWorker : public TThread {
public:
    FailingWorker() : TThread(true) {}
    ~FailingWorker() override { StopAndWait(); }

protected:
    void Execute() override
    {
        do
            Synchronize([] {
                if (Application->Terminated)
                    throw std::runtime_error("the hand-off failed");
            });
        while (!Terminated);
    }
};

class PlatformFaults : public test::Windows {};

TEST_F(PlatformFaults, AHandOffThatFailsWhileTheWindowClosesEndsItsWorkerQuietly)
{
    FailingWorker worker;
    worker.Resume();
    test::drive::key(Form1->TrackBar1, test::drive::Key::end);
    ASSERT_TRUE(run_ticks(20));
    test::drive::close(Form1);
    ASSERT_TRUE(test::eventually([&] { return static_cast<bool>(worker.Finished); }, 5s,
        [] { Application->ProcessMessages(); }));
    std::exception_ptr held = worker.FatalException;
    EXPECT_THROW(std::rethrow_exception(held), std::runtime_error);
    Application->DestroyForms();
    EXPECT_TRUE(test::no_idle_thread_left());
}

} // namespace
