// Where the application's errors are shown, and where an exception that reaches a boundary with
// the toolkit (a control's event, a window's destroy handler) goes. Controls and forms need no
// more of the application than this.
#pragma once

#include <string>

namespace platform {

// Shows one error. The application shows errors in the backend's message box unless it is
// given a display of another kind (tests keep what would be shown).
class ErrorDisplay {
public:
    virtual ~ErrorDisplay() = default;
    // `title` and `message` are Windows-1251.
    virtual void Show(const std::string& title, const std::string& message) = 0;
};

// Shows the exception being handled as the application's error display does; the silent
// abort shows nothing. Call it from a catch block.
void show_exception();

} // namespace platform
