// Runs the real program on an X server of its own (Xvfb) and uses it as a person does, through
// the server's own input (XTest) and clipboard: the window appears with its title, class and
// icon, the strip moves, a click resets it, typed letters stay, closing the window ends the
// program with exit code 0, and losing the display in any of three ways ends it with code 1.
//
// usage: real-window SCENARIO XVFB PROGRAM DESKTOP-FILE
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
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace std::chrono_literals;
using namespace x_session;
using Clock = std::chrono::steady_clock;

namespace {

std::string desktop_entry(const char* path, const std::string& key)
{
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);) {
        if (line.rfind(key + "=", 0) == 0)
            return line.substr(key.size() + 1);
    }
    throw Failure(std::string(path) + " has no " + key);
}

void check(bool holds, const std::string& what)
{
    if (!holds)
        throw Failure(what);
}

void ends_with_code(Session& session, int expected, std::chrono::milliseconds limit, const char* how)
{
    auto start = Clock::now();
    std::optional<int> code = session.WaitForExit(limit);
    check(code.has_value(), std::string("the program did not end after ") + how);
    auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    std::string errors = session.Errors();
    std::printf("real window: %s: ended in %lld ms with exit code %d\n", how, static_cast<long long>(took), *code);
    check(*code == expected, "exit code " + std::to_string(*code) + " after " + how + "; it said: " + errors);
    if (expected != 0) {
        check(std::count(errors.begin(), errors.end(), '\n') == 1, "not one line on standard error: " + errors);
        std::printf("real window: it said: %s", errors.c_str());
    }
}

void closing_ends_with_code_zero(Session& session, const char*)
{
    session.Close();
    ends_with_code(session, 0, 10s, "its window was closed");
}

void check_place(const Session& session, Window window, const std::string& title, XRectangle expected)
{
    XRectangle place = session.Place(window);
    check(place.x == expected.x && place.y == expected.y && place.width == expected.width && place.height == expected.height,
        title + " stands at " + std::to_string(place.x) + "," + std::to_string(place.y) + " " + std::to_string(place.width)
            + "x" + std::to_string(place.height));
}

void belongs_to_its_launcher(Session& session, const char* desktop_file)
{
    std::string wm_class = session.Property(session.MainWindow(), "WM_CLASS", XA_STRING);
    std::string class_part = wm_class.substr(std::min(wm_class.find('\0') + 1, wm_class.size()));
    class_part = class_part.substr(0, class_part.find('\0'));
    check(class_part == desktop_entry(desktop_file, "StartupWMClass"),
        "WM_CLASS's class is " + class_part + ", the desktop file says " + desktop_entry(desktop_file, "StartupWMClass"));
    std::string icon = session.Property(session.MainWindow(), "_NET_WM_ICON", XA_CARDINAL);
    check(icon.size() > 2 * sizeof(long), "the window has no icon");
    auto* words = reinterpret_cast<const long*>(icon.data());
    std::printf("real window: WM_CLASS class %s, first icon %ldx%ld\n", class_part.c_str(), words[0], words[1]);
    // Where a person finds the window, and how large, with no window manager to move it.
    check_place(session, session.MainWindow(), "the main window", {216, 113, 718, 214});
}

// The slider to its slowest pace (Home), where a character comes every 2.3 s: what the strip
// shows at its left stays there for minutes, even on a machine so loaded that the program is
// starved for seconds (a starved strip catches up at once). The ticks still come back to back,
// each with its event processing, so a tick that wrote back what it read before the events
// would lose a click or a key at this pace as at any other.
void slow_down(Session& session)
{
    session.Click(slider_x, slider_y);
    session.Keys({XK_Home});
}

void every_reset_click_stays(Session& session, const char*)
{
    // Before each click the strip is made to start with an "x" (typed over all of it), which
    // the stream (Russian-like text) never writes. The box shows a new text at the next frame
    // of the screen, so the copy is taken again until the reset shows; one that a tick
    // overwrote never does.
    slow_down(session);
    for (int click = 0; click < 20; ++click) {
        session.Click(strip_x, strip_y);
        session.Keys({XK_Control_L, XK_a});
        session.Type("x");
        std::string copy = session.CopyFocusedText();
        check(copy.rfind("x", 0) == 0, "typing over the strip did not stay: " + copy);
        session.Click(strip_x, strip_y);
        bool reset = eventually([&] {
            copy = session.CopyFocusedText();
            return copy.rfind("_", 0) == 0 && copy.find('x') == std::string::npos;
        }, 10s);
        check(reset, "click " + std::to_string(click) + " did not leave the strip reset: " + copy);
    }
    std::printf("real window: 20 reset clicks of 20 stayed\n");
}

void typed_letters_stay(Session& session, const char*)
{
    session.Click(lock_x, lock_y);
    for (int attempt = 0; attempt < 10; ++attempt) {
        session.Click(strip_x, strip_y);
        session.Type("qwertyuiop");
        std::string copy = session.CopyFocusedText();
        check(copy.find("qwertyuiop") != std::string::npos,
            "attempt " + std::to_string(attempt) + ": the typed letters are not all in the strip: " + copy);
    }
    std::printf("real window: 10 typed words of 10 stayed whole\n");
}

void a_stopped_server_ends_it(Session& session, const char*)
{
    session.StopServer();
    ends_with_code(session, 1, 10s, "the X server stopped");
}

void a_killed_connection_ends_it(Session& session, const char*)
{
    XKillClient(session.X(), session.MainWindow());
    XFlush(session.X());
    ends_with_code(session, 1, 10s, "its connection was killed");
}

void a_window_destroyed_from_outside_ends_it(Session& session, const char*)
{
    XDestroyWindow(session.X(), session.MainWindow());
    XFlush(session.X());
    ends_with_code(session, 1, 10s, "its window was destroyed");
}

// The slider's pixels, row by row, as the server shows them.
struct SliderImage {
    std::vector<unsigned long> pixels;
    unsigned long at(int x, int y) const { return pixels[static_cast<std::size_t>(y * slider_width + x)]; }
    bool operator==(const SliderImage&) const = default;
};

// The rows above the tick marks, whose shade follows the window's state (active, hovered) in
// some styles.
constexpr int slider_rows = slider_height - 6;

SliderImage slider_image(const Session& session)
{
    return {session.Image(slider_left, slider_top, slider_width, slider_rows)};
}

// A click anywhere on the slider off its handle, its tick marks and border too, pages toward the
// click, as on a native track bar: right, left and right again come back to the same picture.
// And its selection (120 to 160) lies under the handle: at 150, the middle, the handle's centre
// shows none of the selection's colour that lies on either side of it.
void the_slider_pages_toward_a_click_and_keeps_its_handle_whole(Session& session, const char*)
{
    // A change shows over a frame or two (the focus, then the handle), so a picture is taken
    // once it has held still for a few looks.
    auto settled = [&] {
        SliderImage last = slider_image(session), now;
        for (int same = 0; same < 5; same = now == last ? same + 1 : 0) {
            std::this_thread::sleep_for(20ms);
            last = std::exchange(now, slider_image(session));
        }
        return now;
    };
    auto changes_from = [&](const SliderImage& before) {
        check(eventually([&] { return slider_image(session) != before; }, 10s),
            "a click on the slider off its handle did not move it");
        return settled();
    };
    const int tick_row = slider_height - 3, border_row = 0; // where it is clicked
    SliderImage at_131 = settled();
    session.Click(slider_width - 60, slider_top + tick_row);
    SliderImage right = changes_from(at_131);
    session.Click(20, slider_top + border_row);
    changes_from(right);
    session.Click(slider_width - 60, slider_top + tick_row);
    check(eventually([&] { return slider_image(session) == right; }, 10s),
        "a click at the left did not page back to the left");

    session.Keys({XK_Home});
    for (int page = 0; page < 10; ++page)
        session.Keys({XK_Page_Up});
    const int centre = slider_width / 2, inside_left = centre - 50, inside_right = centre + 50, outside = slider_width - 80;
    // Rows whose colour is the same on both sides of the handle and differs beyond the
    // selection's end are the selection's; the handle at 150 covers them at its centre.
    std::vector<int> selection_rows;
    std::string crossed;
    bool under = eventually([&] {
        SliderImage image = slider_image(session);
        selection_rows.clear();
        crossed.clear();
        for (int row = 0; row < slider_rows; ++row) {
            if (image.at(inside_left, row) != image.at(inside_right, row) || image.at(inside_right, row) == image.at(outside, row))
                continue;
            selection_rows.push_back(row);
            if (image.at(centre, row) == image.at(inside_right, row))
                crossed += ' ' + std::to_string(row);
        }
        return !selection_rows.empty() && crossed.empty();
    }, 10s);
    check(!selection_rows.empty(), "no selection is drawn between 120 and 160");
    check(under, "the selection is drawn across the handle on rows" + crossed);
    std::printf("real window: the slider paged right, left and right; the selection lies under the handle on rows %d to %d\n",
        selection_rows.front(), selection_rows.back());
}

// Clicks the main window's button at `x`, `y` and waits for the window titled `title` to show.
Window open_window(Session& session, int x, int y, const std::string& title)
{
    session.Click(x, y);
    Window window = 0;
    check(eventually([&] { return (window = session.ShownWindow(title)) != 0; }, 10s), title + " did not open");
    return window;
}


// About and Sources, moved by the user and then destroyed by another program (as `xdotool
// windowclose` does), come back at the next click of their buttons: where the user had moved
// them, at their sizes, with what the user typed in their memo; the program goes on.
void destroyed_windows_come_back(Session& session, const char*)
{
    struct Case {
        std::string title;
        int button_x;
        XRectangle place;
        int memo_x, memo_y;
    };
    const Case cases[] = {
        {"О программе...", 596, {336, 239, 322, 186}, 150, 150},
        {"Исходник", 676, {292, 134, 410, 379}, 240, 200},
    };
    const int button_y = 195;
    for (const Case& c : cases) {
        Window window = open_window(session, c.button_x, button_y, c.title);
        // A person types once the window has come to the front with the keyboard's focus.
        check(eventually([&] { return session.Focused(window); }, 10s), c.title + " did not take the focus");
        session.Click(window, c.memo_x, c.memo_y);
        session.Type("kept");
        check(session.CopyFocusedText().find("kept") != std::string::npos, c.title + ": typing into the memo did not stay");
        check_place(session, window, c.title, c.place);
        // Moved as a person moves it where there is no window manager to drag it with, and used
        // there: what the program answers then comes after it saw the move.
        const XRectangle moved{static_cast<short>(c.place.x + 40), static_cast<short>(c.place.y + 30), c.place.width, c.place.height};
        XMoveWindow(session.X(), window, moved.x, moved.y);
        XFlush(session.X());
        check(eventually([&] { return session.Place(window).x == moved.x && session.Place(window).y == moved.y; }, 10s),
            c.title + " was not moved");
        session.Click(window, c.memo_x, c.memo_y);
        check(session.CopyFocusedText().find("kept") != std::string::npos, c.title + ": the memo lost its text when moved");
        XDestroyWindow(session.X(), window);
        XFlush(session.X());
        check(eventually([&] { return session.ShownWindow(c.title) == 0; }, 10s), c.title + " was not destroyed");
        window = open_window(session, c.button_x, button_y, c.title);
        check_place(session, window, c.title, moved);
        check(eventually([&] { return session.Focused(window); }, 10s), c.title + " did not take the focus again");
        session.Click(window, c.memo_x, c.memo_y);
        std::string memo = session.CopyFocusedText();
        check(memo.find("kept") != std::string::npos, c.title + ": the memo came back without what was typed: " + memo);
    }
    if (session.WaitForExit(0ms))
        throw Failure("the program ended: " + session.Errors());
    std::printf("real window: About and Sources came back where they had been moved to, as typed, after being destroyed\n");
}

// At twice the scale on a screen of 1600 × 1000 the main window and Sources do not fit at their
// places: each is moved just enough to fit, and About, which fits, stays at its place.
void windows_fit_on_a_small_screen(Session& session, const char*)
{
    check_place(session, session.MainWindow(), "the main window", {1600 - 1436, 2 * 113, 1436, 428});
    check_place(session, open_window(session, 2 * 596, 2 * 195, "О программе..."), "About", {2 * 336, 2 * 239, 644, 372});
    check_place(session, open_window(session, 2 * 676, 2 * 195, "Исходник"), "Sources", {2 * 292, 1000 - 758, 820, 758});
    std::printf("real window: at scale 2 on 1600 x 1000 the main window and Sources moved just enough to fit, About stayed\n");
}

// On a screen narrower than the main window, the window stands at its left edge.
void a_window_wider_than_the_screen_stands_at_its_left(Session& session, const char*)
{
    check_place(session, session.MainWindow(), "the main window", {0, 2 * 113, 1436, 428});
    std::printf("real window: at scale 2 on 1280 x 1024 the main window stands at the left edge\n");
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

std::string text_of(const std::optional<XRectangle>& frame)
{
    if (!frame)
        return "not framed";
    return std::to_string(frame->width) + "x" + std::to_string(frame->height) + "+" + std::to_string(frame->x) + "+"
        + std::to_string(frame->y);
}

// The same under a window manager, which frames each window only once it is first shown: the
// frames, title bars included, fit on the screen from the first show on, each moved just
// enough (within a pixel, which the manager's one-pixel border at scale 2 rounds); About, which
// fits, stays at its place.
void framed_windows_fit_on_a_small_screen(Session& session, const char*)
{
    struct Case {
        std::string title;
        int button_x; // 0: the main window
        // What a frame's edges must be: the left, top, right and bottom, or -1 for any that fits.
        int left, top, right, bottom;
    };
    const Case cases[] = {
        {"the main window", 0, -1, 2 * 113, 1600, -1},
        {"О программе...", 596, 2 * 336, 2 * 239, -1, -1},
        {"Исходник", 676, 2 * 292, -1, -1, 1000},
    };
    for (const Case& c : cases) {
        const Window window = c.button_x ? open_window(session, 2 * c.button_x, 2 * 195, c.title) : session.MainWindow();
        auto near = [](int edge, int expected) { return expected < 0 || std::abs(edge - expected) <= 1; };
        auto fits = [&](const XRectangle& f) {
            return f.x >= 0 && f.y >= 0 && f.x + f.width <= 1600 && f.y + f.height <= 1000 && near(f.x, c.left)
                && near(f.y, c.top) && near(f.x + f.width, c.right) && near(f.y + f.height, c.bottom);
        };
        std::optional<XRectangle> frame;
        const bool fitted = eventually([&] { return (frame = frame_of(session, window)) && fits(*frame); }, 10s);
        check(fitted, c.title + "'s frame stands at " + text_of(frame) + " on a screen of 1600x1000");
        std::printf("real window: under a window manager %s's frame stands at %s\n", c.title.c_str(), text_of(frame).c_str());
    }
}

// And a window wider than the screen stands, frame and all, at its left edge.
void a_framed_window_wider_than_the_screen_stands_at_its_left(Session& session, const char*)
{
    std::optional<XRectangle> frame;
    const bool at_left = eventually([&] {
        return (frame = frame_of(session, session.MainWindow())) && frame->x == 0 && frame->y == 2 * 113;
    }, 10s);
    check(at_left, "the main window's frame stands at " + text_of(frame) + " on a screen of 1280x1024");
    std::printf("real window: under a window manager at scale 2 on 1280 x 1024 the main window's frame stands at %s\n",
        text_of(frame).c_str());
}

struct Scenario {
    const char* name;
    void (*run)(Session&, const char* desktop_file);
    const char* screen = "1024x768x24";
    const char* scale = "1";
    bool window_manager = false;
};

constexpr Scenario scenarios[] = {
    {"closing", closing_ends_with_code_zero},
    {"launcher", belongs_to_its_launcher},
    {"reset-clicks", every_reset_click_stays},
    {"typing", typed_letters_stay},
    {"slider", the_slider_pages_toward_a_click_and_keeps_its_handle_whole},
    {"aux-windows-destroyed", destroyed_windows_come_back},
    {"small-screen", windows_fit_on_a_small_screen, "1600x1000x24", "2"},
    {"narrow-screen", a_window_wider_than_the_screen_stands_at_its_left, "1280x1024x24", "2"},
    {"small-screen-framed", framed_windows_fit_on_a_small_screen, "1600x1000x24", "2", true},
    {"narrow-screen-framed", a_framed_window_wider_than_the_screen_stands_at_its_left, "1280x1024x24", "2", true},
    {"server-stops", a_stopped_server_ends_it},
    {"connection-killed", a_killed_connection_ends_it},
    {"window-destroyed", a_window_destroyed_from_outside_ends_it},
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5 && argc != 6) {
        std::fprintf(stderr, "usage: real-window SCENARIO XVFB PROGRAM DESKTOP-FILE [WINDOW-MANAGER]\n");
        return 2;
    }
    auto scenario = std::find_if(std::begin(scenarios), std::end(scenarios),
        [&](const Scenario& s) { return std::strcmp(s.name, argv[1]) == 0; });
    if (scenario == std::end(scenarios)) {
        std::fprintf(stderr, "real window: no scenario %s\n", argv[1]);
        return 2;
    }
    const char* window_manager = argc == 6 ? argv[5] : nullptr;
    if (scenario->window_manager != (window_manager != nullptr)) {
        std::fprintf(stderr, "real window: scenario %s %s a window manager\n", argv[1], window_manager ? "takes no" : "needs");
        return 2;
    }
    pid_t manager = -1;
    int code = 0;
    try {
        setenv("QT_SCALE_FACTOR", scenario->scale, 1);
        Session session(argv[2], {argv[3]}, scenario->screen, [&](const std::string& display) {
            if (!window_manager)
                return;
            manager = fork();
            if (manager == 0) {
                setenv("DISPLAY", display.c_str(), 1);
                execlp(window_manager, window_manager, static_cast<char*>(nullptr));
                _exit(127);
            }
            // The program starts once the manager manages the screen, as in a desktop session.
            Display* x = XOpenDisplay(display.c_str());
            check(x != nullptr, "cannot open the X server");
            const Atom check_atom = XInternAtom(x, "_NET_SUPPORTING_WM_CHECK", False);
            const bool managed = eventually([&] {
                Atom type;
                int format;
                unsigned long count = 0, after;
                unsigned char* data = nullptr;
                XGetWindowProperty(x, DefaultRootWindow(x), check_atom, 0, 1, False, AnyPropertyType, &type, &format, &count, &after, &data);
                if (data)
                    XFree(data);
                return count > 0;
            }, 30s);
            XCloseDisplay(x);
            check(managed, std::string(window_manager) + " did not start");
        });
        scenario->run(session, argv[4]);
    } catch (const Failure& failure) {
        std::fprintf(stderr, "real window: %s: %s\n", argv[1], failure.what());
        code = 1;
    }
    if (manager > 0) {
        kill(manager, SIGTERM);
        waitpid(manager, nullptr, 0);
    }
    return code;
}
