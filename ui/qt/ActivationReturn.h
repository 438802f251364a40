// The activation given back when a window goes, as Windows gives it to an owned window's owner:
// the window that was active when this one opened is activated again, if none of the program's
// windows is active once this one is hidden. On an X server without a window manager nothing
// else does it: X hands the keyboard to the root window, no window of the program is active,
// and the window keys (which work only in the active window) stop working.
#pragma once

#include <QPointer>
#include <QWidget>

namespace platform::qt {

class ActivationReturn {
public:
    explicit ActivationReturn(QWidget& window) : window_(window) {}

    // Just before the window is shown, while it is hidden still.
    void opening();
    // Hides the window, and gives the activation back if it was shown.
    void hide();

private:
    QWidget& window_;
    QPointer<QWidget> active_before_;
};

} // namespace platform::qt
