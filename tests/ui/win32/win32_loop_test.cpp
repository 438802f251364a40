// The Win32 backend's message loop and timers, which its requests to wineserver under Wine are
// counted by: a batch of hand-offs that ends by time runs again from the loop without a wake
// message, and the messages that come meanwhile are handled all the same; a timer restarted
// from its own firing keeps firing on Windows' repeating timer. Built for Windows only, run
// under Wine.
#include <windows.h>

#include "src/Product.h"
#include "platform/Application.h"
#include "ui/Backend.h"
#include "runtime/Thread.h"
#include "support.h"
#include "test_form.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

using namespace std::chrono_literals;

namespace {

// Hands a call over, again and again, until terminated.
class Worker : public TThread {
public:
    explicit Worker(std::function<void()> body) : TThread(true), body_(std::move(body)) {}
    ~Worker() override { StopAndWait(); }

protected:
    void Execute() override
    {
        do
            Synchronize(body_);
        while (!Terminated);
    }

private:
    std::function<void()> body_;
};

// Two workers whose calls each outlast the UI thread's batch: every batch ends by time with the
// other worker's call pending, so the loop is never found idle, and only the loop's own looks
// at the queue between batches let anything else be handled. The loop runs until the workers have made
// `calls` calls between them; `each` runs in every call first.
void run_the_loop_under_two_busy_workers(int calls, const std::function<void()>& each = [] {})
{
    std::atomic<int> made{0};
    const auto body = [&] {
        std::this_thread::sleep_for(3ms);
        each();
        if (++made == calls)
            Application->Peer().quit();
    };
    Worker first(body), second(body);
    first.Resume();
    second.Resume();
    TTestForm form;
    Application->Peer().run(form.Peer());
    first.Terminate();
    second.Terminate();
}

// The messages that the UI thread's looks at the queue fetch for the program's hidden window
// in the application's own range: its wakes.
std::atomic<int> wakes_fetched{0};
HWND hidden_window = nullptr;

LRESULT CALLBACK count_wakes(int code, WPARAM removed, LPARAM l)
{
    const auto* message = reinterpret_cast<const MSG*>(l);
    if (code == HC_ACTION && removed == PM_REMOVE && message->hwnd == hidden_window && message->message >= WM_APP)
        ++wakes_fetched;
    return CallNextHookEx(nullptr, code, removed, l);
}

TEST(MessageLoop, ABatchEndedByTimeRunsAgainFromTheLoopWithoutAWakeMessage)
{
    test::Watchdog watchdog(60s, "the loop under two busy workers");
    const std::string id = tramzel_product().application_id;
    hidden_window = FindWindowW(std::wstring(id.begin(), id.end()).append(L".Helper").c_str(), nullptr);
    ASSERT_NE(hidden_window, nullptr);
    HHOOK hook = SetWindowsHookExW(WH_GETMESSAGE, count_wakes, nullptr, GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);
    wakes_fetched = 0;
    constexpr int calls = 60;
    run_the_loop_under_two_busy_workers(calls);
    UnhookWindowsHookEx(hook);
    // Each call is a batch of its own; posted, each would bring a wake.
    EXPECT_LT(wakes_fetched, calls / 10) << "wake messages fetched for " << calls << " batches";
}

std::atomic<int> handled{0};

LRESULT CALLBACK count_handled(HWND window, UINT message, WPARAM w, LPARAM l)
{
    if (message == WM_APP)
        ++handled;
    return DefWindowProcW(window, message, w, l);
}

// Messages posted to a window of the test's own, one from every call; a timer of the program's,
// restarted at each firing, which Windows lets fire only where no posted message is pending.
TEST(MessageLoop, WhatComesWhileBatchesRunBackToBackIsHandled)
{
    test::Watchdog watchdog(60s, "the loop under two busy workers");
    constexpr int calls = 60;

    handled = 0;
    WNDCLASSW kind{};
    kind.lpfnWndProc = count_handled;
    kind.hInstance = GetModuleHandleW(nullptr);
    kind.lpszClassName = L"TramzelLoopTestReceiver";
    ASSERT_NE(RegisterClassW(&kind), 0);
    HWND receiver = CreateWindowW(kind.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, kind.hInstance, nullptr);
    ASSERT_NE(receiver, nullptr);
    run_the_loop_under_two_busy_workers(calls, [receiver] { PostMessageW(receiver, WM_APP, 0, 0); });
    DestroyWindow(receiver);
    UnregisterClassW(kind.lpszClassName, kind.hInstance);
    // The last calls' messages may still be pending as the loop ends.
    EXPECT_GE(handled, calls - 4) << "of the messages posted by " << calls << " calls";

    int firings = 0;
    std::unique_ptr<platform::Timer> timer;
    timer = Application->Peer().timer([&] {
        ++firings;
        timer->start(5);
    });
    timer->start(5);
    run_the_loop_under_two_busy_workers(calls);
    // 180 ms and more of calls, at one firing each 10 ms at most (Windows' shortest).
    EXPECT_GE(firings, 3) << "timer firings while " << calls << " calls ran";
}

// A timer restarted from its own firing goes on, whatever the interval; one stopped there, or
// not restarted, fires once.
TEST(Timer, RestartedFromItsFiringKeepsFiringAndStoppedThereFiresNoMore)
{
    test::Watchdog watchdog(60s, "the timers");
    struct Case {
        const char* name;
        int first_ms;
        std::function<void(platform::Timer&, int firing)> at_firing;
        bool keeps_firing;
    };
    const Case cases[] = {
        {"restarted at its interval", 5, [](platform::Timer& t, int) { t.start(5); }, true},
        {"restarted at Windows' shortest", 10, [](platform::Timer& t, int) { t.start(10); }, true},
        {"restarted at another interval each time", 15,
            [](platform::Timer& t, int firing) { t.start(firing % 2 ? 30 : 15); }, true},
        {"restarted, then stopped", 5, [](platform::Timer& t, int) { t.start(5); t.stop(); }, false},
        {"stopped", 5, [](platform::Timer& t, int) { t.stop(); }, false},
        {"not restarted", 5, [](platform::Timer&, int) {}, false},
    };
    for (const Case& c : cases) {
        int firings = 0;
        std::unique_ptr<platform::Timer> timer;
        timer = Application->Peer().timer([&] { c.at_firing(*timer, ++firings); });
        // A timer of the same interval beside it, which keeps firing, as the measure of time.
        int beside = 0;
        std::unique_ptr<platform::Timer> reference;
        reference = Application->Peer().timer([&] {
            ++beside;
            reference->start(c.first_ms);
        });
        timer->start(c.first_ms);
        reference->start(c.first_ms);
        const bool enough = test::eventually([&] { return beside >= 12 && (!c.keeps_firing || firings >= 5); }, 5s,
            [] {
                MsgWaitForMultipleObjectsEx(0, nullptr, 5, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
                Application->ProcessMessages();
            });
        EXPECT_TRUE(enough) << c.name << ": " << firings << " firings beside " << beside;
        EXPECT_EQ(timer->active(), c.keeps_firing) << c.name;
        if (!c.keeps_firing) {
            EXPECT_EQ(firings, 1) << c.name << ", beside " << beside << " firings of the other";
        }
    }
}

} // namespace
