// A call's completion, which the waiting thread destroys as soon as its wait returns: the giver
// must be done with it by then.
#include "os/Lock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <new>
#include <thread>

namespace {

// Many rounds, each in the same storage: the waiter waits, destroys the completion and fills its
// storage with a pattern; the giver gives at the same moment. A giver that still touches the
// completion after its waiter could return leaves a mark in the pattern (or breaks on what it
// finds there). The threads spin between rounds, giving way to others on a busy machine, so
// that the wait and the give meet often.
TEST(Completion, TheWaiterMayDestroyItAsSoonAsItsWaitReturns)
{
    constexpr int rounds = 10000;
    constexpr unsigned char pattern = 0xA5;
    alignas(platform::Completion) unsigned char storage[sizeof(platform::Completion)];
    std::atomic<int> round{-1}, waited{-1}, given{-1};
    int marked = 0;
    std::thread waiter([&] {
        for (int r = 0; r < rounds; ++r) {
            while (round.load(std::memory_order_acquire) != r)
                std::this_thread::yield();
            auto* completion = std::launder(reinterpret_cast<platform::Completion*>(storage));
            completion->wait();
            completion->~Completion();
            std::memset(storage, pattern, sizeof storage);
            waited.store(r, std::memory_order_release);
        }
    });
    std::thread giver([&] {
        for (int r = 0; r < rounds; ++r) {
            while (round.load(std::memory_order_acquire) != r)
                std::this_thread::yield();
            std::launder(reinterpret_cast<platform::Completion*>(storage))->give();
            given.store(r, std::memory_order_release);
        }
    });
    for (int r = 0; r < rounds; ++r) {
        new (storage) platform::Completion;
        round.store(r, std::memory_order_release);
        while (waited.load(std::memory_order_acquire) != r || given.load(std::memory_order_acquire) != r)
            std::this_thread::yield();
        for (unsigned char byte : storage)
            if (byte != pattern) {
                ++marked;
                break;
            }
    }
    waiter.join();
    giver.join();
    EXPECT_EQ(marked, 0) << "of " << rounds << " rounds, in " << marked << " the giver touched the completion after its waiter had destroyed it";
}

} // namespace
