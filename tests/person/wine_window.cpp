// The Windows program (tramzel.exe) under Wine, on an X server of its own, used as a person
// uses it through the server's input (XTest), its clipboard and its pixels: the scenarios every
// backend runs (person_scenarios.h), and logging off, which only Windows has.
//   wine-window [--rounds N] SCENARIO XVFB TRAMZEL_EXE SCALE [WINDOW-MANAGER]
// WINEPREFIX names a prefix made by tests/wine/wine_prefix.sh, at the dpi that SCALE (1, 1.5 or 2) gives.
// Each of the N rounds (1 unless told) starts the program afresh. With WINE_NEIGHBOUR_PREFIX,
// another copy of the program runs meanwhile in that prefix, as on a machine shared with
// others, and must neither be seen nor be touched. With WINE_STARTING_PREFIX, a prefix is made
// afresh there again and again meanwhile (Wine's busiest start), as when another user's Wine
// starts for the first time.
#include "child_process.h"
#include "launcher_arguments.h"
#include "person_scenarios.h"
#include "x_session.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace std::chrono_literals;
using namespace x_session;
using person::check;
using person::Launched;

namespace {

// The text of `path`, or what of it could be read: a file of /proc whose process ends while it
// is read fails the read, which the standard library raises as an exception.
std::string file_text(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::string text;
    try {
        text.assign(std::istreambuf_iterator<char>(file), {});
    } catch (const std::ios_base::failure&) {
    }
    return text;
}

// The processes named `name` (a Windows program's file name) that run in the Wine prefix
// `prefix`. A test looks at its own prefix's alone: other copies of the program may run on the
// machine, in prefixes of their own.
std::vector<pid_t> processes_in_prefix(const std::string& name, const std::string& prefix)
{
    const std::string in_prefix = std::string(1, '\0') + "WINEPREFIX=" + prefix + '\0';
    std::vector<pid_t> found;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string pid = entry.path().filename();
        if (pid.find_first_not_of("0123456789") != std::string::npos)
            continue;
        // A process that has ended meanwhile reads as empty, or in part.
        if (file_text(entry.path() / "comm") == name + "\n"
            && ('\0' + file_text(entry.path() / "environ")).find(in_prefix) != std::string::npos)
            found.push_back(std::stoi(pid));
    }
    return found;
}

std::string own_prefix()
{
    const char* prefix = std::getenv("WINEPREFIX");
    if (!prefix)
        throw Failure("WINEPREFIX names no prefix");
    return prefix;
}

void none_is_left(const std::vector<pid_t>& left)
{
    check(left.empty(), "a process of the program is left: " + std::to_string(left.empty() ? 0 : left.front()));
}

void no_program_is_left()
{
    none_is_left(processes_in_prefix("tramzel.exe", own_prefix()));
}

// Ends every program of the prefix `prefix`, the test's own unless told: the next test's must
// not find them on another display.
void end_the_prefix(const std::string& prefix = own_prefix())
{
    const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
    const pid_t ender = test::start_child({"wineserver", "-k"}, {{"WINEPREFIX", prefix}}, {.err = nowhere});
    close(nowhere);
    waitpid(ender, nullptr, 0);
}

// What Wine says of a fault in the program: it may still end with exit code 0 after one.
std::string crash_lines(const std::string& said)
{
    std::string lines;
    for (std::size_t start = 0, end; start < said.size(); start = end + 1) {
        end = std::min(said.find('\n', start), said.size());
        const std::string line = said.substr(start, end - start);
        if (line.find("Unhandled") != std::string::npos || line.find("starting debugger") != std::string::npos)
            lines += line + "\n";
    }
    return lines;
}

// Windows alone: the session ending (Wine's `wineboot --end-session`) ends the program as
// closing it does, and before Windows would end it: wineboot says when it does (its trace).
void the_session_ending_ends_it(Launched& launched)
{
    const auto start = std::chrono::steady_clock::now();
    std::string said;
    {
        FILE* wineboot = popen("WINEDEBUG=+wineboot wineboot --end-session 2>&1", "r");
        check(wineboot != nullptr, "wineboot did not start");
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, wineboot)) > 0;)
            said.append(buffer, n);
        pclose(wineboot);
    }
    auto code = launched.session.WaitForExit(30s);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    check(code.has_value(), "the program did not end with the session");
    check(said.find("terminating process") == std::string::npos, "Windows ended the program, which had not ended itself");
    const std::vector<pid_t> left = processes_in_prefix("tramzel.exe", own_prefix());
    // What the program said is all there once nothing of the prefix holds its standard error
    // (the debugger Wine starts on a fault would hold it for good). A fault explains the rest.
    end_the_prefix();
    const std::string said_by_the_program = launched.session.Errors();
    const std::string crashed = crash_lines(said_by_the_program);
    check(crashed.empty(), "Wine reports a fault in the program as the session ends:\n" + crashed);
    check(*code == 0, "the program ended with exit code " + std::to_string(*code) + " with the session: " + said_by_the_program);
    none_is_left(left);
    std::printf("wine window: the session's end ended the program with exit code 0 within %.1f s\n", seconds);
}

constexpr person::Scenario own_scenarios[] = {
    {"session-end", the_session_ending_ends_it},
};

// Another copy of the program, in a Wine prefix of its own on an X server of its own.
class Neighbour {
public:
    Neighbour(const char* xvfb, const char* program, std::string prefix) : server_(xvfb), prefix_(std::move(prefix))
    {
        const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
        pid_ = test::start_child({"wine", program}, {{"WINEPREFIX", prefix_}, {"DISPLAY", server_.Name()}},
            {.out = nowhere, .err = nowhere});
        close(nowhere);
        if (!eventually([&] { return Running(); }, 60s))
            throw Failure("the neighbour did not start");
    }
    ~Neighbour()
    {
        // Its prefix's programs end with it.
        end_the_prefix(prefix_);
        waitpid(pid_, nullptr, 0);
    }
    Neighbour(const Neighbour&) = delete;
    Neighbour& operator=(const Neighbour&) = delete;

    bool Running() const { return !processes_in_prefix("tramzel.exe", prefix_).empty(); }

private:
    XServer server_;
    std::string prefix_;
    pid_t pid_ = -1;
};

// A Wine prefix made afresh at `prefix`, again and again, until this ends.
class StartingPrefix {
public:
    explicit StartingPrefix(std::string prefix) : prefix_(std::move(prefix))
    {
        const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
        pid_ = test::start_child({"bash", "-c", "while :; do rm -rf \"$0\"; wineboot -i; wineserver -w; done", prefix_},
            {{"WINEPREFIX", prefix_}, {"DISPLAY", std::nullopt}}, {.out = nowhere, .err = nowhere});
        close(nowhere);
    }
    ~StartingPrefix()
    {
        test::end_child(pid_, SIGTERM);
        end_the_prefix(prefix_);
        std::error_code ignored;
        std::filesystem::remove_all(prefix_, ignored);
    }
    StartingPrefix(const StartingPrefix&) = delete;
    StartingPrefix& operator=(const StartingPrefix&) = delete;

private:
    std::string prefix_;
    pid_t pid_ = -1;
};

// One round: the program started afresh in the prefix (under the window manager, if any) and
// the scenario run. Gives whether it passed.
bool run_round(const person::Scenario& scenario, const person::LauncherArguments& run)
{
    // Nothing of the prefix may run on another display: its clipboard and desktop go with it.
    end_the_prefix();
    pid_t manager = -1;
    bool passed = true;
    try {
        // At 1.5 times the pixels the main window needs a wider screen to stand at its place.
        const std::string screen = person::screen_for(scenario, run.scale, run.scale > 1 ? "1920x1200x24" : "1280x1024x24");
        Session session(run.xvfb, {"wine", run.program}, screen.c_str(), [&](const std::string& display) {
            if (run.window_manager)
                manager = start_window_manager(run.window_manager, display);
        });
        // Without a window manager Wine's X window is the client area, inside the frame Wine
        // draws at the declared place; with one, the manager's frame comes around it there.
        Launched launched{session, places::Scaled(run.scale), "wine window", run.window_manager, {1, 11, 1, 49},
            no_program_is_left, true};
        scenario.run(launched);
    } catch (const Failure& failure) {
        std::fprintf(stderr, "wine window: %s: %s\n", scenario.name, failure.what());
        passed = false;
    }
    test::end_child(manager, SIGTERM);
    end_the_prefix();
    return passed;
}

} // namespace

int main(int argc, char** argv)
{
    const auto arguments = person::parse_arguments({.name = "wine-window", .who = "wine window",
        .own = own_scenarios, .rounds = true}, argc, argv);
    if (!arguments)
        return 2;
    const person::LauncherArguments& run = *arguments;
    const person::Scenario* scenario = run.scenario;
    // Without a prefix of its own the test would run in, and end the programs of, the user's.
    if (!std::getenv("WINEPREFIX")) {
        std::fprintf(stderr, "wine window: WINEPREFIX names no prefix\n");
        return 2;
    }
    try {
        std::optional<Neighbour> neighbour;
        if (const char* prefix = std::getenv("WINE_NEIGHBOUR_PREFIX"))
            neighbour.emplace(run.xvfb, run.program, prefix);
        std::optional<StartingPrefix> starting;
        if (const char* prefix = std::getenv("WINE_STARTING_PREFIX"))
            starting.emplace(prefix);
        int passed = 0;
        for (int round = 0; round < run.rounds; ++round)
            passed += run_round(*scenario, run);
        if (run.rounds > 1)
            std::printf("wine window: %s: %d of %d rounds passed\n", scenario->name, passed, run.rounds);
        check(!neighbour || neighbour->Running(), "the copy of the program in the other prefix has ended");
        return passed == run.rounds ? 0 : 1;
    } catch (const Failure& failure) {
        std::fprintf(stderr, "wine window: %s: %s\n", scenario->name, failure.what());
        end_the_prefix();
        return 1;
    }
}
