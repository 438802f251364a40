#include "platform/Application.h"

#include "platform/Abort.h"
#include "platform/Codec.h"
#include "platform/Display.h"
#include "platform/EndRequests.h"
#include "platform/ErrorDisplay.h"
#include "platform/Form.h"
#include "platform/HandOff.h"

#include <QApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QFont>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QTimer>
#include <QTranslator>
#include <cstdio>
#include <filesystem>

TApplication* Application = nullptr;

namespace {

std::string executable_path()
{
    std::error_code error;
    auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string("tramzel") : path.string();
}

QIcon program_icon()
{
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128, 256})
        icon.addFile(QString(":/icons/hicolor/%1x%1/tramzel.png").arg(size));
    return icon;
}

} // namespace

void platform::show_exception()
{
    Application->HandleException();
}

TApplication::TApplication()
    : Title(QFileInfo(QString::fromStdString(executable_path())).completeBaseName().toStdString())
{
    Application = this;
    platform::catch_end_requests(end_request_wakeup_);
}

TApplication::~TApplication()
{
    DestroyForms();
    platform::hand_offs().set_waker(nullptr);
    platform::ignore_end_requests();
    platform::close_display(std::move(qt_));
    Application = nullptr;
}

void TApplication::Initialize()
{
    qt_ = platform::open_display(Title);

    // Closing the main window ends the program, whatever other windows are open.
    qt_->setQuitOnLastWindowClosed(false);
    QFont::insertSubstitution("MS Sans Serif", "Liberation Sans");
    // Every text of the windows is Russian, so the few that Qt adds itself (an edit box's
    // context menu, the error box's button) are too, whatever the user's locale.
    auto* russian = new QTranslator(qt_.get());
    if (russian->load(QLocale(QLocale::Russian), "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        qt_->installTranslator(russian);
    // The desktop matches the windows to the menu entry by this name: the application ID on
    // Wayland, the class of WM_CLASS on X11.
    QGuiApplication::setDesktopFileName(TRAMZEL_APP_ID);
    QCoreApplication::setApplicationName(TRAMZEL_APP_ID);
    QGuiApplication::setWindowIcon(program_icon());

    end_request_wakeup_.Watch([this] { Terminate(); });
    hand_off_wakeup_.Watch([] { platform::hand_offs().run_pending(); });
    // Whether calls come or not: a worker starved on the UI thread's processor makes none.
    auto* share_check = new QTimer(qt_.get());
    QObject::connect(share_check, &QTimer::timeout, [] { platform::hand_offs().check_processor_share(); });
    share_check->start(5);
    platform::hand_offs().set_waker([this] { hand_off_wakeup_.Wake(); });
}

void TApplication::AdoptForm(std::unique_ptr<TForm> form)
{
    if (forms_.empty())
        form->OnCloseEndsProgram = [this] { Terminate(); };
    forms_.push_back(std::move(form));
}

void TApplication::Run()
{
    if (terminated_ || forms_.empty())
        return;
    forms_.front()->Show();
    platform::WindowWatch watch(*forms_.front()->Widget(), [this](QWidget& window) {
        for (auto& form : forms_) {
            if (form->Widget() == &window)
                form->WindowDestroyed();
        }
    });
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
