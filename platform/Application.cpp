#include "platform/Application.h"

#include "platform/Abort.h"
#include "platform/Codec.h"
#include "platform/Form.h"
#include "platform/HandOff.h"

#include <QApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QFont>
#include <QMessageBox>
#include <QSocketNotifier>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sys/eventfd.h>
#include <unistd.h>

TApplication* Application = nullptr;

namespace {

// Wakes the UI thread from another thread, or from a signal handler: a write to an eventfd
// that a socket notifier on the UI thread watches. Nothing of Qt is touched by the waking side,
// so the only synchronisation between the threads is what the hand-off queue does itself.
class Wakeup {
public:
    // Takes over `fd`, an eventfd.
    Wakeup(int fd, std::function<void()> on_wake)
        : fd_(fd), notifier_(fd_, QSocketNotifier::Read), on_wake_(std::move(on_wake))
    {
        QObject::connect(&notifier_, &QSocketNotifier::activated, &notifier_, [this] {
            std::uint64_t count;
            [[maybe_unused]] auto read = ::read(fd_, &count, sizeof count);
            on_wake_();
        });
    }
    ~Wakeup() { ::close(fd_); }
    Wakeup(const Wakeup&) = delete;
    Wakeup& operator=(const Wakeup&) = delete;

    // Safe in a signal handler.
    static void wake(int fd)
    {
        std::uint64_t one = 1;
        [[maybe_unused]] auto written = ::write(fd, &one, sizeof one);
    }
    int fd() const { return fd_; }

private:
    int fd_;
    QSocketNotifier notifier_;
    std::function<void()> on_wake_;
};

int new_eventfd()
{
    return ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
}

std::unique_ptr<Wakeup> hand_off_wakeup;
std::unique_ptr<Wakeup> signal_wakeup;
std::atomic<int> signal_fd{-1};

std::string executable_path()
{
    std::error_code error;
    auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string("tramzel") : path.string();
}

// Qt ends the process with an abort when it cannot open a display. While it starts, its
// messages come here: a fatal one becomes one line and exit code 1; the others are held back
// until the start has succeeded, so that a failed start prints nothing else.
QtMessageHandler previous_handler = nullptr;
std::vector<std::pair<QtMsgType, QString>> held_messages;

void start_up_message(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtFatalMsg) {
        const char* display = std::getenv("DISPLAY");
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        std::fprintf(stderr, "%s: cannot open a display (DISPLAY=%s, WAYLAND_DISPLAY=%s), so no window can be shown\n",
            Application->Title.c_str(), display ? display : "unset", wayland ? wayland : "unset");
        std::_Exit(1);
    }
    held_messages.emplace_back(type, message);
}

// A request to end (the session logging out, Ctrl+C in a terminal) closes the program as the
// main window's close button does. The handlers are in place from the start of main; a request
// that comes before the display is open is acted on once it is.
void on_signal(int)
{
    Wakeup::wake(signal_fd);
}

void catch_end_requests()
{
    signal_fd = new_eventfd();
    struct sigaction action = {};
    action.sa_handler = on_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaction(signal, &action, nullptr);
}

void release_end_requests()
{
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        std::signal(signal, SIG_DFL);
    if (!signal_wakeup)
        ::close(signal_fd);
    signal_wakeup.reset();
    signal_fd = -1;
}

} // namespace

TApplication::TApplication()
    : Title(QFileInfo(QString::fromStdString(executable_path())).completeBaseName().toStdString())
{
    Application = this;
    catch_end_requests();
}

TApplication::~TApplication()
{
    DestroyForms();
    platform::hand_offs().set_waker(nullptr);
    hand_off_wakeup.reset();
    release_end_requests();
    qt_.reset();
    Application = nullptr;
}

void TApplication::Initialize()
{
    // Qt gets no command line but the program's name.
    static std::string name = Title;
    static int argc = 1;
    static char* argv[] = {name.data(), nullptr};

    previous_handler = qInstallMessageHandler(start_up_message);
    qt_ = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(previous_handler);
    for (auto& [type, message] : held_messages)
        qt_message_output(type, QMessageLogContext(), message);
    held_messages.clear();

    // Closing the main window ends the program, whatever other windows are open.
    qt_->setQuitOnLastWindowClosed(false);
    QFont::insertSubstitution("MS Sans Serif", "Liberation Sans");
    // The desktop matches the windows to the menu entry by this name.
    QGuiApplication::setDesktopFileName(TRAMZEL_APP_ID);

    signal_wakeup = std::make_unique<Wakeup>(signal_fd, [] { Application->Terminate(); });
    hand_off_wakeup = std::make_unique<Wakeup>(new_eventfd(), [] { platform::hand_offs().run_pending(); });
    platform::hand_offs().set_waker([fd = hand_off_wakeup->fd()] { Wakeup::wake(fd); });
}

void TApplication::AdoptForm(std::unique_ptr<TForm> form)
{
    forms_.push_back(std::move(form));
}

void TApplication::Run()
{
    if (terminated_ || forms_.empty())
        return;
    forms_.front()->Show();
    // A loop of its own, which Terminate ends alone: QCoreApplication::exit would also refuse
    // every event loop started after it, such as a test's next wait.
    QEventLoop loop;
    main_loop_ = &loop;
    loop.exec();
    main_loop_ = nullptr;
}

void TApplication::ProcessMessages()
{
    QCoreApplication::processEvents();
}

void TApplication::Terminate()
{
    terminated_ = true;
    if (main_loop_)
        main_loop_->exit(0);
}

void TApplication::HandleException()
{
    try {
        throw;
    } catch (const EAbort&) {
    } catch (const std::exception& error) {
        ShowException(error.what());
    } catch (...) {
        ShowException("");
    }
}

void TApplication::ShowException(const std::string& message)
{
    std::string text = message;
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.')
        text += '.';
    if (MessageSink)
        MessageSink(Title, text);
    else if (qt_)
        QMessageBox::critical(nullptr, platform::to_unicode(Title), platform::to_unicode(text));
    else
        std::fprintf(stderr, "%s: %s\n", Title.c_str(), text.c_str());
}

void TApplication::DestroyForms()
{
    while (!forms_.empty()) {
        forms_.back()->BeforeDestruction();
        forms_.pop_back();
    }
}

void TApplication::ResetTerminatedForTesting()
{
    terminated_ = false;
}

bool TApplication::GetTerminated() const
{
    return terminated_;
}

TForm* TApplication::GetMainForm() const
{
    return forms_.empty() ? nullptr : forms_.front().get();
}
