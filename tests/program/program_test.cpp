// The real program as a process: where there is no display, asked to end, and on its command line.
#include "support.h"

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <initializer_list>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace std::chrono_literals;

namespace {

struct Ended {
    int exit_code;
    std::string errors;
    std::string output;
    // Whether it still ran when `running_for` had passed, and was asked to end.
    bool ran_until_asked = false;
};

// A change to the program's environment: set `name` to `value`, or remove it when `value` is null.
struct Variable {
    const char* name;
    const char* value;
};

// Whether the program, started as process `pid`, catches `signal` now (its SigCgt in
// /proc/PID/status). Until the exec, the process is a copy of this one, which catches it too.
bool catches(pid_t pid, int signal)
{
    std::error_code error;
    if (std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/exe", error) != TRAMZEL_PROGRAM)
        return false;
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("SigCgt:", 0) == 0)
            return (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1)) & 1;
    }
    return false;
}

std::string read_all(int fd)
{
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    close(fd);
    return text;
}

// Starts the program with `environment` changed and `arguments`, and, if it is still running
// once it catches SIGTERM and `running_for` more has passed, sends it SIGTERM, as a session that
// logs out does.
Ended run_program(std::initializer_list<Variable> environment, std::chrono::milliseconds running_for,
    std::vector<std::string> arguments = {})
{
    int errors[2], output[2];
    EXPECT_EQ(pipe(errors), 0);
    EXPECT_EQ(pipe(output), 0);
    std::vector<char*> argv{const_cast<char*>(TRAMZEL_PROGRAM)};
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        dup2(errors[1], STDERR_FILENO);
        dup2(output[1], STDOUT_FILENO);
        close(errors[0]);
        close(output[0]);
        for (const Variable& variable : environment) {
            if (variable.value)
                setenv(variable.name, variable.value, 1);
            else
                unsetenv(variable.name);
        }
        execv(TRAMZEL_PROGRAM, argv.data());
        _exit(127);
    }
    close(errors[1]);
    close(output[1]);
    int status = 0;
    bool ran_until_asked = false, gone = false;
    // Once reaped, the child is gone for waitpid too.
    auto ended = [&] { return gone = gone || waitpid(pid, &status, WNOHANG) == pid; };
    test::eventually([&] { return catches(pid, SIGTERM) || ended(); }, 20s);
    if (!test::eventually(ended, running_for)) {
        ran_until_asked = true;
        kill(pid, SIGTERM);
        if (!test::eventually(ended, 20s)) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
    }
    return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), read_all(errors[0]), read_all(output[0]),
        ran_until_asked};
}

TEST(Program, WithoutADisplayItSaysSoInOneLineAndExitsWithOne)
{
    struct Case {
        const char* name;
        std::initializer_list<Variable> environment;
    };
    const Case cases[] = {
        {"no_display_at_all", {{"DISPLAY", nullptr}, {"WAYLAND_DISPLAY", nullptr}, {"QT_QPA_PLATFORM", nullptr}}},
        {"a_display_that_is_not_there", {{"DISPLAY", ":4711"}, {"WAYLAND_DISPLAY", nullptr}, {"QT_QPA_PLATFORM", nullptr}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ended ended = run_program(c.environment, 10s);
        EXPECT_EQ(ended.exit_code, 1);
        EXPECT_EQ(std::count(ended.errors.begin(), ended.errors.end(), '\n'), 1) << ended.errors;
        EXPECT_NE(ended.errors.find("cannot open a display"), std::string::npos) << ended.errors;
    }
}

// A platform that is not installed is not a missing display: the line names the platform that
// was asked for, and those there are.
TEST(Program, APlatformThatIsNotThereIsNamedInOneLineAndExitsWithOne)
{
    for (const char* platform : {"bogus", "bogus;nonesuch"}) {
        SCOPED_TRACE(platform);
        Ended ended = run_program({{"QT_QPA_PLATFORM", platform}}, 10s);
        EXPECT_EQ(ended.exit_code, 1);
        EXPECT_EQ(std::count(ended.errors.begin(), ended.errors.end(), '\n'), 1) << ended.errors;
        EXPECT_NE(ended.errors.find("cannot load the display platform"), std::string::npos) << ended.errors;
        EXPECT_NE(ended.errors.find("\"bogus\""), std::string::npos) << ended.errors;
        EXPECT_NE(ended.errors.find("offscreen"), std::string::npos) << "the platforms there: " << ended.errors;
        EXPECT_EQ(ended.errors.find("cannot open a display"), std::string::npos) << ended.errors;
    }
}

// Asked for its usage or its version, it says it on standard output and ends with exit code 0,
// with no window: here opening one would fail. The first of such arguments is the one answered.
TEST(Program, AskedForItsUsageOrVersionItSaysItWithoutAWindow)
{
    const std::string usage_start = "usage: tramzel [--help | --version]\n";
    const std::string version = std::string("tramzel ") + TRAMZEL_VERSION + "\n";
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        bool usage;
    };
    const Case cases[] = {
        {"help", {"--help"}, true},
        {"h", {"-h"}, true},
        {"windows_help", {"/?"}, true},
        {"version", {"--version"}, false},
        {"after_an_ignored_argument", {"window", "--help"}, true},
        {"version_first", {"--version", "--help"}, false},
        {"help_first", {"-h", "--version"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ended ended = run_program({{"DISPLAY", nullptr}, {"WAYLAND_DISPLAY", nullptr}, {"QT_QPA_PLATFORM", "xcb"}}, 20s,
            c.arguments);
        EXPECT_EQ(ended.exit_code, 0) << ended.errors;
        EXPECT_EQ(ended.errors, "");
        if (c.usage) {
            EXPECT_EQ(ended.output.substr(0, usage_start.size()), usage_start) << ended.output;
            for (const char* option : {"--help, -h, /?", "--version"})
                EXPECT_NE(ended.output.find(std::string("\n  ") + option + " "), std::string::npos) << ended.output;
        } else {
            EXPECT_EQ(ended.output, version);
        }
    }
}

TEST(Program, TheManualPageDescribesEveryOptionOfTheHelp)
{
    Ended ended = run_program({}, 20s, {"--help"});
    EXPECT_GE(test::expect_manual_describes(TRAMZEL_SOURCE_DIR "/packaging/man/tramzel.1", ended.output), 2) << ended.output;
}

// Any other argument is ignored, as it was before the program knew any: the window opens, and
// runs until it is asked to end. Qt's own options go to Qt, before its environment.
TEST(Program, OtherArgumentsOpenTheWindowAndQtsOwnGoToQt)
{
    struct Case {
        const char* name;
        const char* platform_variable;
        std::vector<std::string> arguments;
    };
    const Case cases[] = {
        {"words", "offscreen", {"window", "--kind", "3"}},
        {"qt_platform_option", "bogus", {"-platform", "offscreen"}},
        {"qt_platform_option_among_others", "bogus", {"x", "-platform", "offscreen", "--helpful"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ended ended = run_program({{"QT_QPA_PLATFORM", c.platform_variable}}, 500ms, c.arguments);
        EXPECT_TRUE(ended.ran_until_asked) << "exit code " << ended.exit_code << ": " << ended.errors;
        EXPECT_EQ(ended.exit_code, 0) << ended.errors;
        EXPECT_EQ(ended.output, "");
    }
    Ended ended = run_program({{"QT_QPA_PLATFORM", "offscreen"}}, 10s, {"-platform", "bogus"});
    EXPECT_EQ(ended.exit_code, 1);
    EXPECT_NE(ended.errors.find("\"bogus\" that was asked for (-platform bogus)"), std::string::npos) << ended.errors;
}

TEST(Program, AskedToEndAtAnyMomentItEndsWithExitCodeZero)
{
    // From the moment it catches the signal (the start of main), before the window exists, to
    // well after it runs.
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        Ended ended = run_program({{"QT_QPA_PLATFORM", "offscreen"}}, std::chrono::milliseconds((round * 13) % 301));
        ASSERT_EQ(ended.exit_code, 0) << ended.errors;
    }
}

// Before main nothing of the program runs: a request in those first milliseconds has the
// signal's default effect, as the manual says, and ends the program by the signal.
TEST(Program, ARequestBeforeMainEndsItByTheSignalAsTheManualSays)
{
    std::ifstream manual(TRAMZEL_SOURCE_DIR "/packaging/man/tramzel.1");
    std::string page((std::istreambuf_iterator<char>(manual)), std::istreambuf_iterator<char>());
    std::string exit_status = page.substr(page.find(".SH EXIT STATUS"));
    exit_status = exit_status.substr(0, exit_status.find(".SH", 4));
    EXPECT_NE(exit_status.find(".B 143"), std::string::npos) << "the manual's exit status:\n" << exit_status;

    int by_the_signal = 0;
    for (int round = 0; round < 20; ++round) {
        pid_t pid = fork();
        if (pid == 0) {
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
            execl(TRAMZEL_PROGRAM, TRAMZEL_PROGRAM, nullptr);
            _exit(127);
        }
        std::error_code error;
        auto exe = [&] { return std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/exe", error); };
        ASSERT_TRUE(test::eventually([&] { return exe() == TRAMZEL_PROGRAM; }, 20s));
        // Sent while it loads; should main have come first, it ends as asked, with code 0.
        bool before_main = !catches(pid, SIGTERM);
        kill(pid, SIGTERM);
        int status = 0;
        waitpid(pid, &status, 0);
        if (before_main && WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM)
            ++by_the_signal;
        else
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round " << round << ": status " << status;
    }
    EXPECT_GT(by_the_signal, 0) << "no request came before main";
}

} // namespace
