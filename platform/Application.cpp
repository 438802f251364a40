#include "platform/Application.h"

#include "platform/Abort.h"
#include "platform/Codec.h"
#include "platform/Form.h"
#include "platform/HandOff.h"

#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QFont>
#include <QMessageBox>
#include <QSocketNotifier>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sys/socket.h>
#include <unistd.h>

TApplication* Application = nullptr;

namespace {

// Receives the event a worker posts when it hands a call over, and runs the pending calls.
class HandOffReceiver : public QObject {
public:
    bool event(QEvent* event) override
    {
        if (event->type() != QEvent::User)
            return QObject::event(event);
        platform::hand_offs().run_pending();
        return true;
    }
};

HandOffReceiver* hand_off_receiver = nullptr;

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

void start_up_message(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtFatalMsg) {
        const char* display = std::getenv("DISPLAY");
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        std::fprintf(stderr, "%s: cannot open a display (DISPLAY=%s, WAYLAND_DISPLAY=%s), so no window can be shown\n",
            Application->Title.c_str(), display ? display : "unset", wayland ? wayland : "unset");
        std::_Exit(1);
    }
    (void)context;
    held_messages.emplace_back(type, message);
}

// A request to end (the session logging out, Ctrl+C in a terminal) closes the program as the
// main window's close button does. The signal handler may only write to a socket; the UI thread
// reads it and terminates.
int signal_socket[2] = {-1, -1};

void on_signal(int)
{
    char byte = 1;
    [[maybe_unused]] auto written = ::write(signal_socket[0], &byte, 1);
}

void terminate_on_signals()
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signal_socket) != 0)
        return;
    auto* notifier = new QSocketNotifier(signal_socket[1], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
        char byte;
        [[maybe_unused]] auto read = ::read(signal_socket[1], &byte, 1);
        Application->Terminate();
    });
    struct sigaction action = {};
    action.sa_handler = on_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaction(signal, &action, nullptr);
}

} // namespace

TApplication::TApplication()
    : Title(QFileInfo(QString::fromStdString(executable_path())).completeBaseName().toStdString())
{
    Application = this;
}

TApplication::~TApplication()
{
    DestroyForms();
    platform::hand_offs().set_waker(nullptr);
    delete hand_off_receiver;
    hand_off_receiver = nullptr;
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

    terminate_on_signals();
    hand_off_receiver = new HandOffReceiver;
    platform::hand_offs().set_waker([] {
        QCoreApplication::postEvent(hand_off_receiver, new QEvent(QEvent::User));
    });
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
    QApplication::exec();
}

void TApplication::ProcessMessages()
{
    QCoreApplication::processEvents();
}

void TApplication::Terminate()
{
    terminated_ = true;
    QCoreApplication::exit(0);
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
    while (!forms_.empty())
        forms_.pop_back();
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
