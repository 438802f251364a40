// The real program on an X server of its own (Xvfb), and a client that looks at its window and
// uses it as a person does, through the server's own input (XTest) and clipboard. The
// real-window tests and the benchmark's real-input figure drive the program through it.
#pragma once

#include "eventually.h"

#include <X11/Xlib.h>

#include <chrono>
#include <functional>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <sys/types.h>
#include <thread>
#include <vector>

namespace x_session {

struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Polls `condition` until it holds or `limit` passes. The limits are seconds: a loaded machine
// is slow, not wrong.
inline bool eventually(const std::function<bool()>& condition, std::chrono::milliseconds limit)
{
    // Each look asks the X server, often for a picture of the screen: every 10 ms is enough.
    return test::eventually(condition, limit, [] { std::this_thread::sleep_for(std::chrono::milliseconds(10)); });
}

// Starts the window manager `window_manager` on `display` and waits until it manages the
// screen, as in a desktop session.
pid_t start_window_manager(const char* window_manager, const std::string& display);

// An X server of the caller's own, so that it can be stopped under the program.
class XServer {
public:
    // `screen` as Xvfb takes it: width x height x depth.
    explicit XServer(const char* xvfb, const char* screen = "1024x768x24");
    ~XServer() { Stop(); }

    void Stop();
    const std::string& Name() const { return name_; }

private:
    pid_t pid_ = -1;
    std::string name_;
};

// Starts `program` on a new server (of `screen`'s size) and waits until its main window is
// shown and its strip moves on the screen.
class Session {
public:
    Session(const char* xvfb, const char* program, const char* screen = "1024x768x24")
        : Session(xvfb, std::vector<std::string>{program}, screen)
    {
    }
    // The same for a program started by `command` (`wine tramzel.exe`); `before` runs with the
    // server's name once it is up, before the program starts (to start a window manager).
    Session(const char* xvfb, const std::vector<std::string>& command, const char* screen,
        const std::function<void(const std::string& display)>& before = nullptr);
    ~Session();

    Display* X() const { return display_; }
    Window MainWindow() const { return window_; }
    // Asks the main window to close, as its close button does (WM_DELETE_WINDOW).
    void Close();
    // Stops the X server under the program; this client leaves it first.
    void StopServer();

    std::string Property(Window window, const char* name, Atom type) const;
    // The pixels of a rectangle of the main window's client area, as the screen shows them,
    // row by row; empty while the window is not shown.
    std::vector<unsigned long> Image(int x, int y, int width, int height) const;

    // A click of the left button at `x`, `y` of the main window's client area, or of `window`'s;
    // of the middle one, which pastes X11's selection.
    void Click(int x, int y) { Click(window_, x, y); }
    void Click(Window window, int x, int y) { ClickButton(window, x, y, 1); }
    void MiddleClick(int x, int y) { ClickButton(window_, x, y, 2); }
    // The left button pressed at `from_x`, `y` of the main window's client area, moved to `to_x`
    // a few pixels at a time, as a hand moves it, and released there.
    void Drag(int from_x, int to_x, int y);
    // The program's window shown with `title`, or 0.
    Window ShownWindow(const std::string& title) const;
    // Whether the keyboard's input goes to `window` now.
    bool Focused(Window window) const;
    // Where `window`'s client area stands on the screen, and its size.
    XRectangle Place(Window window) const;
    // Keys pressed together, the first ones held while the last is struck.
    void Keys(std::initializer_list<KeySym> keys);
    void Type(const std::string& lower_case_letters);
    // What the focused box holds, copied the way a person copies it: Ctrl+A, Ctrl+C (again, as
    // a person would, should nothing have been copied), and the clipboard read back.
    std::string CopyFocusedText();
    // X11's selection `name` ("PRIMARY", "CLIPBOARD") as another program pastes it, in UTF-8;
    // empty where nobody owns it.
    std::string Selection(const char* name);

    std::optional<int> WaitForExit(std::chrono::milliseconds limit);
    // What the program wrote on its standard error so far.
    std::string Errors();

private:
    void ClickButton(Window window, int x, int y, unsigned button);
    Time ServerTime();
    Window find_window(Window under, const std::string& title) const;
    std::vector<unsigned long> strip_image() const;

    XServer server_;
    Display* display_ = nullptr;
    pid_t pid_ = -1;
    int errors_ = -1;
    Window window_ = 0;
    Window own_window_ = 0;
};

} // namespace x_session
