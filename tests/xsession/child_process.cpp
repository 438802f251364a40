#include "child_process.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace test {

pid_t start_child(const std::vector<std::string>& command, const EnvironmentChanges& environment, const ChildOutput& output)
{
    // Everything the child needs is made before the fork: after it, in a program with threads,
    // only calls that take no lock are safe.
    std::vector<char*> argv;
    for (const std::string& word : command)
        argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    if (output.out >= 0)
        dup2(output.out, STDOUT_FILENO);
    if (output.err >= 0)
        dup2(output.err, STDERR_FILENO);
    if (output.kept >= 0)
        fcntl(output.kept, F_SETFD, 0);
    for (const auto& [name, value] : environment) {
        if (value)
            setenv(name.c_str(), value->c_str(), 1);
        else
            unsetenv(name.c_str());
    }
    execvp(argv[0], argv.data());
    _exit(127);
}

std::optional<int> exit_code(pid_t pid)
{
    int status;
    if (waitpid(pid, &status, WNOHANG) != pid)
        return std::nullopt;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

void end_child(pid_t pid, int signal)
{
    // Not when it has ended (or was waited for already, and its number may be another's now).
    if (pid <= 0 || waitpid(pid, nullptr, WNOHANG) != 0)
        return;
    kill(pid, signal);
    waitpid(pid, nullptr, 0);
}

} // namespace test
