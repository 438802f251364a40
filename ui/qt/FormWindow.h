// A window of the Qt backend: the widget a form's controls stand on, which hands its close
// button to the form.
#pragma once

#include <QWidget>
#include <functional>

namespace platform::qt {

class FormWindow : public QWidget {
public:
    explicit FormWindow(std::function<void()> close_requested) : close_requested_(std::move(close_requested)) {}

    // Another program destroyed the window: Qt would go on using the window the server no
    // longer has, and show nothing. It is hidden, and the next show makes it anew, controls,
    // texts and place as they were.
    void forget_destroyed_window();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    std::function<void()> close_requested_;
};

} // namespace platform::qt
