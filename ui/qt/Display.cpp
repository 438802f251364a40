#include "ui/qt/Display.h"

#include "ui/qt/QtWording.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QStringList>
#include <QWidget>
#include <atomic>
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

std::string program_name;
std::string without_display_advice;
// Where the platform was asked for: Qt's -platform option, which comes before QT_QPA_PLATFORM.
std::string platform_asked;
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

// What libwayland said of the last protocol error: the compositor's words, held for the one
// line the program ends with (libwayland would print them as a line of their own).
std::string wayland_error;

void on_wayland_log(const char* format, va_list arguments)
{
    char text[1024];
    std::vsnprintf(text, sizeof text, format, arguments);
    std::string line = text;
    while (!line.empty() && line.back() == '\n')
        line.pop_back();
    // "interface@id: error N: what", which only a protocol error is logged as.
    if (line.find(": error ") != std::string::npos && line.find('@') < line.find(": error ")) {
        wayland_error = line;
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
std::string wayland_connection_error(const QString& message)
{
    if (!wayland_error.empty())
        return "the display server ended the connection over a protocol error (" + wayland_error + ")";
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
[[noreturn]] void end_without_platform(const QString& fatal_message)
{
    QStringList missing;
    bool found_one = false;
    for (const auto& [type, message] : held_messages) {
        if (QString name = between(message, QLatin1String(platform_missing_wording), QLatin1String("\"")); !name.isEmpty())
            missing << name;
        found_one = found_one || message.startsWith(QLatin1String(platform_failed_wording));
    }
    if (!missing.isEmpty() && !found_one) {
        const QString installed = between(fatal_message, QLatin1String(platforms_installed_wording), QLatin1String("."));
        const bool one = missing.size() == 1;
        std::fprintf(stderr, "%s: cannot load the display platform%s \"%s\" that %s asked for (%s), so no window can be shown; the platforms installed are: %s\n",
            program_name.c_str(), one ? "" : "s", qPrintable(missing.join("\", \"")), one ? "was" : "were", platform_asked.c_str(),
            installed.isEmpty() ? "none" : qPrintable(installed));
        _exit(1);
    }
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    std::fprintf(stderr, "%s: cannot open a display (DISPLAY=%s, WAYLAND_DISPLAY=%s), so no window can be shown%s%s\n",
        program_name.c_str(), display ? display : "unset", wayland ? wayland : "unset",
        without_display_advice.empty() ? "" : "; ", without_display_advice.c_str());
    _exit(1);
}

void on_message(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (starting && type == QtFatalMsg)
        end_without_platform(message);
    if (starting) {
        held_messages.emplace_back(type, message);
        return;
    }
    // Qt's X11 and Wayland platforms warn of a broken connection and then call exit(); a
    // fatal message ends the process too.
    if (watching && (type == QtFatalMsg || says_connection_broke(message)))
        end_without_display(display_broke);
    if (watching && says_connection_failed(message))
        end_without_display(wayland_connection_error(message).c_str());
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

std::unique_ptr<QApplication> open_display(
    const std::string& program, const std::vector<std::string>& arguments, const std::string& advice)
{
    // Qt keeps the command line for the application's life. Its first word is the program's
    // title, whatever it was started as: Qt names the windows' class (WM_CLASS) after it.
    static std::vector<std::string> command_line;
    static std::vector<char*> argv;
    static int argc;
    command_line = {program};
    command_line.insert(command_line.end(), arguments.begin(), arguments.end());
    argv.clear();
    for (std::string& word : command_line)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    argc = static_cast<int>(command_line.size());
    const char* variable = std::getenv("QT_QPA_PLATFORM");
    platform_asked = std::string("QT_QPA_PLATFORM=") + (variable ? variable : "unset");
    for (std::size_t i = 0; i + 1 < arguments.size(); ++i)
        if (arguments[i] == "-platform" || arguments[i] == "--platform")
            platform_asked = "-platform " + arguments[i + 1];

    program_name = program;
    without_display_advice = advice;
    starting = true;
    QtMessageHandler previous = qInstallMessageHandler(on_message);
    if (!default_handler)
        default_handler = previous;
    auto qt = std::make_unique<QApplication>(argc, argv.data());
    starting = false;
    for (auto& [type, message] : held_messages)
        on_message(type, QMessageLogContext(), message);
    held_messages.clear();
    hold_wayland_errors();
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

} // namespace platform::qt
