/*
 * Starts a program on a private Xvfb server and drives it as a second X client. The Session
 * constructor brings up the server, runs the caller's hook, connects, starts the program with its
 * standard error on a pipe, then waits for the window and for its strip to change. Input goes in
 * through XTest at root coordinates; results are polled from window properties, screen pixels and
 * selections. These share one display connection, so nothing that uses it may be called after
 * StopServer closes it. A small unmapped window of this client carries clipboard ownership,
 * converted selections and server timestamps.
 */
#include "x_session.h"

#include "child_process.h"
#include "layout_places.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <iterator>
#include <thread>
#include <unistd.h>

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace x_session {

pid_t start_window_manager(const char* window_manager, const std::string& display)
{
    const pid_t manager = test::start_child({window_manager}, {{"DISPLAY", display}});
    Display* x = XOpenDisplay(display.c_str());
    if (!x) {
        test::end_child(manager, SIGTERM);
        throw Failure("cannot open the X server");
    }
    const Atom check_atom = XInternAtom(x, "_NET_SUPPORTING_WM_CHECK", False);
    // A running manager announces itself by this property on the root window. Any item of any type
    // counts, and count starts at zero so that a failed request reads as not managed yet.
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
    if (!managed) {
        test::end_child(manager, SIGTERM);
        throw Failure(std::string(window_manager) + " did not start");
    }
    return manager;
}

XServer::XServer(const char* xvfb, const char* screen)
{
    int display_pipe[2];
    if (pipe2(display_pipe, O_CLOEXEC) != 0)
        throw Failure("no pipe");
    const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
    // -noreset: Xvfb would start over whenever its last client left, dropping the connections it
    // was still setting up (own_x_server.sh says more).
    pid_ = test::start_child({xvfb, "-displayfd", std::to_string(display_pipe[1]), "-screen", "0", screen, "-nolisten", "tcp", "-noreset"},
        {}, {.err = nowhere, .kept = display_pipe[1]});
    close(nowhere);
    // This copy of the write end must go before the loop below: if Xvfb died without writing, read
    // would otherwise wait forever instead of meeting end of file.
    close(display_pipe[1]);
    std::string number;
    char c;
    // The display number comes as digits and a newline: "99\n" makes the name ":99". End of file
    // before any digit leaves the number empty.
    while (read(display_pipe[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(display_pipe[0]);
    if (number.empty())
        throw Failure("Xvfb did not start");
    name_ = ":" + number;
}

void XServer::Stop()
{
    test::end_child(pid_, SIGTERM);
    pid_ = -1;
}

Session::Session(const char* xvfb, const std::vector<std::string>& command, const char* screen,
    const std::function<void(const std::string& display)>& before_program)
    : server_(xvfb, screen)
{
    if (before_program)
        before_program(server_.Name());
    // A request about a window that is not shown yet, or no longer there, fails; the waits
    // look again.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    display_ = XOpenDisplay(server_.Name().c_str());
    if (!display_)
        throw Failure("cannot open the session's own X server");
    int errors[2];
    if (pipe2(errors, O_CLOEXEC) != 0)
        throw Failure("no pipe");
    // Neither Qt's platform choice nor a Wayland display may carry over from the caller's
    // environment, or the program could open its window somewhere other than this server.
    pid_ = test::start_child(command,
        {{"DISPLAY", server_.Name()}, {"QT_QPA_PLATFORM", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}},
        {.err = errors[1]});
    // With the parent's write end closed, Errors can reach end of file once the program's side is
    // closed too.
    close(errors[1]);
    errors_ = errors[0];
    if (!eventually([&] { return (window_ = find_window(DefaultRootWindow(display_), "Трамзель")) != 0; }, 60s))
        throw Failure("no window titled Трамзель appeared");
    own_window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
    // ServerTime waits for PropertyNotify on this window, which the server sends only to clients
    // that selected it.
    XSelectInput(display_, own_window_, PropertyChangeMask);
    std::vector<unsigned long> before;
    if (!eventually([&] { return !(before = strip_image()).empty(); }, 20s))
        throw Failure("the window was not shown");
    // An empty image means the window is hidden for the moment; without that test it would differ
    // from the first picture and pass for movement.
    if (!eventually([&] { auto now = strip_image(); return !now.empty() && now != before; }, 20s))
        throw Failure("the strip did not move on the screen");
}

Session::~Session()
{
    // server_ is destroyed after this body, so the program and this connection end before Xvfb
    // does. After StopServer display_ is null and is not closed twice.
    test::end_child(pid_, SIGKILL);
    close(errors_);
    if (display_)
        XCloseDisplay(display_);
}

void Session::Close()
{
    XEvent close{};
    close.xclient.type = ClientMessage;
    close.xclient.window = window_;
    close.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    close.xclient.format = 32;
    close.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
    close.xclient.data.l[1] = CurrentTime;
    // With no event mask the server delivers the message to the client that created the window,
    // whatever events that client selected.
    XSendEvent(display_, window_, False, NoEventMask, &close);
    XFlush(display_);
}

void Session::StopServer()
{
    // The connection closes before the server stops, because Xlib by default ends the whole
    // process when it loses a connection.
    XCloseDisplay(display_);
    display_ = nullptr;
    server_.Stop();
}

std::string Session::Property(Window window, const char* name, Atom type) const
{
    Atom actual;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    std::string value;
    // Xlib hands back format 32 items as longs, so where a long has 8 bytes, 3 items fill 24
    // bytes, not 12. A missing property or one of another type gives an empty string.
    if (XGetWindowProperty(display_, window, XInternAtom(display_, name, False), 0, 1 << 20, False, type, &actual,
            &format, &count, &after, &data) == Success && data)
        value.assign(reinterpret_cast<char*>(data), count * (format == 32 ? sizeof(long) : format / 8));
    if (data)
        XFree(data);
    return value;
}

std::vector<unsigned long> Session::Image(int x, int y, int width, int height) const
{
    std::vector<unsigned long> pixels;
    // Read off the screen, as a person sees it: a window's own image may lack what child
    // windows of its own show over it (Wine makes some).
    int screen_x = 0, screen_y = 0;
    Window child;
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display_, window_, &attributes) || attributes.map_state != IsViewable
        || !XTranslateCoordinates(display_, window_, DefaultRootWindow(display_), x, y, &screen_x, &screen_y, &child))
        return pixels;
    // A rectangle reaching past the screen's edge fails in the server; the constructor's error
    // handler swallows that and the result is empty, as for a hidden window.
    XImage* image = XGetImage(display_, DefaultRootWindow(display_), screen_x, screen_y, static_cast<unsigned>(width),
        static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (!image)
        return pixels;
    pixels.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
            pixels.push_back(XGetPixel(image, column, row));
    XDestroyImage(image);
    return pixels;
}

void Session::ClickButton(Window window, int x, int y, unsigned button)
{
    int root_x, root_y;
    Window child;
    // XTest moves the pointer in root coordinates, so the window's own offset, including any frame
    // around it, is added here.
    XTranslateCoordinates(display_, window, DefaultRootWindow(display_), x, y, &root_x, &root_y, &child);
    XTestFakeMotionEvent(display_, -1, root_x, root_y, CurrentTime);
    XTestFakeButtonEvent(display_, button, True, CurrentTime);
    XTestFakeButtonEvent(display_, button, False, CurrentTime);
    // Flushing only sends the input; the program handles it later, so callers have to wait for its
    // effect.
    XFlush(display_);
}

void Session::Drag(int from_x, int to_x, int y)
{
    int root_x, root_y;
    Window child;
    XTranslateCoordinates(display_, window_, DefaultRootWindow(display_), from_x, y, &root_x, &root_y, &child);
    XTestFakeMotionEvent(display_, -1, root_x, root_y, CurrentTime);
    XTestFakeButtonEvent(display_, 1, True, CurrentTime);
    const int step = to_x >= from_x ? 4 : -4;
    // The product stays positive until x reaches or passes to_x in either direction. From 10 to 0
    // the pointer visits 10, 6 and 2, and the move after the loop lands exactly on 0.
    for (int x = from_x; (to_x - x) * step > 0; x += step)
        XTestFakeMotionEvent(display_, -1, root_x + x - from_x, root_y, CurrentTime);
    XTestFakeMotionEvent(display_, -1, root_x + to_x - from_x, root_y, CurrentTime);
    XTestFakeButtonEvent(display_, 1, False, CurrentTime);
    XFlush(display_);
}

void Session::Keys(std::initializer_list<KeySym> keys)
{
    for (KeySym key : keys)
        XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, key), True, CurrentTime);
    // Releasing in reverse keeps a modifier down until the letter is up: Ctrl down, A down, A up,
    // Ctrl up.
    for (auto key = std::rbegin(keys); key != std::rend(keys); ++key)
        XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, *key), False, CurrentTime);
    XFlush(display_);
}

void Session::Type(const std::string& lower_case_letters)
{
    // The keysyms of a to z are consecutive, so 'd' is XK_a + 3. No Shift is pressed, hence
    // letters a to z alone.
    for (char letter : lower_case_letters)
        Keys({static_cast<KeySym>(XK_a + (letter - 'a'))});
}

std::string Session::CopyFocusedText()
{
    // This client holds the clipboard from now on, until the program's copy takes it over.
    Atom clipboard = XInternAtom(display_, "CLIPBOARD", False);
    // Owning the clipboard first makes the program's copy visible as a change of owner; otherwise
    // an earlier copy could pass for the new one.
    XSetSelectionOwner(display_, clipboard, own_window_, ServerTime());
    if (XGetSelectionOwner(display_, clipboard) != own_window_)
        throw Failure("the session could not take the clipboard");
    // Under Wine the first Ctrl+C after this client took the clipboard often leaves it this
    // client's (seen in nearly every copy but a program's first): a person tries again a
    // moment later.
    bool copied = false;
    // The deadline is checked between attempts only, so the last attempt may run up to about 2 s
    // past it.
    for (auto end = Clock::now() + 30s; !copied && Clock::now() < end;) {
        Keys({XK_Control_L, XK_a});
        Keys({XK_Control_L, XK_c});
        copied = eventually([&] { return XGetSelectionOwner(display_, clipboard) != own_window_; }, 2s);
    }
    if (!copied)
        throw Failure("Ctrl+C did not copy anything");
    return Selection("CLIPBOARD");
}

std::string Session::Selection(const char* name)
{
    Atom utf8 = XInternAtom(display_, "UTF8_STRING", False);
    Atom into = XInternAtom(display_, "TRAMZEL_SESSION_COPY", False);
    // Removes the previous answer, so that an old text cannot be read as the new one.
    XDeleteProperty(display_, own_window_, into);
    XConvertSelection(display_, XInternAtom(display_, name, False), utf8, into, own_window_, CurrentTime);
    XEvent event;
    // The check returns at once, and when it finds nothing it also flushes the output buffer,
    // which sends the conversion request.
    if (!eventually([&] { return XCheckTypedWindowEvent(display_, own_window_, SelectionNotify, &event); }, 10s))
        throw Failure(std::string("the selection ") + name + " did not answer");
    // A selection nobody owns answers with no property.
    if (event.xselection.property == None)
        return {};
    return Property(own_window_, "TRAMZEL_SESSION_COPY", utf8);
}

std::optional<int> Session::WaitForExit(std::chrono::milliseconds limit)
{
    std::optional<int> code;
    // An empty result means the program was still running when the limit passed.
    eventually([&] { return (code = test::exit_code(pid_)).has_value(); }, limit);
    return code;
}

std::string Session::Errors()
{
    std::string text;
    char buffer[4096];
    // The pipe's read end blocks, so this loop ends only when every holder of the write end has
    // closed it; call it after the program has exited. What is read here is gone for a later call.
    for (ssize_t n; (n = read(errors_, buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    // An environment without XDG_RUNTIME_DIR makes Qt say so; that is not the program's.
    std::string kept;
    for (std::size_t start = 0, end; start < text.size(); start = end + 1) {
        // A last line without a newline ends at the text's end and gains one: "a\nb" comes back as
        // "a\nb\n".
        end = std::min(text.find('\n', start), text.size());
        std::string line = text.substr(start, end - start);
        if (line.find("XDG_RUNTIME_DIR") == std::string::npos)
            kept += line + "\n";
    }
    return kept;
}

// The X server's time now: what it stamps on a change of a property of this client's window.
Time Session::ServerTime()
{
    Atom stamp = XInternAtom(display_, "TRAMZEL_SESSION_STAMP", False);
    // Appending zero bytes leaves the property's content alone but still raises a PropertyNotify
    // carrying the server's time.
    XChangeProperty(display_, own_window_, stamp, XA_STRING, 8, PropModeAppend, nullptr, 0);
    XEvent event;
    auto stamped = [&] {
        // Changes of other properties, such as the one Selection uses, are discarded on the way to
        // the stamp.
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

Window Session::ShownWindow(const std::string& title) const
{
    Window window = find_window(DefaultRootWindow(display_), title);
    XWindowAttributes attributes;
    return window && XGetWindowAttributes(display_, window, &attributes) && attributes.map_state == IsViewable ? window : 0;
}

bool Session::Focused(Window window) const
{
    Window focus = 0;
    int revert;
    XGetInputFocus(display_, &focus, &revert);
    // Only an exact match counts: focus on a child of the window gives false.
    return focus == window;
}

XRectangle Session::Place(Window window) const
{
    // Zeroed so that a window that has vanished gives an empty rectangle.
    XWindowAttributes attributes{};
    XGetWindowAttributes(display_, window, &attributes);
    int x = 0, y = 0;
    Window child;
    XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
    return {static_cast<short>(x), static_cast<short>(y), static_cast<unsigned short>(attributes.width),
        static_cast<unsigned short>(attributes.height)};
}

Window Session::find_window(Window under, const std::string& title) const
{
    Window root, parent, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display_, under, &root, &parent, &children, &count))
        return 0;
    Atom utf8 = XInternAtom(display_, "UTF8_STRING", False);
    Window found = 0;
    // Depth first, because a window manager may put the program's window inside a frame. The title
    // must not be empty, since a window without a name would match it.
    for (unsigned int i = 0; i < count && !found; ++i)
        found = Property(children[i], "_NET_WM_NAME", utf8) == title ? children[i] : find_window(children[i], title);
    if (children)
        XFree(children);
    return found;
}

std::vector<unsigned long> Session::strip_image() const
{
    const places::Box strip = places::control(places::main_window(), "Edit1");
    return Image(strip.x, strip.y, strip.width, strip.height);
}

} // namespace x_session
