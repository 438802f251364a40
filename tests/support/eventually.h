// Waiting for a condition, with a deadline rather than a guess at the machine's pace.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace test {

// Polls `condition` until it holds or `limit` passes, running `between` in each pass.
inline bool eventually(const std::function<bool()>& condition, std::chrono::milliseconds limit,
    const std::function<void()>& between = [] { std::this_thread::sleep_for(std::chrono::milliseconds(1)); })
{
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        between();
    }
    return true;
}

} // namespace test
