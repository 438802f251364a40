// What a person does with the program's windows, one scenario each, and what must follow: the
// same list whichever backend the program is built on. A launcher per backend starts the program
// on an X server of its own and runs a scenario (real_window.cpp: the Linux program;
// wine_window.cpp: the Windows program under Wine), from this list or from its own, which holds
// what only its backend has.
#pragma once

#include "layout_places.h"
#include "x_session.h"

#include <X11/Xlib.h>

#include <functional>
#include <span>
#include <string>

namespace person {

// What a launcher tells a scenario of the program it started.
struct Launched {
    x_session::Session& session;
    places::Scaled at;          // the layouts' pixels at the scale the windows are drawn at
    const char* who;            // how the reports name the launcher: "real window", "wine window"
    const char* window_manager; // null without one
    // How far a window's client area lies inside the frame at its declared place, from least to
    // most, left and top: nothing where the X window is the client area (Qt without a window
    // manager), a few pixels where the backend or the manager draws a frame around it.
    struct Inset {
        int left_min, left_max, top_min, top_max;
    } inset;
    // What must hold once the program has ended, beyond its exit code.
    std::function<void()> after_exit = [] {};
    // Whether a window wider than the screen is made narrower, to the screen's width and its
    // frame's, as Windows makes it, rather than kept at its size.
    bool narrowed_to_the_screen = false;
    // Whether the X server's keyboard focus is on the window the program holds active, without a
    // window manager too: the Qt program gives the focus to the window it activates; Wine leaves
    // that to a manager and, without one, takes the keys wherever the pointer is.
    bool focus_follows_activation = false;
};

struct Scenario {
    const char* name;
    void (*run)(Launched&);
    // The screen ("1600x1000x24") when not the launcher's own; or one too narrow for the main
    // window at the scale.
    const char* screen = nullptr;
    bool narrow_screen = false;
    bool needs_window_manager = false;
};

// The scenarios every backend runs.
std::span<const Scenario> shared_scenarios();
// The one called `name`, among a launcher's own and the shared ones; null if none is.
const Scenario* find_scenario(std::span<const Scenario> own, const std::string& name);
// The screen a scenario runs on, with `usual` the launcher's own at the scale.
std::string screen_for(const Scenario& scenario, double scale, const char* usual);

// Throws `what` unless `holds`. Both arguments are made before the call, in either order: a
// message that tells what a wait found is made after the wait, not beside it.
void check(bool holds, const std::string& what);
// Clicks the main window's button `button` and waits for the window it opens, `opened`.
Window open_window(Launched& launched, const char* button, const platform::LayoutDescription& opened);
// Checks that `window`'s client area stands inside the frame at `frame`'s place (scaled
// already), at `frame`'s size.
void check_place(Launched& launched, Window window, const std::string& what, const places::Box& frame);
std::string text_of(const XRectangle& place);
// Clicks the slider off its handle on the row `right_row`, near its right end, then near its
// left end on `left_row`, then at the right again, and checks that each click paged toward it:
// the last comes back to the picture of the first.
void slider_pages_toward_clicks(Launched& launched, int right_row, int left_row);

} // namespace person
