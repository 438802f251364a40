// A window of the Qt backend: the widget a form's controls stand on.
#include "ui/qt/FormWindow.h"

#include <QCloseEvent>

namespace platform::qt {

void FormWindow::forget_destroyed_window()
{
    const QPoint place = pos();
    destroy(true, true);
    hide();
    move(place);
}

void FormWindow::closeEvent(QCloseEvent* event)
{
    event->ignore();
    close_requested_();
}

} // namespace platform::qt
