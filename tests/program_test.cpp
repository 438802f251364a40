// The real program as a process: where there is no display, and asked to end.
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

using namespace std::chrono_literals;

namespace {

struct Ended {
    int exit_code;
    std::string errors;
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

// Starts the program with `environment` changed, and, if it is still running once it catches
// SIGTERM and `running_for` more has passed, sends it SIGTERM, as a session that logs out does.
Ended run_program(std::initializer_list<Variable> environment, std::chrono::milliseconds running_for)
{
    int errors[2];
    EXPECT_EQ(pipe(errors), 0);
    pid_t pid = fork();
    if (pid == 0) {
        dup2(errors[1], STDERR_FILENO);
        close(errors[0]);
        for (const Variable& variable : environment) {
            if (variable.value)
                setenv(variable.name, variable.value, 1);
            else
                unsetenv(variable.name);
        }
        execl(TRAMZEL_PROGRAM, TRAMZEL_PROGRAM, nullptr);
        _exit(127);
    }
    close(errors[1]);
    int status = 0;
    auto ended = [&] { return waitpid(pid, &status, WNOHANG) == pid; };
    test::eventually([&] { return catches(pid, SIGTERM) || ended(); }, 20s);
    if (!test::eventually(ended, running_for)) {
        kill(pid, SIGTERM);
        if (!test::eventually(ended, 20s)) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
    }
    Ended result{WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), {}};
    char buffer[4096];
    for (ssize_t n; (n = read(errors[0], buffer, sizeof buffer)) > 0;)
        result.errors.append(buffer, static_cast<std::size_t>(n));
    close(errors[0]);
    return result;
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
