// The program and its display: opening it, and ending the program with one line when it goes.
#include "ui/qt/Display.h"

#include "ui/qt/QtWording.h"
#include "ui/qt/State.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QStringList>
#include <QWidget>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>
#include <xcb/xcb.h>

namespace platform::qt {

namespace {

constexpr const char* display_broke = "the connection to the display broke (the display server ended or closed it)";

[[noreturn]] void end_without_display(State& state, const char* what)
{
    if (state.ending.test_and_set())
        for (;;)
            pause();
    std::fprintf(stderr, "%s: %s\n", state.program_name.c_str(), what);
    std::fflush(stderr);
    // Nothing is destroyed on the way out: a worker may still wait on what would go.
    _exit(1);
}

void on_wayland_log(const char* format, va_list arguments)
{
    char text[1024];
    std::vsnprintf(text, sizeof text, format, arguments);
    std::string line = text;
    while (!line.empty() && line.back() == '\n')
        line.pop_back();
    // "interface@id: error N: what", which only a protocol error is logged as.
    State* held = state();
    if (held && line.find(": error ") != std::string::npos && line.find('@') < line.find(": error ")) {
        held->wayland_error = line;
        return;
    }
    std::fprintf(stderr, "%s\n", line.c_str());
}

// On Wayland, libwayland is in the process (loaded with Qt's platform); its log handler is a
// plain C function, looked up there so that the program needs no Wayland library to build.
void hold_wayland_errors()
{
    void* library = dlopen("libwayland-client.so.0", RTLD_LAZY | RTLD_NOLOAD);
    if (!library)
        return;
    using LogHandler = void (*)(const char*, va_list);
    if (auto set_handler = reinterpret_cast<void (*)(LogHandler)>(dlsym(library, "wl_log_set_handler_client")))
        set_handler(on_wayland_log);
    dlclose(library);
}

// What to say when Qt's Wayland platform ends the program over `message`: a protocol error, as
// libwayland logged it, or what else went wrong with the connection, in Qt's words.
std::string wayland_connection_error(const State& state, const QString& message)
{
    if (!state.wayland_error.empty())
        return "the display server ended the connection over a protocol error (" + state.wayland_error + ")";
    const QString reason = message.mid(message.lastIndexOf(QLatin1String(": ")) + 2);
    return "the connection to the display failed (" + reason.toStdString() + ")";
}

// The text between `before` and the next `after` in `message`, or nothing.
QString between(const QString& message, QLatin1String before, QLatin1String after)
{
    const qsizetype start = message.indexOf(before);
    if (start < 0)
        return {};
    const qsizetype from = start + before.size();
    const qsizetype end = message.indexOf(after, from);
    return end < 0 ? QString() : message.mid(from, end - from);
}

// Qt could start no platform: either none of those asked for is installed (a misspelt
// QT_QPA_PLATFORM), or one is and could not reach its display. Qt's warnings of the start-up
// tell which.
[[noreturn]] void end_without_platform(const State& state, const QString& fatal_message)
{
    QStringList missing;
    bool found_one = false;
    for (const auto& [type, message] : state.held_messages) {
        if (QString name = between(message, QLatin1String(platform_missing_wording), QLatin1String("\"")); !name.isEmpty())
            missing << name;
        found_one = found_one || message.startsWith(QLatin1String(platform_failed_wording));
    }
    if (!missing.isEmpty() && !found_one) {
        const QString installed = between(fatal_message, QLatin1String(platforms_installed_wording), QLatin1String("."));
        const bool one = missing.size() == 1;
        std::fprintf(stderr, "%s: cannot load the display platform%s \"%s\" that %s asked for (%s), so no window can be shown; the platforms installed are: %s\n",
            state.program_name.c_str(), one ? "" : "s", qPrintable(missing.join("\", \"")), one ? "was" : "were", state.platform_asked.c_str(),
            installed.isEmpty() ? "none" : qPrintable(installed));
        _exit(1);
    }
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    std::fprintf(stderr, "%s: cannot open a display (DISPLAY=%s, WAYLAND_DISPLAY=%s), so no window can be shown%s%s\n",
        state.program_name.c_str(), display ? display : "unset", wayland ? wayland : "unset",
        state.without_display_advice.empty() ? "" : "; ", state.without_display_advice.c_str());
    _exit(1);
}

// Installed while the display is open (and its state lives).
void on_message(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    State& held = *state();
    if (held.starting && type == QtFatalMsg)
        end_without_platform(held, message);
    if (held.starting) {
        held.held_messages.emplace_back(type, message);
        return;
    }
    // Qt's X11 and Wayland platforms warn of a broken connection and then call exit(); a
    // fatal message ends the process too.
    if (held.watching && (type == QtFatalMsg || says_connection_broke(message)))
        end_without_display(held, display_broke);
    if (held.watching && says_connection_failed(message))
        end_without_display(held, wayland_connection_error(held, message).c_str());
    if (held.default_handler)
        held.default_handler(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

// Qt's X11 platform calls exit() from inside event processing when the connection to the
// server breaks, should it say nothing first.
void on_exit()
{
    if (State* held = state(); held && held->watching)
        end_without_display(*held, display_broke);
}

} // namespace

std::unique_ptr<QApplication> open_display(
    State& state, const std::string& program, const std::vector<std::string>& arguments, const std::string& advice)
{
    // The command line's first word is the program's title, whatever it was started as: Qt
    // names the windows' class (WM_CLASS) after it.
    state.command_line = {program};
    state.command_line.insert(state.command_line.end(), arguments.begin(), arguments.end());
    state.argv.clear();
    for (std::string& word : state.command_line)
        state.argv.push_back(word.data());
    state.argv.push_back(nullptr);
    state.argc = static_cast<int>(state.command_line.size());
    const char* variable = std::getenv("QT_QPA_PLATFORM");
    state.platform_asked = std::string("QT_QPA_PLATFORM=") + (variable ? variable : "unset");
    for (std::size_t i = 0; i + 1 < arguments.size(); ++i)
        if (arguments[i] == "-platform" || arguments[i] == "--platform")
            state.platform_asked = "-platform " + arguments[i + 1];

    state.program_name = program;
    state.without_display_advice = advice;
    state.starting = true;
    state.default_handler = qInstallMessageHandler(on_message);
    auto qt = std::make_unique<QApplication>(state.argc, state.argv.data());
    state.starting = false;
    for (auto& [type, message] : state.held_messages)
        on_message(type, QMessageLogContext(), message);
    state.held_messages.clear();
    hold_wayland_errors();
    static const bool exit_hooked = std::atexit(on_exit) == 0;
    (void)exit_hooked;
    state.watching = true;
    return qt;
}

void close_display(State& state, std::unique_ptr<QApplication> qt)
{
    state.watching = false;
    qt.reset();
    qInstallMessageHandler(state.default_handler);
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
            end_without_display(*state(), "another program destroyed the main window");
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

} // namespace platform::qt
