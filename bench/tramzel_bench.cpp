// tramzel-bench: the program's speed, measured on the real main window (offscreen), the real
// program under an X server of its own, and the real stream tool, each figure beside the
// reference it is judged against, from the same run.
// Prints one `name: value` line per figure.
#include "qt_widgets.h"
#include "src/Unit2.h"
#include "open_windows.h"
#include "posted_click.h"
#include "runtime/HandOff.h"

#ifdef TRAMZEL_XVFB
#include "layout_places.h"
#include "x_session.h"

#include <X11/keysym.h>
#endif

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sched.h>
#include <sstream>
#include <unistd.h>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <random>
#include <string>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

using platform::qt::widget_of;

namespace {

void report(const char* name, double value)
{
    std::printf("%s: %.6g\n", name, value);
    std::fflush(stdout);
}

double seconds_since(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Holds the calling thread to processor `cpu`, or lets it run anywhere the process may when
// `cpu` is negative.
void hold_to(int cpu)
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (cpu >= 0)
        CPU_SET(cpu, &set);
    else
        sched_getaffinity(0, sizeof set, &set);
    sched_setaffinity(0, sizeof set, &set);
}

// Two plain threads handing a token back and forth: the most any blocking hand-off can do here;
// with `cpu` given, both held to that one processor.
double pingpong_per_s(std::chrono::milliseconds duration, int cpu = -1)
{
    std::mutex mutex;
    std::condition_variable changed;
    long turn = 0;
    bool stop = false;
    cpu_set_t before;
    sched_getaffinity(0, sizeof before, &before);
    if (cpu >= 0)
        hold_to(cpu);
    std::thread partner([&] {
        std::unique_lock lock(mutex);
        for (;;) {
            changed.wait(lock, [&] { return turn % 2 == 1 || stop; });
            if (stop)
                return;
            ++turn;
            changed.notify_all();
        }
    });
    auto start = Clock::now();
    long rounds = 0;
    {
        std::unique_lock lock(mutex);
        while (Clock::now() - start < duration) {
            ++turn;
            changed.notify_all();
            changed.wait(lock, [&] { return turn % 2 == 0; });
            ++rounds;
        }
        stop = true;
    }
    changed.notify_all();
    partner.join();
    sched_setaffinity(0, sizeof before, &before);
    return rounds / seconds_since(start);
}

double median(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

double p99(std::vector<double> latencies)
{
    std::sort(latencies.begin(), latencies.end());
    return latencies[static_cast<std::size_t>(std::ceil(0.99 * latencies.size())) - 1];
}

// The thread placement the scheduler picks changes this figure by a third from one run to the
// next, so it is the median of several runs.
double median_pingpong_per_s()
{
    std::vector<double> runs;
    for (int i = 0; i < 5; ++i)
        runs.push_back(pingpong_per_s(500ms));
    return median(runs);
}

// The processor time, in seconds, that a /proc stat file (of a process or a thread) counts.
double cpu_seconds(const std::string& stat_file)
{
    std::ifstream stat(stat_file);
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    unsigned long long ticks = 0;
    // Fields 14 and 15: user and system time.
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i >= 14)
            ticks += std::stoull(field);
    }
    return static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The processor time a thread of this process has had, in seconds.
double thread_cpu_seconds(pid_t tid)
{
    return cpu_seconds("/proc/self/task/" + std::to_string(tid) + "/stat");
}

pid_t worker_tid()
{
    for (auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
        pid_t tid = std::stoi(entry.path().filename().string());
        if (sched_getscheduler(tid) == SCHED_IDLE)
            return tid;
    }
    return 0;
}

double process_cpu_seconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void run_for(std::chrono::milliseconds duration)
{
    QEventLoop loop;
    QTimer::singleShot(duration, &loop, &QEventLoop::quit);
    loop.exec();
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    long paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

void set_speed(int position)
{
    Form1->TrackBar1->Position = position;
}

struct Rates {
    double ticks_per_s, chars_per_s, paints_per_s;
};

// Runs the window at `position` for `duration` (with TMax `behind` days behind the clock when
// given, as after a stall, so that every tick is due); counts the ticks the UI thread ran, the strip's
// change notifications (one per character appended) and the strip's repaints.
Rates measure(int position, std::chrono::milliseconds duration, double behind = 0)
{
    set_speed(position);
    run_for(300ms);
    if (behind > 0)
        potok->TMax = Now() - behind;
    long changes = 0;
    Form1->Edit1->OnChange = [&](TObject*) { ++changes; };
    PaintCounter painter(widget_of(Form1->Edit1));
    auto ticks_before = platform::hand_offs().calls_run();
    auto start = Clock::now();
    run_for(duration);
    double elapsed = seconds_since(start);
    Form1->Edit1->OnChange = nullptr;
    return {(platform::hand_offs().calls_run() - ticks_before) / elapsed, changes / elapsed, painter.paints / elapsed};
}

struct CpuShare {
    double process, ui, worker;
};

// Processor cores the program uses at the default speed: its processor time over `duration` of
// the real window, divided by the time that passed; the process's, the UI thread's and the worker's.
CpuShare cpu_cores_default(std::chrono::milliseconds duration)
{
    set_speed(131);
    run_for(300ms);
    pid_t ui = static_cast<pid_t>(platform::os::this_thread()), worker = worker_tid();
    double process = process_cpu_seconds(), ui_before = thread_cpu_seconds(ui),
           worker_before = thread_cpu_seconds(worker);
    auto start = Clock::now();
    run_for(duration);
    double elapsed = seconds_since(start);
    return {(process_cpu_seconds() - process) / elapsed, (thread_cpu_seconds(ui) - ui_before) / elapsed,
        (thread_cpu_seconds(worker) - worker_before) / elapsed};
}

// CPU-bound neighbours: processes of their own, each held to one of `cpus`, counting as they
// spin, as other programs on the machine would.
class Neighbours {
public:
    explicit Neighbours(const std::vector<int>& cpus)
        : counts_(static_cast<std::atomic<std::uint64_t>*>(mmap(nullptr, cpus.size() * sizeof(std::atomic<std::uint64_t>),
              PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0))),
          size_(cpus.size())
    {
        for (std::size_t i = 0; i < cpus.size(); ++i) {
            new (&counts_[i]) std::atomic<std::uint64_t>(0);
            pid_t pid = fork();
            if (pid == 0) {
                hold_to(cpus[i]);
                for (std::uint64_t spun = 0;; ++spun) {
                    // A thousand empty turns between counts, which the compiler may not drop.
                    for (int spin = 0; spin < 1000; ++spin)
                        asm volatile("");
                    counts_[i].store(spun, std::memory_order_relaxed);
                }
            }
            pids_.push_back(pid);
        }
    }
    ~Neighbours()
    {
        for (pid_t pid : pids_) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        munmap(counts_, size_ * sizeof(std::atomic<std::uint64_t>));
    }
    std::uint64_t count() const
    {
        std::uint64_t total = 0;
        for (std::size_t i = 0; i < size_; ++i)
            total += counts_[i].load(std::memory_order_relaxed);
        return total;
    }

private:
    std::atomic<std::uint64_t>* counts_;
    std::size_t size_;
    std::vector<pid_t> pids_;
};

// The processor a thread of process `pid` last ran on, as the system reports it (field 39 of its
// stat file), or -1.
int last_processor_of(pid_t pid, pid_t tid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/task/" + std::to_string(tid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    if (text.empty())
        return -1;
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    for (int i = 3; i <= 39 && fields >> field; ++i) {
        if (i == 39)
            return std::stoi(field);
    }
    return -1;
}

// A CPU-bound program that comes and goes as a desktop's other programs do, on and off for
// random spans of 5 to 500 ms, each time on the processor the UI thread `ui` is on as it comes.
class Visitor {
public:
    explicit Visitor(pid_t ui)
    {
        const pid_t program = getpid();
        pid_ = fork();
        if (pid_ != 0)
            return;
        std::mt19937 spans(7);
        std::uniform_int_distribution<int> span_ms(5, 500);
        for (;;) {
            hold_to(last_processor_of(program, ui));
            const auto until = Clock::now() + std::chrono::milliseconds(span_ms(spans));
            while (Clock::now() < until) {
                for (int spin = 0; spin < 1000; ++spin)
                    asm volatile("");
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(span_ms(spans)));
        }
    }
    ~Visitor()
    {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }

private:
    pid_t pid_;
};

std::vector<int> every_processor()
{
    cpu_set_t allowed;
    sched_getaffinity(0, sizeof allowed, &allowed);
    std::vector<int> cpus;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &allowed))
            cpus.push_back(cpu);
    return cpus;
}

// The neighbours' speed while the window runs at the default speed, against their speed while
// it does not (this thread sleeps, so no tick runs and the worker waits): the median of seven
// ratios, each of two one-second samples taken one after the other, in turns of either order.
// The machine's own pace drifts by several per cent from one second to the next here, more
// than the program takes, so only samples side by side are compared.
double neighbours_speed_ratio(const std::vector<int>& cpus)
{
    set_speed(131);
    Neighbours neighbours(cpus);
    auto sample = [&](const std::function<void()>& run) {
        std::uint64_t before = neighbours.count();
        auto start = Clock::now();
        run();
        return (neighbours.count() - before) / seconds_since(start);
    };
    auto with = [&] { return sample([] { run_for(1s); }); };
    auto without = [&] { return sample([] { std::this_thread::sleep_for(1s); }); };
    std::vector<double> ratios;
    for (int i = 0; i < 7; ++i) {
        if (i % 2 == 0) {
            double running = with();
            ratios.push_back(running / without());
        } else {
            double resting = without();
            ratios.push_back(with() / resting);
        }
    }
    return median(ratios);
}

// Ticks a second at the default speed beside a CPU-bound program on each of `cpus`: one on the
// processor the UI thread is on, which the kernel moves the UI thread away from (and the worker
// follows), or one on every processor, which the worker, at the lowest priority, yields to.
double ticks_per_s_beside(const std::vector<int>& cpus, std::chrono::milliseconds duration)
{
    Neighbours neighbours(cpus);
    return measure(131, duration).ticks_per_s;
}

// Processor cores the real program uses at the default speed, as the system counts them from
// outside (/proc/PID/stat): the median of three 3 s samples of one run.
double cpu_cores_default_outside()
{
    pid_t pid = fork();
    if (pid == 0) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        execl(TRAMZEL_PROGRAM, TRAMZEL_PROGRAM, static_cast<char*>(nullptr));
        _exit(127);
    }
    const std::string stat_file = "/proc/" + std::to_string(pid) + "/stat";
    std::this_thread::sleep_for(1s);
    std::vector<double> samples;
    for (int i = 0; i < 3; ++i) {
        double before = cpu_seconds(stat_file);
        auto start = Clock::now();
        std::this_thread::sleep_for(3s);
        samples.push_back((cpu_seconds(stat_file) - before) / seconds_since(start));
    }
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    return median(samples);
}

// From a click on the copy box, posted as the window system would deliver it, to the copy done.
double click_latency_ms_p99(int samples)
{
    set_speed(200);
    run_for(300ms);
    QWidget* box = widget_of(Form1->Edit2);
    std::vector<double> latencies;
    Clock::time_point clicked;
    bool copied = false;
    Form1->Edit2->OnChange = [&](TObject*) {
        if (!copied)
            latencies.push_back(std::chrono::duration<double, std::milli>(Clock::now() - clicked).count());
        copied = true;
    };
    std::mt19937 gaps(1);
    for (int i = 0; i < samples; ++i) {
        run_for(std::chrono::milliseconds(5 + gaps() % 20));
        Form1->Edit2->Text = "";
        copied = false;
        clicked = Clock::now();
        test::post_click(box, QPointF(10, 10));
        auto deadline = Clock::now() + 1s;
        while (!copied && Clock::now() < deadline)
            run_for(1ms);
        if (!copied)
            latencies.push_back(1000);
    }
    Form1->Edit2->OnChange = nullptr;
    return p99(latencies);
}

#ifdef TRAMZEL_XVFB
// The strip's first character cell, between the top of a small letter and the baseline: an "x"
// inks three columns of it or more, an underscore none, the text cursor one.
bool first_cell_inked(const x_session::Session& session)
{
    constexpr int left = 2, width = 8, height = 6;
    const int top = places::control(places::main_window(), "Edit1").y + 8;
    std::vector<unsigned long> pixels = session.Image(left, top, width, height);
    int inked_columns = 0;
    for (int column = 0; column < width && !pixels.empty(); ++column) {
        bool inked = false;
        for (int row = 0; row < height; ++row) {
            unsigned long pixel = pixels[static_cast<std::size_t>(row * width + column)];
            inked |= ((pixel >> 16 & 0xFF) + (pixel >> 8 & 0xFF) + (pixel & 0xFF)) < 400;
        }
        inked_columns += inked;
    }
    return inked_columns >= 3;
}

// From a click on the strip sent as X input to the real program, to the strip's reset shown
// by the X server. Before each click an "x" is typed over the strip; the reset replaces it by
// an underscore.
std::string click_latency_ms_p99_x11(int samples)
{
    using x_session::Session;
    try {
        Session session(TRAMZEL_XVFB, TRAMZEL_PROGRAM);
        const places::Box strip = places::control(places::main_window(), "Edit1");
        std::vector<double> latencies;
        std::mt19937 gaps(1);
        for (int i = 0; i < samples; ++i) {
            session.Click(strip.centre_x(), strip.centre_y());
            session.Keys({XK_Control_L, XK_a});
            session.Type("x");
            if (!x_session::eventually([&] { return first_cell_inked(session); }, 10s))
                throw x_session::Failure("the typed x did not show");
            // A person's click comes at any moment of the stream: the gaps spread over more
            // than a character's time at the starting pace.
            std::this_thread::sleep_for(std::chrono::milliseconds(5 + gaps() % 100));
            auto clicked = Clock::now();
            session.Click(strip.centre_x(), strip.centre_y());
            auto deadline = clicked + 1s;
            while (first_cell_inked(session) && Clock::now() < deadline)
                std::this_thread::sleep_for(100us);
            latencies.push_back(std::chrono::duration<double, std::milli>(Clock::now() - clicked).count());
        }
        char figure[32];
        std::snprintf(figure, sizeof figure, "%.6g", p99(latencies));
        return figure;
    } catch (const x_session::Failure& failure) {
        return std::string("failed: ") + failure.what();
    }
}
#else
std::string click_latency_ms_p99_x11(int)
{
    return "unavailable (built without Xvfb and the X11 headers)";
}
#endif

// Millions of bytes (or, with `count_characters`, of UTF-8 characters) a second that `command`
// writes into a pipe, over its first `megabytes` million bytes.
double pipe_millions_per_s(const std::string& command, int megabytes, bool count_characters)
{
    FILE* pipe = popen(command.c_str(), "r");
    std::vector<char> buffer(1 << 16);
    long long wanted = megabytes * 1'000'000LL, got = 0, counted = 0;
    auto start = Clock::now();
    while (got < wanted) {
        std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe);
        if (n == 0)
            break;
        got += static_cast<long long>(n);
        if (count_characters) {
            for (std::size_t i = 0; i < n; ++i)
                counted += (static_cast<unsigned char>(buffer[i]) & 0xC0) != 0x80;
        }
    }
    double elapsed = seconds_since(start);
    pclose(pipe);
    return (count_characters ? counted : got) / 1e6 / elapsed;
}

// The stream tool's figures beside `cat /dev/urandom`, each the median of three samples taken
// in turn with the others, so that a slow moment of the machine touches them all alike.
void report_streams()
{
    struct Row {
        const char* name;
        std::string command;
        bool count_characters;
    };
    const std::string tool = std::string(TRAMZEL_STREAM) + " --seed 1 ";
    const Row rows[] = {
        {"stream_mb_per_s_kind0", tool + "--kind 0 --encoding cp1251", false},
        {"stream_mchars_per_s_kind1", tool + "--kind 1 --encoding cp1251", false},
        {"stream_mchars_per_s_kind1_utf8", tool + "--kind 1 --encoding utf-8", true},
        {"stream_mb_per_s_kind2", tool + "--kind 2 --encoding cp1251", false},
        {"stream_mb_per_s_kind3", tool + "--kind 3 --encoding cp1251", false},
        {"urandom_mb_per_s", "cat /dev/urandom", false},
    };
    std::vector<std::vector<double>> samples(std::size(rows));
    for (int sample = 0; sample < 3; ++sample) {
        for (std::size_t row = 0; row < std::size(rows); ++row)
            samples[row].push_back(pipe_millions_per_s(rows[row].command, 500, rows[row].count_characters));
    }
    for (std::size_t row = 0; row < std::size(rows); ++row) {
        std::sort(samples[row].begin(), samples[row].end());
        report(rows[row].name, samples[row][1]);
    }
}

// The ticks beside their references, in turn, so that a slow moment of the machine touches
// them all alike: held to one processor, two plain threads; the window alone; the window with a
// visitor on the UI thread's processor.
void report_ticks()
{
    std::vector<double> same_cpu, idle, visited, visited_chars;
    for (int sample = 0; sample < 3; ++sample) {
        same_cpu.push_back(pingpong_per_s(1s, sched_getcpu()));
        idle.push_back(measure(131, 2s).ticks_per_s);
        Visitor visitor(static_cast<pid_t>(platform::os::this_thread()));
        visited_chars.push_back(measure(200, 3s).chars_per_s);
        visited.push_back(measure(131, 3s).ticks_per_s);
    }
    report("pingpong_same_cpu_per_s", median(same_cpu));
    report("ticks_per_s_idle", median(idle));
    report("ticks_per_s_visited", median(visited));
    report("chars_per_s_max_visited", median(visited_chars));
}

void report_window()
{
    Rates fastest = measure(200, 3s);
    report("chars_per_s_max", fastest.chars_per_s);
    report("ticks_per_s_max", fastest.ticks_per_s);
    report("paints_per_s_max", fastest.paints_per_s);
    // The most the strip can take: every tick due, one character each.
    Rates catching_up = measure(200, 3s, 1.0);
    report("chars_per_s_catch_up", catching_up.chars_per_s);
    report("paints_per_s_catch_up", catching_up.paints_per_s);
    Rates medium = measure(150, 10s);
    double expected = 1 / (std::pow(0.9, 150) * 86'400);
    report("rate_error_150", std::abs(medium.chars_per_s - expected) / expected);
    report("click_latency_ms_p99", click_latency_ms_p99(300));
}

void report_processors()
{
    std::vector<double> process, ui, worker;
    for (int sample = 0; sample < 3; ++sample) {
        CpuShare share = cpu_cores_default(10s);
        process.push_back(share.process);
        ui.push_back(share.ui);
        worker.push_back(share.worker);
    }
    report("cpu_cores_default", median(process));
    report("cpu_cores_default_ui", median(ui));
    report("cpu_cores_default_worker", median(worker));
    report("ticks_per_s_busy_cpu", ticks_per_s_beside({sched_getcpu()}, 3s));
    report("ticks_per_s_all_busy", ticks_per_s_beside(every_processor(), 3s));
    report("neighbour_speed_ratio_same_cpu", neighbours_speed_ratio({sched_getcpu()}));
    report("neighbour_speed_ratio_all_busy", neighbours_speed_ratio(every_processor()));
}

} // namespace

// Every figure, or with an argument only one group of them: `program`, `ticks`, `window`,
// `processors` or `streams`.
int main(int argc, char** argv)
{
    const std::string only = argc > 1 ? argv[1] : "";
    auto wanted = [&](const char* group) { return only.empty() || only == group; };
    if (wanted("program")) {
        report("cpu_cores_default_outside", cpu_cores_default_outside());
        report("pingpong_per_s", median_pingpong_per_s());
        // The real program in a process of its own, started before this one has any thread of Qt's.
        std::printf("click_latency_ms_p99_x11: %s\n", click_latency_ms_p99_x11(200).c_str());
        std::fflush(stdout);
    }
    if (wanted("ticks") || wanted("window") || wanted("processors")) {
        TApplication application(tramzel_product());
        open_windows();
        if (wanted("ticks"))
            report_ticks();
        if (wanted("window"))
            report_window();
        if (wanted("processors"))
            report_processors();
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        report("rss_mib", usage.ru_maxrss / 1024.0);
        Application->DestroyForms();
    }
    if (wanted("streams"))
        report_streams();
    return 0;
}
