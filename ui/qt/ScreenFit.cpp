// A window kept on the screen it is shown on.
#include "ui/qt/ScreenFit.h"

#include "ui/Fit.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace platform::qt {

namespace {

Rect rect_of(const QRect& rect)
{
    return {rect.x(), rect.y(), rect.width(), rect.height()};
}

void fit_on_screen(QWidget& window)
{
    const QRect frame = window.frameGeometry();
    const QScreen* screen = QGuiApplication::screenAt(frame.center());
    if (!screen)
        screen = window.screen();
    if (!screen)
        return;
    const Point place = fitted_place(rect_of(frame), rect_of(screen->availableGeometry()));
    if (place.x != frame.x() || place.y != frame.y())
        window.move(place.x, place.y);
}

// A window manager frames a window only once it is first mapped, so the first fit knows only
// the client area: this fits the window once more when its frame is first known (the manager
// then moves the window into its frame).
class FitWhenFramed : public QObject {
public:
    explicit FitWhenFramed(QWidget& window) : QObject(&window), window_(window) { window.installEventFilter(this); }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Move && window_.frameGeometry() != window_.geometry()) {
            window_.removeEventFilter(this);
            fit_on_screen(window_);
            deleteLater();
        }
        return false;
    }

private:
    QWidget& window_;
};

} // namespace

void ScreenFit::showing()
{
    if (window_.isVisible())
        return;
    fit_on_screen(window_);
    if (!framed_once_ && window_.frameGeometry() == window_.geometry())
        new FitWhenFramed(window_);
    framed_once_ = true;
}

} // namespace platform::qt
