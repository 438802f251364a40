// The activation given back to the window that was active when a window opened.
#include "ui/qt/ActivationReturn.h"

#include <QApplication>

namespace platform::qt {

void ActivationReturn::opening()
{
    if (window_.isVisible())
        return;
    QWidget* active = QApplication::activeWindow();
    active_before_ = active != &window_ ? active : nullptr;
}

void ActivationReturn::hide()
{
    if (!window_.isVisible())
        return;
    window_.hide();
    // Qt goes on calling the hidden window active until the X server has said otherwise.
    QWidget* active = QApplication::activeWindow();
    if (active && active != &window_)
        return;
    if (active_before_ && active_before_->isVisible())
        active_before_->activateWindow();
}

} // namespace platform::qt
