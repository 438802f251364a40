#include "platform/qt/Display.h"

#include "platform/qt/X11WaylandConnectionBroke.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QWidget>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <utility>
#include <vector>
#include <xcb/xcb.h>

namespace platform {

namespace {

std::string program_name;
std::string without_display_advice;
QtMessageHandler default_handler = nullptr;
std::vector<std::pair<QtMsgType, QString>> held_messages;
bool starting = false;
// Set while the display is open: an exit() called meanwhile comes from a library, not from the
// end of main.
std::atomic<bool> watching{false};
constexpr const char* display_broke = "the connection to the display broke (the display server ended or closed it)";

[[noreturn]] void end_without_display(const char* what)
{
    // Qt's threads may each find the connection broken; the first to say so ends the program.
    static std::atomic_flag ending;
    if (ending.test_and_set())
        for (;;)
            pause();
    std::fprintf(stderr, "%s: %s\n", program_name.c_str(), what);
    std::fflush(stderr);
    // Nothing is destroyed on the way out: a worker may still wait on what would go.
    _exit(1);
}

void on_message(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (starting && type == QtFatalMsg) {
        const char* display = std::getenv("DISPLAY");
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        std::fprintf(stderr, "%s: cannot open a display (DISPLAY=%s, WAYLAND_DISPLAY=%s), so no window can be shown%s%s\n",
            program_name.c_str(), display ? display : "unset", wayland ? wayland : "unset",
            without_display_advice.empty() ? "" : "; ", without_display_advice.c_str());
        _exit(1);
    }
    if (starting) {
        held_messages.emplace_back(type, message);
        return;
    }
    // Qt's X11 and Wayland platforms warn of a broken connection and then call exit(); a
    // fatal message ends the process too.
    if (watching && (type == QtFatalMsg || qt::says_connection_broke(message)))
        end_without_display(display_broke);
    if (default_handler)
        default_handler(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

// Qt's X11 platform calls exit() from inside event processing when the connection to the
// server breaks, should it say nothing first.
void on_exit()
{
    if (watching)
        end_without_display(display_broke);
}

} // namespace

std::unique_ptr<QApplication> open_display(const std::string& program, const std::string& advice)
{
    // Qt gets no command line but the program's name.
    static std::string name = program;
    static int argc = 1;
    static char* argv[] = {name.data(), nullptr};

    program_name = program;
    without_display_advice = advice;
    starting = true;
    QtMessageHandler previous = qInstallMessageHandler(on_message);
    if (!default_handler)
        default_handler = previous;
    auto qt = std::make_unique<QApplication>(argc, argv);
    starting = false;
    for (auto& [type, message] : held_messages)
        on_message(type, QMessageLogContext(), message);
    held_messages.clear();
    static const bool exit_hooked = std::atexit(on_exit) == 0;
    (void)exit_hooked;
    watching = true;
    return qt;
}

void close_display(std::unique_ptr<QApplication> qt)
{
    watching = false;
    qt.reset();
}

// Another program destroying the main window (xdotool windowclose, a misbehaving window
// manager) leaves Qt believing the window is still shown; the server tells us so, on X11.
class WindowWatch::Filter : public QAbstractNativeEventFilter {
public:
    Filter(const QWidget& main_window, std::function<void(QWidget&)> lost)
        : main_window_(main_window), lost_(std::move(lost))
    {
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_DESTROY_NOTIFY)
            return false;
        auto* destroyed = reinterpret_cast<const xcb_destroy_notify_event_t*>(event);
        if (destroyed->window == main_window_.internalWinId())
            end_without_display("another program destroyed the main window");
        if (QWidget* window = QWidget::find(destroyed->window); window && window->isWindow())
            lost_(*window);
        return false;
    }

private:
    const QWidget& main_window_;
    std::function<void(QWidget&)> lost_;
};

WindowWatch::WindowWatch(const QWidget& main_window, std::function<void(QWidget& window)> lost)
    : filter_(std::make_unique<Filter>(main_window, std::move(lost)))
{
    QCoreApplication::instance()->installNativeEventFilter(filter_.get());
}

WindowWatch::~WindowWatch()
{
    if (auto* qt = QCoreApplication::instance())
        qt->removeNativeEventFilter(filter_.get());
}

} // namespace platform
