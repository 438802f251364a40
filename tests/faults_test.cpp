// Faults from outside the program while it runs: the clock jumping, a hand-off failing while
// the program closes.
#include "platform/Abort.h"
#include "platform/HandOff.h"
#include "platform/Thread.h"
#include "support.h"
#include "window_fixture.h"

#include <stdexcept>

using namespace std::chrono_literals;

namespace {

class ClockFaults : public test::Windows {
protected:
    void SetUp() override {}
    void start(test::DrivenClock&) { test::Windows::SetUp(); }
};

TEST_F(ClockFaults, TheStripPausesWhenTheClockGoesBackAndCatchesUpOneATickWhenItJumpsForward)
{
    test::DrivenClock clock;
    start(clock);
    QTest::keyClick(Form1->TrackBar1->Widget(), Qt::Key_End); // TMax = Now, period 61 us
    Form1->Edit1->Text = "";
    run_for(50);
    ASSERT_EQ(text(Form1->Edit1), "") << "the driven clock stood still, so nothing was due";

    // Ten periods and a half later, exactly eleven characters were owed.
    clock.now = clock.now + 10.5 * period;
    run_for(100);
    EXPECT_EQ(text(Form1->Edit1).size(), 11u);

    clock.now = clock.now - 1.0 / 24;
    run_for(100);
    EXPECT_EQ(text(Form1->Edit1).size(), 11u) << "set back an hour: nothing is due";

    // Forward by two hours: an hour owed at 61 us a character; every tick appends one.
    clock.now = clock.now + 2.0 / 24;
    long ticks_before = static_cast<long>(platform::hand_offs().calls_run());
    run_for(200);
    long ticks = static_cast<long>(platform::hand_offs().calls_run()) - ticks_before;
    EXPECT_EQ(text(Form1->Edit1).size(), 99u);
    EXPECT_GT(ticks, 99);
}

// A worker whose hand-off fails once the program is closing.
class FailingWorker : public TThread {
public:
    FailingWorker() : TThread(true) {}
    ~FailingWorker() override
    {
        Terminate();
        WaitFor();
    }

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
    QTest::keyClick(Form1->TrackBar1->Widget(), Qt::Key_End);
    run_for(50);
    Form1->Widget()->close();
    ASSERT_TRUE(test::eventually([&] { return static_cast<bool>(worker.Finished); }, 5s,
        [] { QCoreApplication::processEvents(); }));
    std::exception_ptr held = worker.FatalException;
    EXPECT_THROW(std::rethrow_exception(held), std::runtime_error);
    Application->DestroyForms();
    EXPECT_EQ(test::idle_thread_count(), 0);
}

} // namespace
