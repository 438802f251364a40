// The thread class's priorities as Linux's scheduling policies.
#include "looper.h"
#include "eventually.h"

#include <atomic>
#include <gtest/gtest.h>
#include <sched.h>

using namespace std::chrono_literals;

namespace {

using test::Looper;
using test::pump;

TEST(Thread, PriorityMapsToTheLinuxPolicy)
{
    struct Case {
        TThreadPriority priority;
        int policy;
    };
    for (Case c : {Case{tpIdle, SCHED_IDLE}, Case{tpNormal, SCHED_OTHER}}) {
        std::atomic<int> policy{-1};
        Looper looper;
        looper.on_start = [&] { policy = sched_getscheduler(0); };
        looper.Priority = c.priority;
        EXPECT_EQ(static_cast<TThreadPriority>(looper.Priority), c.priority);
        looper.Resume();
        ASSERT_TRUE(test::eventually([&] { return policy >= 0; }, 5s, pump));
        EXPECT_EQ(policy, c.policy);
    }
}

} // namespace
