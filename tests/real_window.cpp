// Runs the real program on an X server of its own (Xvfb) and uses it as a person does, through
// the server's own input (XTest) and clipboard: the window appears with its title, class and
// icon, the strip moves, a click resets it, typed letters stay, closing the window ends the
// program with exit code 0, and losing the display in any of three ways ends it with code 1.
//
// usage: real-window SCENARIO XVFB PROGRAM DESKTOP-FILE
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Polls `condition` until it holds or `limit` passes. The limits are seconds: a loaded machine
// is slow, not wrong.
bool eventually(const std::function<bool()>& condition, std::chrono::milliseconds limit)
{
    for (auto deadline = Clock::now() + limit; !condition();) {
        if (Clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

std::optional<int> exit_code(pid_t pid)
{
    int status;
    if (waitpid(pid, &status, WNOHANG) != pid)
        return std::nullopt;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// An X server of the test's own, so that a test can stop it under the program.
class XServer {
public:
    explicit XServer(const char* xvfb)
    {
        int display_pipe[2];
        if (pipe(display_pipe) != 0)
            throw Failure("no pipe");
        pid_ = fork();
        if (pid_ == 0) {
            close(display_pipe[0]);
            dup2(open("/dev/null", O_WRONLY), STDERR_FILENO);
            std::string fd = std::to_string(display_pipe[1]);
            execl(xvfb, xvfb, "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
                static_cast<char*>(nullptr));
            _exit(127);
        }
        close(display_pipe[1]);
        std::string number;
        char c;
        while (read(display_pipe[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(display_pipe[0]);
        if (number.empty())
            throw Failure("Xvfb did not start");
        name_ = ":" + number;
    }
    ~XServer() { Stop(); }

    void Stop()
    {
        if (pid_ <= 0)
            return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    const std::string& Name() const { return name_; }

private:
    pid_t pid_ = -1;
    std::string name_;
};

// The program on that server, and a client that looks at it and drives it.
class Session {
public:
    Session(const char* xvfb, const char* program) : server_(xvfb)
    {
        display_ = XOpenDisplay(server_.Name().c_str());
        if (!display_)
            throw Failure("cannot open the test's own X server");
        int errors[2];
        if (pipe(errors) != 0)
            throw Failure("no pipe");
        pid_ = fork();
        if (pid_ == 0) {
            dup2(errors[1], STDERR_FILENO);
            close(errors[0]);
            setenv("DISPLAY", server_.Name().c_str(), 1);
            unsetenv("QT_QPA_PLATFORM");
            unsetenv("WAYLAND_DISPLAY");
            execl(program, program, static_cast<char*>(nullptr));
            _exit(127);
        }
        close(errors[1]);
        errors_ = errors[0];
        if (!eventually([&] { return (window_ = find_window(DefaultRootWindow(display_), "Трамзель")) != 0; }, 20s))
            throw Failure("no window titled Трамзель appeared");
        own_window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
        XSelectInput(display_, own_window_, PropertyChangeMask);
        std::vector<unsigned long> before;
        if (!eventually([&] { return !(before = strip_image()).empty(); }, 20s))
            throw Failure("the window was not shown");
        if (!eventually([&] { auto now = strip_image(); return !now.empty() && now != before; }, 20s))
            throw Failure("the strip did not move on the screen");
    }
    ~Session()
    {
        if (pid_ > 0 && !exit_code(pid_)) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        close(errors_);
        if (display_)
            XCloseDisplay(display_);
    }

    Display* X() const { return display_; }
    Window MainWindow() const { return window_; }
    // Stops the X server under the program; this client leaves it first.
    void StopServer()
    {
        XCloseDisplay(display_);
        display_ = nullptr;
        server_.Stop();
    }

    std::string Property(Window window, const char* name, Atom type) const
    {
        Atom actual;
        int format;
        unsigned long count, after;
        unsigned char* data = nullptr;
        std::string value;
        if (XGetWindowProperty(display_, window, XInternAtom(display_, name, False), 0, 1 << 20, False, type,
                &actual, &format, &count, &after, &data) == Success && data)
            value.assign(reinterpret_cast<char*>(data), count * (format == 32 ? sizeof(long) : format / 8));
        if (data)
            XFree(data);
        return value;
    }

    // A click of the left button at `x`, `y` of the main window's client area.
    void Click(int x, int y)
    {
        int root_x, root_y;
        Window child;
        XTranslateCoordinates(display_, window_, DefaultRootWindow(display_), x, y, &root_x, &root_y, &child);
        XTestFakeMotionEvent(display_, -1, root_x, root_y, CurrentTime);
        XTestFakeButtonEvent(display_, 1, True, CurrentTime);
        XTestFakeButtonEvent(display_, 1, False, CurrentTime);
        XFlush(display_);
    }
    // Keys pressed together, the first ones held while the last is struck.
    void Keys(std::initializer_list<KeySym> keys)
    {
        for (KeySym key : keys)
            XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, key), True, CurrentTime);
        for (auto key = std::rbegin(keys); key != std::rend(keys); ++key)
            XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, *key), False, CurrentTime);
        XFlush(display_);
    }
    void Type(const std::string& lower_case_letters)
    {
        for (char letter : lower_case_letters)
            Keys({static_cast<KeySym>(XK_a + (letter - 'a'))});
    }

    // What the focused box holds, copied the way a person copies it: Ctrl+A, Ctrl+C (again, as
    // a person would, should nothing have been copied), and the clipboard read back.
    std::string CopyFocusedText()
    {
        // This client holds the clipboard from now on, until the program's copy takes it over.
        Atom clipboard = XInternAtom(display_, "CLIPBOARD", False);
        XSetSelectionOwner(display_, clipboard, own_window_, ServerTime());
        if (XGetSelectionOwner(display_, clipboard) != own_window_)
            throw Failure("the test could not take the clipboard");
        bool copied = false;
        for (int attempt = 0; attempt < 3 && !copied; ++attempt) {
            Keys({XK_Control_L, XK_a});
            Keys({XK_Control_L, XK_c});
            copied = eventually([&] { return XGetSelectionOwner(display_, clipboard) != own_window_; }, 10s);
        }
        if (!copied)
            throw Failure("Ctrl+C did not copy anything");
        Atom utf8 = XInternAtom(display_, "UTF8_STRING", False);
        Atom into = XInternAtom(display_, "TRAMZEL_TEST_COPY", False);
        XConvertSelection(display_, clipboard, utf8, into, own_window_, CurrentTime);
        XEvent event;
        if (!eventually([&] { return XCheckTypedWindowEvent(display_, own_window_, SelectionNotify, &event); }, 10s))
            throw Failure("the clipboard did not answer");
        return Property(own_window_, "TRAMZEL_TEST_COPY", utf8);
    }

    std::optional<int> WaitForExit(std::chrono::milliseconds limit)
    {
        std::optional<int> code;
        eventually([&] { return (code = exit_code(pid_)).has_value(); }, limit);
        return code;
    }
    std::string Errors()
    {
        std::string text;
        char buffer[4096];
        for (ssize_t n; (n = read(errors_, buffer, sizeof buffer)) > 0;)
            text.append(buffer, static_cast<std::size_t>(n));
        // An environment without XDG_RUNTIME_DIR makes Qt say so; that is not the program's.
        std::string kept;
        for (std::size_t start = 0, end; start < text.size(); start = end + 1) {
            end = std::min(text.find('\n', start), text.size());
            std::string line = text.substr(start, end - start);
            if (line.find("XDG_RUNTIME_DIR") == std::string::npos)
                kept += line + "\n";
        }
        return kept;
    }

private:
    // The X server's time now: what it stamps on a change of a property of this client's window.
    Time ServerTime()
    {
        Atom stamp = XInternAtom(display_, "TRAMZEL_TEST_STAMP", False);
        XChangeProperty(display_, own_window_, stamp, XA_STRING, 8, PropModeAppend, nullptr, 0);
        XEvent event;
        auto stamped = [&] {
            while (XCheckTypedWindowEvent(display_, own_window_, PropertyNotify, &event)) {
                if (event.xproperty.atom == stamp)
                    return true;
            }
            return false;
        };
        if (!eventually(stamped, 10s))
            throw Failure("the X server gave no time");
        return event.xproperty.time;
    }
    std::string window_title(Window window) const
    {
        return Property(window, "_NET_WM_NAME", XInternAtom(display_, "UTF8_STRING", False));
    }
    Window find_window(Window under, const std::string& title) const
    {
        Window root, parent, *children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(display_, under, &root, &parent, &children, &count))
            return 0;
        Window found = 0;
        for (unsigned int i = 0; i < count && !found; ++i)
            found = window_title(children[i]) == title ? children[i] : find_window(children[i], title);
        if (children)
            XFree(children);
        return found;
    }
    std::vector<unsigned long> strip_image() const
    {
        std::vector<unsigned long> pixels;
        XImage* image = XGetImage(display_, window_, 0, 8, 713, 22, AllPlanes, ZPixmap);
        if (!image)
            return pixels;
        for (int y = 0; y < 22; ++y)
            for (int x = 0; x < 713; ++x)
                pixels.push_back(XGetPixel(image, x, y));
        XDestroyImage(image);
        return pixels;
    }

    XServer server_;
    Display* display_ = nullptr;
    pid_t pid_ = -1;
    int errors_ = -1;
    Window window_ = 0;
    Window own_window_ = 0;
};

// Where the main window's controls are, in its client area.
constexpr int strip_x = 400, strip_y = 19;
constexpr int lock_x = 416, lock_y = 192;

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
    XEvent close{};
    close.xclient.type = ClientMessage;
    close.xclient.window = session.MainWindow();
    close.xclient.message_type = XInternAtom(session.X(), "WM_PROTOCOLS", False);
    close.xclient.format = 32;
    close.xclient.data.l[0] = static_cast<long>(XInternAtom(session.X(), "WM_DELETE_WINDOW", False));
    close.xclient.data.l[1] = CurrentTime;
    XSendEvent(session.X(), session.MainWindow(), False, NoEventMask, &close);
    XFlush(session.X());
    ends_with_code(session, 0, 10s, "its window was closed");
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
}

void every_reset_click_stays(Session& session, const char*)
{
    // Before each click the strip is made to start with an "x" (typed over all of it), which
    // the stream (Russian-like text) never writes and keeps at the left for seconds. The box
    // shows a new text at the next frame of the screen, so the copy is taken again until the
    // reset shows; one that the stream overwrote never does.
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

struct Scenario {
    const char* name;
    void (*run)(Session&, const char* desktop_file);
};

constexpr Scenario scenarios[] = {
    {"closing", closing_ends_with_code_zero},
    {"launcher", belongs_to_its_launcher},
    {"reset-clicks", every_reset_click_stays},
    {"typing", typed_letters_stay},
    {"server-stops", a_stopped_server_ends_it},
    {"connection-killed", a_killed_connection_ends_it},
    {"window-destroyed", a_window_destroyed_from_outside_ends_it},
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: real-window SCENARIO XVFB PROGRAM DESKTOP-FILE\n");
        return 2;
    }
    auto scenario = std::find_if(std::begin(scenarios), std::end(scenarios),
        [&](const Scenario& s) { return std::strcmp(s.name, argv[1]) == 0; });
    if (scenario == std::end(scenarios)) {
        std::fprintf(stderr, "real window: no scenario %s\n", argv[1]);
        return 2;
    }
    // A request about a window that is not shown yet, or no longer there, fails; the waits
    // above look again.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    try {
        Session session(argv[2], argv[3]);
        scenario->run(session, argv[4]);
    } catch (const Failure& failure) {
        std::fprintf(stderr, "real window: %s: %s\n", argv[1], failure.what());
        return 1;
    }
    return 0;
}
