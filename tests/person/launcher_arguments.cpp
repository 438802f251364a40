/*
 * Walks argv once, left to right, into a LauncherArguments that copies no text: its strings point
 * into argv and its scenario into the launcher's own table or the shared one.
 */
#include "launcher_arguments.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace person {

std::optional<LauncherArguments> parse_arguments(const Launcher& launcher, int argc, char** argv)
{
    LauncherArguments arguments{};
    int at = 1;
    if (launcher.rounds && argc > at + 1 && std::strcmp(argv[at], "--rounds") == 0) {
        arguments.rounds = std::atoi(argv[at + 1]);
        at += 2;
    }
    // Counted without the optional window manager; with a desktop file, 5 or 6 may be given. The
    // check below keeps the later argv reads in bounds.
    const int operands = launcher.desktop_file ? 5 : 4;
    const int given = argc - at;
    // A --rounds value that is no number is 0 from atoi and refused here; without the option the
    // default 1 passes.
    if ((given != operands && given != operands + 1) || arguments.rounds < 1) {
        std::fprintf(stderr, "usage: %s%s SCENARIO XVFB PROGRAM%s SCALE [WINDOW-MANAGER]\n", launcher.name,
            launcher.rounds ? " [--rounds N]" : "", launcher.desktop_file ? " DESKTOP-FILE" : "");
        return std::nullopt;
    }
    const char* name = argv[at++];
    arguments.scenario = find_scenario(launcher.own, name);
    if (!arguments.scenario) {
        std::fprintf(stderr, "%s: no scenario %s\n", launcher.who, name);
        return std::nullopt;
    }
    arguments.xvfb = argv[at++];
    arguments.program = argv[at++];
    arguments.desktop_file = launcher.desktop_file ? argv[at++] : nullptr;
    arguments.scale_text = argv[at++];
    arguments.scale = std::atof(arguments.scale_text);
    // Only the one extra operand can be left here.
    arguments.window_manager = at < argc ? argv[at] : nullptr;
    if (arguments.scenario->needs_window_manager && !arguments.window_manager) {
        std::fprintf(stderr, "%s: scenario %s needs a window manager\n", launcher.who, name);
        return std::nullopt;
    }
    return arguments;
}

} // namespace person
