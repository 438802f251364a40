// The real program as a process: where there is no display, and asked to end.
#include "support.h"

#include <csignal>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

struct Ended {
    int exit_code;
    std::string errors;
};

// Starts the program with `environment` (as `env` takes it), and, if it is still running after
// `running_for`, sends it SIGTERM, as a session that logs out does.
Ended run_program(const std::string& environment, std::chrono::milliseconds running_for)
{
    int errors[2];
    EXPECT_EQ(pipe(errors), 0);
    pid_t pid = fork();
    if (pid == 0) {
        dup2(errors[1], STDERR_FILENO);
        close(errors[0]);
        std::string command = "exec env " + environment + " " + TRAMZEL_PROGRAM;
        execl("/bin/sh", "sh", "-c", command.c_str(), nullptr);
        _exit(127);
    }
    close(errors[1]);
    int status = 0;
    bool ended = test::eventually([&] { return waitpid(pid, &status, WNOHANG) == pid; }, running_for);
    if (!ended) {
        kill(pid, SIGTERM);
        if (!test::eventually([&] { return waitpid(pid, &status, WNOHANG) == pid; }, 2s)) {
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
        const char* environment;
    };
    const Case cases[] = {
        {"no_display_at_all", "-u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM"},
        {"a_display_that_is_not_there", "-u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:4711"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ended ended = run_program(c.environment, 10s);
        EXPECT_EQ(ended.exit_code, 1);
        EXPECT_EQ(std::count(ended.errors.begin(), ended.errors.end(), '\n'), 1) << ended.errors;
        EXPECT_NE(ended.errors.find("cannot open a display"), std::string::npos) << ended.errors;
    }
}

TEST(Program, AskedToEndWhileRunningItEndsWithExitCodeZero)
{
    for (int round = 0; round < 3; ++round) {
        Ended ended = run_program("QT_QPA_PLATFORM=offscreen", std::chrono::milliseconds(300 + 200 * round));
        EXPECT_EQ(ended.exit_code, 0) << ended.errors;
    }
}

} // namespace
