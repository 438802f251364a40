// The Qt backend's application: Qt's application object, its event loop, the wakes from other
// threads and from signal handlers, and the error box.
//
// What the Qt 6 backend (Linux, on X11 and Wayland) carries:
// - Of the layout (ui/Layout.h, built in QtForm.cpp and Controls.cpp), every field: the window's size,
//   place, caption, font, colour, single border (a fixed size) and title-bar buttons; each
//   control's kind (LineWidget, MemoWidget, TrackBarWidget, QPushButton, QToolButton, QCheckBox,
//   RadioWidget), place, font, colours, visibility, accessible name (read by AT-SPI), focus,
//   text and check, a speed button's flatness, a memo's Tab, wrapping and scroll bars, a track
//   bar's range, position, steps, ticks and selection; the stacking order and the tab order.
//   A field set on a kind of control that cannot show it (a track bar's text, an edit box's
//   range) refuses the window, by the control's and the field's names, when it is built.
// - Of the backend's API (ui/Backend.h), all of it: the display opened or one line where
//   there is none; windows and their close requests; the controls and their callbacks; single
//   shot timers; the event loop and processing what is pending; wakes from any thread and from
//   signal handlers (an eventfd); requests to end by SIGTERM, SIGINT and SIGHUP; the error box;
//   the program ending with one line when the display goes or another program destroys the main
//   window.
// What it does not, and why:
// - `session_ending` is never called: a Linux desktop ends a session by SIGTERM to its
//   programs, which arrives as `end_requested`.
// - Geometry is not scaled by the screen's dpi here: Qt scales a whole window itself
//   (QT_SCALE_FACTOR, the screen's device pixel ratio), the layout's pixels being Qt's.
// - On Wayland a window that asks for close alone draws a title bar of its own (Qt's would
//   offer minimise and maximise, which a fixed window cannot honour there).
// - On Wayland a single border is a minimum size only (ui/qt/Wayland.cpp): a compositor
//   may maximise any window, and the window must then take the size it is given.
#include "ui/BackendEntry.h"

#include "text/Codec.h"
#include "ui/qt/Accessibility.h"
#include "ui/qt/Display.h"
#include "ui/qt/EndRequests.h"
#include "ui/qt/FormWindow.h"
#include "ui/qt/QtForm.h"
#include "ui/qt/State.h"
#include "ui/qt/Text.h"
#include "ui/qt/Wakeup.h"

#include <QApplication>
#include <QEventLoop>
#include <QFont>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QTimer>
#include <QTranslator>
#include <cstdio>

namespace platform::qt {

namespace {

// The icon in the sizes the program's resources hold it in (:/icons/hicolor/NxN/<name>.png).
QIcon program_icon(const std::string& name)
{
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128, 256})
        icon.addFile(QString(":/icons/hicolor/%1x%1/%2.png").arg(size).arg(QString::fromStdString(name)));
    return icon;
}

class SingleShotTimer : public Timer {
public:
    explicit SingleShotTimer(std::function<void()> fired)
    {
        timer_.setSingleShot(true);
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, std::move(fired));
    }

    void start(int ms) override { timer_.start(ms); }
    void stop() override { timer_.stop(); }
    bool active() const override { return timer_.isActive(); }

private:
    QTimer timer_;
};

class Application : public ApplicationPeer {
public:
    Application(const Product& product, const std::string& title, ApplicationCallbacks callbacks)
        : product_(product), title_(title), callbacks_(std::move(callbacks))
    {
        wake_on_end_requests(end_request_wakeup_);
    }

    ~Application() override
    {
        ignore_end_requests();
        close_display(state_, std::move(qt_));
    }

    void open_display(const std::vector<std::string>& arguments) override
    {
        qt_ = qt::open_display(state_, title_, arguments, product_.without_display);
        describe_for_assistive_technology(state_, QString::fromStdString(product_.display_name));
        // Closing the main window ends the program, whatever other windows are open.
        qt_->setQuitOnLastWindowClosed(false);
        // Qt tries a family's substitutes only where it lacks the family.
        for (const FontStandIn& font : product_.fonts) {
            if (!font.substitute.empty())
                QFont::insertSubstitution(QString::fromStdString(font.family), QString::fromStdString(font.substitute));
        }
        // Every text of the windows is Russian, so the few that Qt adds itself (an edit box's
        // context menu, the error box's button) are too, whatever the user's locale.
        auto* russian = new QTranslator(qt_.get());
        if (russian->load(QLocale(QLocale::Russian), "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            qt_->installTranslator(russian);
        // The desktop matches the windows to the menu entry by this name: the application ID on
        // Wayland, the class of WM_CLASS on X11.
        QGuiApplication::setDesktopFileName(QString::fromStdString(product_.application_id));
        QCoreApplication::setApplicationName(QString::fromStdString(product_.application_id));
        QGuiApplication::setWindowIcon(program_icon(product_.icon));

        end_request_wakeup_.watch([this] { callbacks_.end_requested(); });
        wakeup_.watch([this] { callbacks_.woken(); });
    }


    std::unique_ptr<FormPeer> form(const WindowLayout& layout, std::function<void()> close_requested) override
    {
        return make_form(layout, std::move(close_requested), product_.fonts);
    }

    std::unique_ptr<Timer> timer(std::function<void()> fired) override
    {
        return std::make_unique<SingleShotTimer>(std::move(fired));
    }

    void run(FormPeer& main_window) override
    {
        WindowWatch watch(*window_of(main_window), [](QWidget& window) {
            if (auto* lost = dynamic_cast<FormWindow*>(&window))
                lost->forget_destroyed_window();
        });
        // A loop of its own, which quit() ends alone: QCoreApplication::exit would also refuse
        // every event loop started after it, such as a test's next wait.
        QEventLoop loop;
        main_loop_ = &loop;
        loop.exec();
        main_loop_ = nullptr;
    }

    void quit() override
    {
        if (main_loop_)
            main_loop_->exit(0);
    }

    void process_events() override { QCoreApplication::processEvents(); }

    void wake() noexcept override { wakeup_.wake(); }

    void show_error(const std::string& title, const std::string& message) override
    {
        if (qt_)
            QMessageBox::critical(nullptr, to_qstring(to_unicode(title)), to_qstring(to_unicode(message)));
        else
            std::fprintf(stderr, "%s: %s\n", title.c_str(), message.c_str());
    }

    void tell(const std::string&, const std::string& text) override
    {
        const QByteArray bytes = to_qstring(to_unicode(text)).toUtf8();
        std::fwrite(bytes.data(), 1, static_cast<std::size_t>(bytes.size()), stdout);
        std::fflush(stdout);
    }

private:
    // First, so that it outlives everything of Qt's.
    State state_;
    const Product& product_;
    std::string title_;
    ApplicationCallbacks callbacks_;
    // A request to end, and a worker with a call to hand over, wake the UI thread through these.
    Wakeup end_request_wakeup_;
    Wakeup wakeup_;
    std::unique_ptr<QApplication> qt_;
    QEventLoop* main_loop_ = nullptr; // while run() runs
};

} // namespace

} // namespace platform::qt

std::unique_ptr<platform::ApplicationPeer> platform::make_application_peer(
    const Product& product, const std::string& title, ApplicationCallbacks callbacks)
{
    return std::make_unique<qt::Application>(product, title, std::move(callbacks));
}
