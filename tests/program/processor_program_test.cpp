// Where the real program's worker runs (Linux): the program itself checks the processor share,
// as the share's own tests do by hand.
#include "idle_threads.h"
#include "processor_sets.h"
#include "support.h"

#include <atomic>
#include <csignal>
#include <gtest/gtest.h>
#include <sched.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace std::chrono_literals;

namespace {

using test::idle_threads;
using test::processors_of;

// CPU-bound threads, one held to each of `processors`, as other programs that keep them busy.
class BusyProcessors {
public:
    explicit BusyProcessors(const std::vector<int>& processors)
    {
        for (int processor : processors) {
            loops_.emplace_back([this, processor] {
                test::hold_this_thread({processor});
                while (!stop_) {
                }
            });
        }
    }
    ~BusyProcessors()
    {
        stop_ = true;
        for (std::thread& loop : loops_)
            loop.join();
    }

private:
    std::atomic<bool> stop_{false};
    std::vector<std::thread> loops_;
};

// The program on two processors, its worker held to the UI thread's: both are kept busy by
// other programs, the worker, at the lowest priority, makes no call there, and the program
// lets it go to run on both; once they are free, it is held again.
TEST(ProcessorShare, TheProgramLetsAStarvedWorkerGoAndHoldsItAgain)
{
    const std::vector<int> allowed = processors_of(0);
    if (allowed.size() < 2)
        GTEST_SKIP() << "one processor";
    const std::vector<int> two = {allowed[0], allowed[1]};
    test::Watchdog watchdog(60s, "the program's processor share");
    const pid_t pid = fork();
    if (pid == 0) {
        test::hold_this_thread(two);
        execl(TRAMZEL_PROGRAM, TRAMZEL_PROGRAM, nullptr);
        _exit(127);
    }
    ASSERT_GT(pid, 0);
    std::vector<pid_t> worker;
    auto held = [&] {
        worker = idle_threads(pid);
        return worker.size() == 1 && processors_of(worker.front()).size() == 1;
    };
    EXPECT_TRUE(test::eventually(held, 20s)) << "no worker held to one processor";
    if (worker.size() == 1) {
        {
            BusyProcessors busy(two);
            EXPECT_TRUE(test::eventually([&] { return processors_of(worker.front()) == two; }, 10s))
                << "the starved worker was not let go";
        }
        EXPECT_TRUE(test::eventually(held, 10s)) << "not held again once the processors were free";
    }
    kill(pid, SIGTERM);
    int status = 0;
    if (!test::eventually([&] { return waitpid(pid, &status, WNOHANG) == pid; }, 20s)) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}

} // namespace
