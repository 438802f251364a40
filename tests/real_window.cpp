// Runs the real program in a real X window (under xvfb-run): the window appears with its
// title, the strip moves, and closing the window the way a window manager does ends the process
// with exit code 0.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace std::chrono_literals;

namespace {

int fail(const char* what)
{
    std::fprintf(stderr, "real window: %s\n", what);
    return 1;
}

std::string window_title(Display* display, Window window)
{
    Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom name = XInternAtom(display, "_NET_WM_NAME", False);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty(display, window, name, 0, 1024, False, utf8, &type, &format, &count, &after, &data) == Success && data)
        title.assign(reinterpret_cast<char*>(data), count);
    if (data)
        XFree(data);
    return title;
}

std::optional<Window> find_window(Display* display, Window under, const std::string& title)
{
    Window root, parent, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, under, &root, &parent, &children, &count))
        return std::nullopt;
    std::optional<Window> found;
    for (unsigned int i = 0; i < count && !found; ++i) {
        if (window_title(display, children[i]) == title)
            found = children[i];
        else
            found = find_window(display, children[i], title);
    }
    if (children)
        XFree(children);
    return found;
}

// The pixels of the strip's band of the window.
std::vector<unsigned long> strip_pixels(Display* display, Window window)
{
    std::vector<unsigned long> pixels;
    XImage* image = XGetImage(display, window, 0, 8, 713, 22, AllPlanes, ZPixmap);
    if (!image)
        return pixels;
    for (int y = 0; y < 22; ++y)
        for (int x = 0; x < 713; ++x)
            pixels.push_back(XGetPixel(image, x, y));
    XDestroyImage(image);
    return pixels;
}

std::optional<int> wait_for_exit(pid_t pid, std::chrono::milliseconds limit)
{
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        int status;
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::this_thread::sleep_for(10ms);
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return fail("usage: real-window PROGRAM");
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return fail("no X display (run me under xvfb-run)");

    pid_t pid = fork();
    if (pid == 0) {
        unsetenv("QT_QPA_PLATFORM");
        execl(argv[1], argv[1], nullptr);
        _exit(127);
    }

    std::optional<Window> window;
    for (auto deadline = std::chrono::steady_clock::now() + 10s; !window && std::chrono::steady_clock::now() < deadline;) {
        std::this_thread::sleep_for(50ms);
        window = find_window(display, DefaultRootWindow(display), "Трамзель");
    }
    if (!window) {
        kill(pid, SIGKILL);
        return fail("no window titled Трамзель appeared");
    }

    std::this_thread::sleep_for(300ms);
    auto before = strip_pixels(display, *window);
    std::this_thread::sleep_for(1s);
    auto after = strip_pixels(display, *window);
    if (before.empty() || before == after) {
        kill(pid, SIGKILL);
        return fail("the strip did not move on the screen");
    }

    XEvent close{};
    close.xclient.type = ClientMessage;
    close.xclient.window = *window;
    close.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    close.xclient.format = 32;
    close.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    close.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, *window, False, NoEventMask, &close);
    XFlush(display);

    auto start = std::chrono::steady_clock::now();
    std::optional<int> code = wait_for_exit(pid, 5s);
    if (!code) {
        kill(pid, SIGKILL);
        return fail("the program did not end after its window was closed");
    }
    auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    std::printf("real window: appeared, the strip moved, closed in %lld ms with exit code %d\n",
        static_cast<long long>(took.count()), *code);
    XCloseDisplay(display);
    return *code == 0 && took < 1s ? 0 : 1;
}
