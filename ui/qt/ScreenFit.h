// A window kept on the screen it is shown on: moved, frame and all, onto the screen its middle
// is on (ui/Fit.h) each time it is shown, and once more when a window manager first frames it.
#pragma once

class QWidget;

namespace platform::qt {

class ScreenFit {
public:
    explicit ScreenFit(QWidget& window) : window_(window) {}

    // Just before the window is shown; it is moved only if it is hidden still.
    void showing();

private:
    QWidget& window_;
    bool framed_once_ = false;
};

} // namespace platform::qt
