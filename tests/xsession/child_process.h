// Starting a program of a test's own and learning how it ended: the X servers, compositors,
// window managers and the program itself that the session tests run.
#pragma once

#include <optional>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace test {

// How a child's environment differs from ours: a name set to a value, or, without one, unset.
using EnvironmentChanges = std::vector<std::pair<std::string, std::optional<std::string>>>;

struct ChildOutput {
    int out = -1; // where its standard output goes; -1 leaves ours
    int err = -1; // where its standard error goes; -1 leaves ours
    // A descriptor of ours that the child keeps open under its own number (Xvfb's -displayfd).
    int kept = -1;
};

// Starts `command` (looked up on PATH) with the environment changed as told. Exits the child
// with code 127 when the command cannot be run.
pid_t start_child(const std::vector<std::string>& command, const EnvironmentChanges& environment = {},
    const ChildOutput& output = {});

// How the child ended, or nothing while it runs: its exit code, or 128 plus the signal that
// ended it. Once this has given a code, the child is gone.
std::optional<int> exit_code(pid_t pid);

// Ends a child that still runs with `signal` and waits for it.
void end_child(pid_t pid, int signal);

} // namespace test
