// The program and its display: opening it, and going when it goes. Without a display there is
// nothing to show, so each of these ends the program with one line on standard error and exit
// code 1: no display to open at start-up, the connection to it breaking (the server ending, or
// closing the connection), and the main window destroyed by another program.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QApplication;
class QWidget;

namespace platform::qt {

struct State;

// Opens the display for `program` (the name its messages start with), Qt taking its own options
// from `arguments`; where there is none, the line ends with `advice`, what to do instead. Qt's
// messages of the start-up are held back until it has succeeded, so that a failed start prints
// one line only. From then on until close_display, the connection breaking ends the program as
// above. `state` outlives the application object.
std::unique_ptr<QApplication> open_display(
    State& state, const std::string& program, const std::vector<std::string>& arguments, const std::string& advice);
void close_display(State& state, std::unique_ptr<QApplication> qt);

// While it lives, ends the program as above when another program destroys `main_window`, and
// calls `lost` with any other window of the program that another program destroys.
class WindowWatch {
public:
    WindowWatch(const QWidget& main_window, std::function<void(QWidget& window)> lost);
    ~WindowWatch();
    WindowWatch(const WindowWatch&) = delete;
    WindowWatch& operator=(const WindowWatch&) = delete;

private:
    class Filter;
    std::unique_ptr<Filter> filter_;
};

} // namespace platform::qt
