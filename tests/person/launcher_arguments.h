// What a launcher is told on its command line, said once for both:
//   LAUNCHER [--rounds N] SCENARIO XVFB PROGRAM [DESKTOP-FILE] SCALE [WINDOW-MANAGER]
// with --rounds only where the launcher runs rounds, and DESKTOP-FILE only where it reads one.
#pragma once

#include "person_scenarios.h"

#include <optional>
#include <span>

namespace person {

struct Launcher {
    const char* name; // as the usage line names it: "real-window"
    const char* who;  // as its messages name it: "real window"
    std::span<const Scenario> own;
    bool rounds = false;
    bool desktop_file = false;
};

struct LauncherArguments {
    const Scenario* scenario;
    const char* xvfb;
    const char* program;
    const char* desktop_file; // null where the launcher reads none
    const char* scale_text;   // the scale as given, for a toolkit that reads it so
    double scale;
    const char* window_manager; // null without one
    int rounds = 1;
};

// The arguments, or nothing once what is wrong with them is said on standard error.
std::optional<LauncherArguments> parse_arguments(const Launcher& launcher, int argc, char** argv);

} // namespace person
