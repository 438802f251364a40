// The Linux program on an X server of its own (Xvfb), used as a person uses it through the
// server's own input (XTest) and clipboard: the scenarios every backend runs
// (person_scenarios.h), and those of this backend alone, each said below with why.
//
// usage: real-window SCENARIO XVFB PROGRAM DESKTOP-FILE SCALE [WINDOW-MANAGER]
#include "child_process.h"
#include "launcher_arguments.h"
#include "person_scenarios.h"
#include "x_session.h"

#include <X11/Xatom.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;
using namespace x_session;
using person::check;
using person::Launched;
using person::text_of;
using Clock = std::chrono::steady_clock;

namespace {

const char* desktop_file = nullptr;

std::string desktop_entry(const std::string& key)
{
    std::ifstream file(desktop_file);
    for (std::string line; std::getline(file, line);) {
        if (line.rfind(key + "=", 0) == 0)
            return line.substr(key.size() + 1);
    }
    throw Failure(std::string(desktop_file) + " has no " + key);
}

void ends_with_code_one(Session& session, const char* how)
{
    auto start = Clock::now();
    std::optional<int> code = session.WaitForExit(10s);
    check(code.has_value(), std::string("the program did not end after ") + how);
    auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    std::string errors = session.Errors();
    std::printf("real window: %s: ended in %lld ms with exit code %d\n", how, static_cast<long long>(took), *code);
    check(*code == 1, "exit code " + std::to_string(*code) + " after " + how + "; it said: " + errors);
    check(std::count(errors.begin(), errors.end(), '\n') == 1, "not one line on standard error: " + errors);
    std::printf("real window: it said: %s", errors.c_str());
}

// Where a window's client area stands, exactly (with no window manager a Qt window's X window
// is its client area, at the place the program gives it).
void check_exact_place(const Session& session, Window window, const std::string& title, const places::Box& expected)
{
    XRectangle place = session.Place(window);
    check(place.x == expected.x && place.y == expected.y && place.width == expected.width && place.height == expected.height,
        title + " stands at " + text_of(place));
}

// Linux alone: docks match a window to its desktop file's StartupWMClass by the class of its
// WM_CLASS, and show the icon it carries.
void belongs_to_its_launcher(Launched& launched)
{
    Session& session = launched.session;
    std::string wm_class = session.Property(session.MainWindow(), "WM_CLASS", XA_STRING);
    std::string class_part = wm_class.substr(std::min(wm_class.find('\0') + 1, wm_class.size()));
    class_part = class_part.substr(0, class_part.find('\0'));
    check(class_part == desktop_entry("StartupWMClass"),
        "WM_CLASS's class is " + class_part + ", the desktop file says " + desktop_entry("StartupWMClass"));
    std::string icon = session.Property(session.MainWindow(), "_NET_WM_ICON", XA_CARDINAL);
    check(icon.size() > 2 * sizeof(long), "the window has no icon");
    auto* words = reinterpret_cast<const long*>(icon.data());
    std::printf("real window: WM_CLASS class %s, first icon %ldx%ld\n", class_part.c_str(), words[0], words[1]);
}

// Linux alone (Wine's track bar pages only on a click on its groove): a click on the slider's
// tick marks or its border pages toward it too, as on a native track bar.
void the_slider_pages_from_its_edges(Launched& launched)
{
    const places::Box slider = launched.at(places::control(places::main_window(), "TrackBar1"));
    person::slider_pages_toward_clicks(launched, slider.bottom() - launched.at(3), slider.y);
    std::printf("real window: the slider paged right, left and right on its tick marks and border\n");
}

// Linux alone (Wine does not draw a track bar's selection): the slider's selection (120 to
// 160) lies under the handle: at 150, the middle, the handle's centre shows none of the
// selection's colour that lies on either side of it.
void the_slider_keeps_its_handle_whole(Launched& launched)
{
    Session& session = launched.session;
    const places::Box slider = launched.at(places::control(places::main_window(), "TrackBar1"));
    // The rows above the tick marks, whose shade follows the window's state in some styles.
    const int rows = slider.height - launched.at(6);
    session.Click(slider.centre_x(), slider.centre_y());
    session.Keys({XK_Home});
    for (int page = 0; page < 10; ++page)
        session.Keys({XK_Page_Up});
    const int centre = slider.width / 2, inside_left = centre - 50, inside_right = centre + 50, outside = slider.width - 80;
    // Rows whose colour is the same on both sides of the handle and differs beyond the
    // selection's end are the selection's; the handle at 150 covers them at its centre.
    std::vector<int> selection_rows;
    std::string crossed;
    bool under = eventually([&] {
        const std::vector<unsigned long> image = session.Image(slider.x, slider.y, slider.width, rows);
        if (image.empty())
            return false;
        auto at = [&](int x, int row) { return image[static_cast<std::size_t>(row * slider.width + x)]; };
        selection_rows.clear();
        crossed.clear();
        for (int row = 0; row < rows; ++row) {
            if (at(inside_left, row) != at(inside_right, row) || at(inside_right, row) == at(outside, row))
                continue;
            selection_rows.push_back(row);
            if (at(centre, row) == at(inside_right, row))
                crossed += ' ' + std::to_string(row);
        }
        return !selection_rows.empty() && crossed.empty();
    }, 10s);
    check(!selection_rows.empty(), "no selection is drawn between 120 and 160");
    check(under, "the selection is drawn across the handle on rows" + crossed);
    std::printf("real window: the selection lies under the handle on rows %d to %d\n", selection_rows.front(),
        selection_rows.back());
}

// Linux alone (another program destroying a window's X window is an X client's doing, which
// Wine's windows, kept by its server, do not see as their end): About and Sources, moved by the
// user and then destroyed by another program (as `xdotool windowclose` does), come back at the
// next click of their buttons: where the user had moved them, at their sizes, with what the
// user typed in their memo; the program goes on.
void destroyed_windows_come_back(Launched& launched)
{
    Session& session = launched.session;
    struct Case {
        const char* button;
        const platform::LayoutDescription& layout;
    };
    const Case cases[] = {{"SpeedButton1", places::about_window()}, {"SpeedButton2", places::sources_window()}};
    for (const Case& c : cases) {
        const std::string& title = c.layout.caption;
        const places::Box memo = places::control(c.layout, "Memo1");
        Window window = person::open_window(launched, c.button, c.layout);
        // A person types once the window has come to the front with the keyboard's focus.
        check(eventually([&] { return session.Focused(window); }, 10s), title + " did not take the focus");
        session.Click(window, memo.centre_x(), memo.centre_y());
        session.Type("kept");
        check(session.CopyFocusedText().find("kept") != std::string::npos, title + ": typing into the memo did not stay");
        const places::Box place = places::declared_place(c.layout);
        check_exact_place(session, window, title, place);
        // Moved as a person moves it where there is no window manager to drag it with, and used
        // there: what the program answers then comes after it saw the move.
        const places::Box moved{place.x + 40, place.y + 30, place.width, place.height};
        XMoveWindow(session.X(), window, moved.x, moved.y);
        XFlush(session.X());
        check(eventually([&] { return session.Place(window).x == moved.x && session.Place(window).y == moved.y; }, 10s),
            title + " was not moved");
        session.Click(window, memo.centre_x(), memo.centre_y());
        check(session.CopyFocusedText().find("kept") != std::string::npos, title + ": the memo lost its text when moved");
        XDestroyWindow(session.X(), window);
        XFlush(session.X());
        check(eventually([&] { return session.ShownWindow(title) == 0; }, 10s), title + " was not destroyed");
        window = person::open_window(launched, c.button, c.layout);
        check_exact_place(session, window, title, moved);
        check(eventually([&] { return session.Focused(window); }, 10s), title + " did not take the focus again");
        session.Click(window, memo.centre_x(), memo.centre_y());
        std::string text = session.CopyFocusedText();
        check(text.find("kept") != std::string::npos, title + ": the memo came back without what was typed: " + text);
    }
    if (session.WaitForExit(0ms))
        throw Failure("the program ended: " + session.Errors());
    std::printf("real window: About and Sources came back where they had been moved to, as typed, after being destroyed\n");
}

// Where a window's frame stands on the screen, under a window manager: its client area and the
// frame's extents around it, or nothing while the manager has not framed it.
std::optional<XRectangle> frame_of(const Session& session, Window window)
{
    const std::string extents = session.Property(window, "_NET_FRAME_EXTENTS", XA_CARDINAL);
    if (extents.size() != 4 * sizeof(long))
        return std::nullopt;
    long left, right, top, bottom;
    std::memcpy(&left, extents.data(), sizeof(long));
    std::memcpy(&right, extents.data() + sizeof(long), sizeof(long));
    std::memcpy(&top, extents.data() + 2 * sizeof(long), sizeof(long));
    std::memcpy(&bottom, extents.data() + 3 * sizeof(long), sizeof(long));
    const XRectangle client = session.Place(window);
    return XRectangle{static_cast<short>(client.x - left), static_cast<short>(client.y - top),
        static_cast<unsigned short>(client.width + left + right), static_cast<unsigned short>(client.height + top + bottom)};
}

std::string frame_text(const std::optional<XRectangle>& frame)
{
    return frame ? text_of(*frame) : "not framed";
}

// Linux alone (a Win32 window's frame is the program's own, known before it is first shown):
// under a window manager, which frames each window only once it is first shown, at twice the
// scale on a screen of 1600 x 1000, the frames, title bars included, fit on the screen from the
// first show on, each moved just enough (within a pixel, which the manager's one-pixel border
// at scale 2 rounds); About, which fits, stays at its place.
void framed_windows_fit_on_a_small_screen(Launched& launched)
{
    Session& session = launched.session;
    const places::Box about = launched.at(places::declared_place(places::about_window()));
    const places::Box sources = launched.at(places::declared_place(places::sources_window()));
    struct Case {
        std::string title;
        const char* button; // null: the main window
        // What a frame's edges must be: the left, top, right and bottom, or -1 for any that fits.
        int left, top, right, bottom;
    };
    const Case cases[] = {
        {"the main window", nullptr, -1, launched.at(places::main_window().position->y), 1600, -1},
        {"About", "SpeedButton1", about.x, about.y, -1, -1},
        {"Sources", "SpeedButton2", sources.x, -1, -1, 1000},
    };
    const platform::LayoutDescription* opens[] = {nullptr, &places::about_window(), &places::sources_window()};
    for (int i = 0; i < 3; ++i) {
        const Case& c = cases[i];
        const Window window = c.button ? person::open_window(launched, c.button, *opens[i]) : session.MainWindow();
        auto near = [](int edge, int expected) { return expected < 0 || std::abs(edge - expected) <= 1; };
        auto fits = [&](const XRectangle& f) {
            return f.x >= 0 && f.y >= 0 && f.x + f.width <= 1600 && f.y + f.height <= 1000 && near(f.x, c.left)
                && near(f.y, c.top) && near(f.x + f.width, c.right) && near(f.y + f.height, c.bottom);
        };
        std::optional<XRectangle> frame;
        const bool fitted = eventually([&] { return (frame = frame_of(session, window)) && fits(*frame); }, 10s);
        check(fitted, c.title + "'s frame stands at " + frame_text(frame) + " on a screen of 1600x1000");
        std::printf("real window: under a window manager %s's frame stands at %s\n", c.title.c_str(), frame_text(frame).c_str());
    }
}

// And a window wider than the screen stands, frame and all, at its left edge.
void a_framed_window_wider_than_the_screen_stands_at_its_left(Launched& launched)
{
    Session& session = launched.session;
    const int top = launched.at(places::main_window().position->y);
    std::optional<XRectangle> frame;
    const bool at_left = eventually([&] {
        return (frame = frame_of(session, session.MainWindow())) && frame->x == 0 && frame->y == top;
    }, 10s);
    check(at_left, "the main window's frame stands at " + frame_text(frame) + " on a screen of 1280x1024");
    std::printf("real window: under a window manager at scale 2 on 1280 x 1024 the main window's frame stands at %s\n",
        frame_text(frame).c_str());
}

// Linux alone, the display lost under the program (the Windows program's display is Wine's,
// which ends or goes on by Wine's own rules): it ends at once with one line and exit code 1.
void a_stopped_server_ends_it(Launched& launched)
{
    launched.session.StopServer();
    ends_with_code_one(launched.session, "the X server stopped");
}

void a_killed_connection_ends_it(Launched& launched)
{
    XKillClient(launched.session.X(), launched.session.MainWindow());
    XFlush(launched.session.X());
    ends_with_code_one(launched.session, "its connection was killed");
}

void a_window_destroyed_from_outside_ends_it(Launched& launched)
{
    XDestroyWindow(launched.session.X(), launched.session.MainWindow());
    XFlush(launched.session.X());
    ends_with_code_one(launched.session, "its window was destroyed");
}

constexpr person::Scenario own_scenarios[] = {
    {"launcher", belongs_to_its_launcher},
    {"slider-edges", the_slider_pages_from_its_edges},
    {"slider-selection", the_slider_keeps_its_handle_whole},
    {"aux-windows-destroyed", destroyed_windows_come_back},
    {"small-screen-framed", framed_windows_fit_on_a_small_screen, "1600x1000x24", false, true},
    {"narrow-screen-framed", a_framed_window_wider_than_the_screen_stands_at_its_left, nullptr, true, true},
    {"server-stops", a_stopped_server_ends_it},
    {"connection-killed", a_killed_connection_ends_it},
    {"window-destroyed", a_window_destroyed_from_outside_ends_it},
};

} // namespace

int main(int argc, char** argv)
{
    const auto arguments = person::parse_arguments({.name = "real-window", .who = "real window",
        .own = own_scenarios, .desktop_file = true}, argc, argv);
    if (!arguments)
        return 2;
    const person::LauncherArguments& run = *arguments;
    const char* window_manager = run.window_manager;
    desktop_file = run.desktop_file;
    pid_t manager = -1;
    int code = 0;
    try {
        setenv("QT_SCALE_FACTOR", run.scale_text, 1);
        const std::string screen = person::screen_for(*run.scenario, run.scale, "1024x768x24");
        Session session(run.xvfb, {run.program}, screen.c_str(), [&](const std::string& display) {
            if (window_manager)
                manager = start_window_manager(window_manager, display);
        });
        // Without a window manager the X window is the client area, exactly where the program
        // puts it; with one, the manager's frame stands there around it.
        const Launched::Inset inset = window_manager ? Launched::Inset{1, 11, 1, 49} : Launched::Inset{0, 0, 0, 0};
        Launched launched{session, places::Scaled(run.scale), "real window", window_manager, inset};
        launched.focus_follows_activation = true;
        run.scenario->run(launched);
    } catch (const Failure& failure) {
        std::fprintf(stderr, "real window: %s: %s\n", run.scenario->name, failure.what());
        code = 1;
    }
    test::end_child(manager, SIGTERM);
    return code;
}
