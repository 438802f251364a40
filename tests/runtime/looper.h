// The tests' thread class in the generator's shape, and the UI thread's turn that runs the
// calls it hands over.
#pragma once

#include "platform/Application.h"
#include "runtime/Thread.h"

#include <atomic>
#include <functional>

namespace test {

// A worker in the generator's shape: hands a call over, again and again, until terminated.
class Looper : public TThread {
public:
    Looper() : TThread(true) {}
    ~Looper() override { StopAndWait(); }
    std::function<void()> body = [] {};
    std::atomic<int> calls{0};
    std::atomic<bool> started{false};
    // Run on the thread itself as it starts.
    std::function<void()> on_start = [] {};

protected:
    void Execute() override
    {
        started = true;
        on_start();
        do
            Synchronize([this] {
                ++calls;
                body();
            });
        while (!Terminated);
    }
};

inline void pump()
{
    Application->ProcessMessages();
}

} // namespace test
