// Runs the real program on Wayland (weston with its X11 output, on an X server of the test's
// own) and uses its windows as a person does, through the X server's input: where a title bar
// would have its maximise and minimise buttons, a click leaves the main window running where it
// was, at its size; the controls of its bottom row, below the title bar, open About and Sources;
// weston's own keys for maximised and full screen (Super+Shift+M, Super+Shift+F) fill the screen
// with each of the three windows, its form in place on its colour, and give it back its size;
// the close button ends the program with exit code 0.
//
// usage: wayland-window XVFB WESTON PROGRAM
#include "child_process.h"
#include "layout_places.h"
#include "x_session.h"

#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

using namespace std::chrono_literals;
using namespace x_session;

namespace {

constexpr int screen_width = 1024, screen_height = 768;
// The X server is wider than weston's output by this, for the pointer to leave weston's window.
constexpr int beyond_the_output = 100;

void check(bool holds, const std::string& what)
{
    if (!holds)
        throw Failure(what);
}

std::string read_all(const std::string& path)
{
    std::ifstream file(path);
    return {std::istreambuf_iterator<char>(file), {}};
}

// Starts `command` with the session's environment and its output into the file `output`.
pid_t start(const std::vector<std::string>& command, const std::vector<std::pair<std::string, std::string>>& environment,
    const std::string& output)
{
    test::EnvironmentChanges changes = {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}, {"QT_QPA_PLATFORM", std::nullopt}};
    changes.insert(changes.end(), environment.begin(), environment.end());
    const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    check(out >= 0, "cannot write " + output);
    const pid_t pid = test::start_child(command, changes, {.out = out, .err = out});
    close(out);
    return pid;
}

struct Screen {
    std::vector<unsigned long> pixels;
    unsigned long at(int x, int y) const { return pixels[static_cast<std::size_t>(y * screen_width + x)]; }
};

// Where the main window's area of its own colour is on the screen: its client area, below the
// title bar.
struct Area {
    int left = screen_width, top = screen_height, right = -1, bottom = -1;
    bool operator==(const Area&) const = default;
    bool shown() const { return right >= left; }
    std::string text() const
    {
        return std::to_string(right - left + 1) + "x" + std::to_string(bottom - top + 1) + "+" + std::to_string(left)
            + "+" + std::to_string(top);
    }
};

std::string x_screen()
{
    return std::to_string(screen_width + beyond_the_output) + "x" + std::to_string(screen_height) + "x24";
}

class WaylandSession {
public:
    WaylandSession(const char* xvfb, const char* weston, const char* program) : server_(xvfb, x_screen().c_str())
    {
        char folder[] = "/tmp/tramzel-wayland-XXXXXX";
        check(mkdtemp(folder) != nullptr, "no folder for the compositor");
        runtime_ = folder;
        // Without an input method: weston's own on-screen keyboard would come up over the lower
        // half of the window whenever a box has the keyboard.
        std::ofstream(runtime_ + "/weston.ini") << "[input-method]\npath=\n";
        weston_ = start({weston, "--backend=x11-backend.so", "--socket=tramzel-title", "--idle-time=0",
                            "--config=" + runtime_ + "/weston.ini",
                            "--width=" + std::to_string(screen_width), "--height=" + std::to_string(screen_height)},
            {{"DISPLAY", server_.Name()}, {"XDG_RUNTIME_DIR", runtime_}}, runtime_ + "/weston.log");
        const bool started = eventually([&] { return std::filesystem::exists(runtime_ + "/tramzel-title"); }, 30s);
        check(started, "weston did not start: " + read_all(runtime_ + "/weston.log"));
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        display_ = XOpenDisplay(server_.Name().c_str());
        check(display_ != nullptr, "cannot open the test's own X server");
        program_ = start({program},
            {{"WAYLAND_DISPLAY", "tramzel-title"}, {"QT_QPA_PLATFORM", "wayland"}, {"XDG_RUNTIME_DIR", runtime_}},
            runtime_ + "/errors");
        check(eventually([&] { return (area_ = FormArea()).shown(); }, 60s), "the main window did not appear");
        // Until its first frames are drawn, a window may show less of itself.
        const bool settled = eventually([&] { Area before = area_; return StripMoves() && (area_ = FormArea()) == before; }, 60s);
        check(settled, "the strip does not move: the window's client area stands at " + area_.text());
        std::printf("wayland window: the main window's client area stands at %s\n", area_.text().c_str());
    }

    ~WaylandSession()
    {
        for (pid_t pid : {program_, weston_})
            test::end_child(pid, SIGKILL);
        if (display_)
            XCloseDisplay(display_);
        std::filesystem::remove_all(runtime_);
    }

    Screen Shot() const
    {
        Screen screen;
        XImage* image = XGetImage(display_, DefaultRootWindow(display_), 0, 0, screen_width, screen_height, AllPlanes, ZPixmap);
        if (!image)
            return screen;
        screen.pixels.reserve(screen_width * screen_height);
        for (int y = 0; y < screen_height; ++y)
            for (int x = 0; x < screen_width; ++x)
                screen.pixels.push_back(XGetPixel(image, x, y) & 0xffffff);
        XDestroyImage(image);
        return screen;
    }

    Area FormArea() const
    {
        // The main window's own colour, which shows around its controls.
        const unsigned long form_colour = places::rgb(*places::main_window().colour);
        Screen screen = Shot();
        Area area;
        if (screen.pixels.empty())
            return area;
        // Rows with a long run of it: the program's icon in the title bar has the colour too.
        for (int y = 0; y < screen_height; ++y) {
            int count = 0, left = screen_width, right = -1;
            for (int x = 0; x < screen_width; ++x) {
                if (screen.at(x, y) == form_colour) {
                    ++count;
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
            if (count < 300)
                continue;
            area.left = std::min(area.left, left);
            area.right = std::max(area.right, right);
            area.top = std::min(area.top, y);
            area.bottom = std::max(area.bottom, y);
        }
        return area;
    }

    // Whether the strip, at its place in the window found at the start, changes on the screen
    // `changes` times: the window is shown and the program runs.
    bool StripMoves(int changes = 2)
    {
        const places::Box place = places::control(places::main_window(), "Edit1");
        auto strip = [&] {
            Screen screen = Shot();
            std::vector<unsigned long> row;
            if (!screen.pixels.empty())
                for (int x = area_.left + place.x + 2; x < area_.left + place.right() - 2; ++x)
                    row.push_back(screen.at(x, area_.top + place.centre_y()));
            return row;
        };
        for (int change = 0; change < changes; ++change) {
            std::vector<unsigned long> before = strip();
            if (!eventually([&] { return strip() != before || Ended(); }, 20s))
                return false;
        }
        return !Ended();
    }

    // A click at `x` pixels left of the client area's right edge, in the middle of the title bar
    // (30 pixels tall) above it.
    void ClickTitleBar(int from_right) { ClickAt(area_.right - from_right, area_.top - 15); }

    // A click on a control of the main window, at its middle.
    void ClickControl(const char* name)
    {
        const places::Box place = places::control(places::main_window(), name);
        ClickAt(area_.left + place.centre_x(), area_.top + place.centre_y());
    }

    void ClickAt(int x, int y)
    {
        EnterAt(x, y);
        XTestFakeButtonEvent(display_, 1, True, CurrentTime);
        XSync(display_, False);
        XTestFakeButtonEvent(display_, 1, False, CurrentTime);
        XSync(display_, False);
    }

    // weston's own key Super+Shift+`key`, with the pointer on its panel.
    void PressWestonKey(KeySym key)
    {
        EnterAt(screen_width / 2, 10);
        const std::vector<KeyCode> keys = {XKeysymToKeycode(display_, XK_Super_L), XKeysymToKeycode(display_, XK_Shift_L),
            XKeysymToKeycode(display_, key)};
        for (KeyCode code : keys)
            XTestFakeKeyEvent(display_, code, True, CurrentTime);
        for (auto code = keys.rbegin(); code != keys.rend(); ++code)
            XTestFakeKeyEvent(display_, *code, False, CurrentTime);
        XSync(display_, False);
    }

    // Where a window that fills weston's output has the top of its client area, below its
    // title bar, when one does: the first row at the screen's right edge in the windows' colour.
    static std::optional<int> FilledTop(const Screen& screen)
    {
        const unsigned long form_colour = places::rgb(*places::main_window().colour);
        if (screen.pixels.empty())
            return std::nullopt;
        for (int y = 0; y < screen_height / 4; ++y)
            if (screen.at(screen_width - 4, y) == form_colour)
                return y;
        return std::nullopt;
    }

    // Whether `window` fills weston's output: its boxes at their places from the output's left
    // edge, and all around them beyond its own size the window's colour (the pointer aside).
    bool Fills(const platform::LayoutDescription& window) const
    {
        const Screen screen = Shot();
        const std::optional<int> top = FilledTop(screen);
        if (!top)
            return false;
        const unsigned long form_colour = places::rgb(*window.colour);
        for (const platform::LayoutControl& control : window.controls) {
            const bool a_box = control.kind == platform::ControlKind::edit || control.kind == platform::ControlKind::memo;
            const places::Box place = places::control(window, control.name);
            if (a_box && control.visible && screen.at(place.centre_x(), *top + place.centre_y()) == form_colour)
                return false;
        }
        int beyond = 0, coloured = 0;
        for (int y = *top; y < screen_height; y += 8)
            for (int x = 0; x < screen_width; x += 8)
                if (x >= window.geometry.width || y - *top >= window.geometry.height) {
                    ++beyond;
                    coloured += screen.at(x, y) == form_colour;
                }
        return coloured > beyond * 98 / 100;
    }

    // The windows' colour on the screen beyond the main window's client area found at the start.
    int ColourBeyondTheMainWindow() const
    {
        const unsigned long form_colour = places::rgb(*places::main_window().colour);
        Screen screen = Shot();
        int count = 0;
        if (!screen.pixels.empty())
            for (int y = 0; y < screen_height; ++y)
                for (int x = 0; x < screen_width; ++x)
                    if ((x < area_.left || x > area_.right || y < area_.top || y > area_.bottom) && screen.at(x, y) == form_colour)
                        ++count;
        return count;
    }

    // How many pixels of `colour` the screen shows.
    int Count(const platform::Colour& colour) const
    {
        const Screen screen = Shot();
        return static_cast<int>(std::count(screen.pixels.begin(), screen.pixels.end(), places::rgb(colour)));
    }

    // Finds the main window again, alone on the screen, where weston put it.
    bool FindMainWindow() { return eventually([&] { area_ = FormArea(); return area_.shown() && StripMoves(); }, 20s); }

    bool Ended()
    {
        if (!code_)
            code_ = test::exit_code(program_);
        return code_.has_value();
    }
    std::optional<int> Code() const { return code_; }
    // What the session looks like when a check fails: whether the compositor and the program
    // still run, and what the compositor said last.
    std::string State()
    {
        if (!weston_code_)
            weston_code_ = test::exit_code(weston_);
        std::string log = read_all(runtime_ + "/weston.log");
        if (log.size() > 1500)
            log.erase(0, log.size() - 1500);
        return std::string("; weston ") + (weston_code_ ? "ended with " + std::to_string(*weston_code_) : "runs")
            + ", the program " + (Ended() ? "ended with " + std::to_string(*code_) : "runs") + "; weston's log ends: "
            + log;
    }
    std::string Errors() const { return read_all(runtime_ + "/errors"); }
    const Area& Place() const { return area_; }

private:
    // weston's X11 backend follows the pointer by its moves from where it last entered the
    // window, so a pointer that never entered can put a press elsewhere (once on the panel's
    // launcher, which opened a terminal over the window). Entering at the place puts it there.
    void EnterAt(int x, int y)
    {
        XTestFakeMotionEvent(display_, -1, screen_width + beyond_the_output / 2, y, CurrentTime);
        XSync(display_, False);
        XTestFakeMotionEvent(display_, -1, x, y, CurrentTime);
        XSync(display_, False);
    }

    XServer server_;
    std::string runtime_;
    Display* display_ = nullptr;
    pid_t weston_ = -1;
    pid_t program_ = -1;
    std::optional<int> code_;
    std::optional<int> weston_code_;
    Area area_;
};

void stays_as_it_was(WaylandSession& session, const char* button, int from_right)
{
    session.ClickTitleBar(from_right);
    // The compositor answers a request at once, and the program takes the answer before it
    // draws its next frame: five frames later a window that the answer would end has ended.
    const bool moving = session.StripMoves(5);
    check(!session.Ended(), std::string("a click on ") + button + " ended the program with exit code "
            + std::to_string(*session.Code()) + ": " + session.Errors());
    check(moving, std::string("after a click on ") + button + " the strip no longer moves on the screen");
    // A screen taken while the compositor repaints may catch the window half drawn: it is looked
    // at again, for some seconds, before it counts as moved or gone.
    Area now;
    const bool in_place = eventually([&] { return (now = session.FormArea()) == session.Place(); }, 10s);
    check(in_place, std::string("after a click on ") + button + " the window's client area is "
            + (now.shown() ? now.text() : "not shown") + ", not " + session.Place().text()
            + (in_place ? "" : session.State()));
    std::printf("wayland window: after a click on %s it runs, shown where it was\n", button);
}

// weston's keys for the two states that fill its output: each puts the focused window in its
// state and takes it out again.
struct FillingState {
    const char* name;
    KeySym key;
};
constexpr FillingState maximised{"maximised (Super+Shift+M)", XK_m};
constexpr FillingState full_screen{"full screen (Super+Shift+F)", XK_f};

void check_running(WaylandSession& session, const std::string& after)
{
    check(!session.Ended(), after + " ended the program with exit code " + std::to_string(*session.Code()) + ": "
            + session.Errors());
}

void fills_the_screen(WaylandSession& session, const char* name, const platform::LayoutDescription& window, const FillingState& state)
{
    session.PressWestonKey(state.key);
    const bool fills = eventually([&] { return session.Fills(window) || session.Ended(); }, 20s);
    check_running(session, std::string(name) + " " + state.name);
    check(fills, std::string(name) + " " + state.name + " does not fill the screen with its form at the top left"
            + session.State());
    std::printf("wayland window: %s %s fills the screen, its form in place on its colour\n", name, state.name);
}

void leaves_the_state(WaylandSession& session, const char* name, const platform::LayoutDescription& window, const FillingState& state)
{
    session.PressWestonKey(state.key);
    const bool left = eventually([&] { return !session.Fills(window) || session.Ended(); }, 20s);
    check_running(session, std::string("leaving ") + state.name + " in " + name);
    check(left, std::string(name) + " still fills the screen after the key again" + session.State());
}

// About or Sources, just opened and given the keyboard: maximised and back, full screen, and
// closed from its title bar there.
void fills_the_screen_and_closes(WaylandSession& session, const char* name, const platform::LayoutDescription& window)
{
    fills_the_screen(session, name, window, maximised);
    leaves_the_state(session, name, window, maximised);
    fills_the_screen(session, name, window, full_screen);
    // Its close button, 14 pixels left of the right edge, in the title bar above the client area.
    session.ClickAt(screen_width - 1 - 14, WaylandSession::FilledTop(session.Shot()).value_or(30) - 15);
    const bool closed = eventually([&] { return !session.Fills(window) || session.Ended(); }, 20s);
    check_running(session, std::string("closing ") + name);
    check(closed, std::string("the close button of ") + name + " in full screen did not close it" + session.State());
}

// The main window, back from a state that filled the screen, at its size again, where weston
// put it.
void back_at_its_size(WaylandSession& session, const Area& first, const FillingState& state)
{
    const bool found = session.FindMainWindow();
    check_running(session, std::string("leaving ") + state.name);
    const Area& now = session.Place();
    check(found && now.right - now.left == first.right - first.left && now.bottom - now.top == first.bottom - first.top,
        std::string("after leaving ") + state.name + " the main window's client area is "
            + (now.shown() ? now.text() : "not shown") + ", not of the size of " + first.text() + session.State());
    std::printf("wayland window: the main window, back from %s, runs at its size at %s\n", state.name, now.text().c_str());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: wayland-window XVFB WESTON PROGRAM\n");
        return 2;
    }
    try {
        WaylandSession session(argv[1], argv[2], argv[3]);
        const Area first = session.Place();
        // Where Qt's own Wayland title bar has its maximise and minimise buttons: 37 and 60 pixels
        // left of the client area's right edge.
        stays_as_it_was(session, "maximise", 37);
        stays_as_it_was(session, "minimise", 60);

        // The bottom row, which the window, grown by the title bar's height, shows whole.
        session.ClickControl("SpeedButton2");
        const bool opened = eventually([&] { return session.ColourBeyondTheMainWindow() > 5000 || session.Ended(); }, 20s);
        check_running(session, "a click on «Исходники»");
        check(opened, "a click on «Исходники» in the main window's bottom row did not open Sources" + session.State());
        std::printf("wayland window: a click on «Исходники» in the bottom row opened Sources\n");
        fills_the_screen_and_closes(session, "Sources", places::sources_window());
        session.ClickControl("SpeedButton1");
        // About's text has a colour of its own.
        const platform::Colour about_text = *places::control_of(places::about_window(), "Memo1").font_colour;
        const bool about = eventually([&] { return session.Count(about_text) > 100 || session.Ended(); }, 20s);
        check_running(session, "a click on «О программе...»");
        check(about, "a click on «О программе...» in the main window's bottom row did not open About" + session.State());
        fills_the_screen_and_closes(session, "About", places::about_window());

        // The keyboard back to the main window, by a click on its own colour at its lower right.
        session.ClickAt(session.Place().right - 1, session.Place().bottom - 1);
        fills_the_screen(session, "the main window", places::main_window(), maximised);
        leaves_the_state(session, "the main window", places::main_window(), maximised);
        back_at_its_size(session, first, maximised);
        fills_the_screen(session, "the main window", places::main_window(), full_screen);
        leaves_the_state(session, "the main window", places::main_window(), full_screen);
        back_at_its_size(session, first, full_screen);

        // Its close button, 14 pixels left of the client area's right edge.
        session.ClickTitleBar(14);
        check(eventually([&] { return session.Ended(); }, 20s), "the close button did not end the program");
        check(*session.Code() == 0, "the close button ended the program with exit code " + std::to_string(*session.Code())
                + ": " + session.Errors());
        std::printf("wayland window: the close button ended the program with exit code 0\n");
    } catch (const std::exception& failure) {
        std::printf("wayland window: %s\n", failure.what());
        return 1;
    }
    return 0;
}
