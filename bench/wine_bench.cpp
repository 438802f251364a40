// The Windows program's figures, under Wine (or on Windows): the real tick loop against a bare
// two-thread hand-off that looks at the message queue once a round, measured in the same run;
// the strip's characters a second at three slider positions against the rate law; medians of
// three samples each, interleaved.
//   wine-bench.exe                      every figure
//   wine-bench.exe POSITION SECONDS     the loop at one slider position, for a trace of its
//                                       requests to wineserver (bench/wine_requests.sh): the ticks
#include "src/Product.h"
#include "src/letters/StreamRules.h"
#include "src/Unit1.h"
#include "src/Unit2.h"
#include "src/Unit3.h"
#include "src/Unit4.h"
#include "platform/Application.h"
#include "ui/Backend.h"
#include "runtime/HandOff.h"
#include "os/Lock.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto sample = std::chrono::seconds(2);

double median(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

// What the tick loop cannot do without: one thread hands the other a call and waits for it,
// and the other looks at its message queue once for each; on the hand-off's own lock.
double bare_hand_offs_per_s()
{
    platform::Mutex mutex;
    platform::ConditionVariable changed;
    bool pending = false, stop = false;
    long rounds = 0;
    std::thread worker([&] {
        std::unique_lock lock(mutex);
        while (!stop) {
            pending = true;
            changed.notify_all();
            changed.wait(lock, [&] { return !pending || stop; });
        }
    });
    const auto end = Clock::now() + sample;
    const auto start = Clock::now();
    while (Clock::now() < end) {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return pending; });
        MSG message;
        PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);
        pending = false;
        ++rounds;
        changed.notify_all();
    }
    {
        std::lock_guard<platform::Mutex> lock(mutex);
        stop = true;
    }
    changed.notify_all();
    worker.join();
    return rounds / std::chrono::duration<double>(Clock::now() - start).count();
}

// The program's own message loop, as it runs in the program, for one sample: a timer ends it.
// Gives the sample's length in seconds.
double run_the_message_loop(Clock::duration length = sample)
{
    platform::ApplicationPeer& loop = Application->Peer();
    auto end = loop.timer([&loop] { loop.quit(); });
    const auto start = Clock::now();
    end->start(static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(length).count()));
    loop.run(Form1->Peer());
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The program's own ticks while its message loop runs.
double ticks_per_s()
{
    const auto before = platform::hand_offs().calls_run();
    const double seconds = run_the_message_loop();
    return (platform::hand_offs().calls_run() - before) / seconds;
}

// The strip's characters a second with the slider at `position`, counted by the worker's due
// time, which moves one period for each character.
double characters_per_s(int position)
{
    Form1->TrackBar1->Position = position;
    const TDateTime first = potok->TMax;
    const double seconds = run_the_message_loop();
    return (potok->TMax - first) / period / seconds;
}

// The ticks made in `seconds` at slider position `position`, and what they came to.
void run_at(int position, int seconds)
{
    Form1->TrackBar1->Position = position;
    const auto before = platform::hand_offs().calls_run();
    const double length = run_the_message_loop(std::chrono::seconds(seconds));
    const auto ticks = platform::hand_offs().calls_run() - before;
    std::printf("wine_ticks_at_%d %llu in %.2f s (%.0f a second)\n", position,
        static_cast<unsigned long long>(ticks), length, ticks / length);
}

} // namespace

int main(int argc, char** argv)
{
    TApplication application(tramzel_product());
    Application->Initialize();
    Application->CreateForm(Form1);
    Application->CreateForm(Form3);
    Application->CreateForm(Form4);
    Form1->Show();
    if (argc == 3) {
        run_at(std::atoi(argv[1]), std::atoi(argv[2]));
        Application->DestroyForms();
        return 0;
    }
    std::vector<double> bare, ticks;
    for (int round = 0; round < 3; ++round) {
        bare.push_back(bare_hand_offs_per_s());
        ticks.push_back(ticks_per_s());
    }
    std::printf("wine_bare_hand_offs_per_s %.0f\n", median(bare));
    std::printf("wine_ticks_per_s %.0f\n", median(ticks));
    std::printf("wine_ticks_ratio %.2f (target >= 0.8)\n", median(ticks) / median(bare));
    for (int position : {150, 170, 200}) {
        std::vector<double> rates;
        for (int round = 0; round < 3; ++round)
            rates.push_back(characters_per_s(position));
        const double law = 1 / (stream_rules::period_at(position) * 86'400);
        std::printf("wine_chars_per_s_at_%d %.1f (the law: %.1f, ratio %.3f)\n", position, median(rates), law,
            median(rates) / law);
    }
    Application->DestroyForms();
    return 0;
}
