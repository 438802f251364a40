// What the Qt backend does differently on Wayland.
#include "ui/qt/Wayland.h"

#include <QGuiApplication>
#include <QWidget>

namespace platform::qt {

bool on_wayland()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void fix_size(QWidget& window)
{
    // xdg-shell requires a maximised window to draw exactly the configured size, and weston
    // maximises any window on its key (Super+Shift+M), whatever the window's size limits, and
    // disconnects one that draws another size. Qt 6.4 holds the configured size within the
    // window's maximum, and asking to leave the state does not help: weston, already counting
    // the window maximised, sends no new state before the next frame, which it refuses. So on
    // Wayland the window keeps its size as its minimum only.
    if (on_wayland())
        window.setMinimumSize(window.size());
    else
        window.setFixedSize(window.size());
}

} // namespace platform::qt
