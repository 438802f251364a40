// Where the application shows its errors, when not in the backend's message box. Windows and
// controls never see it: they hand an exception that reaches one of their boundaries with the
// toolkit to the application that owns them, which shows it here.
#pragma once

#include <string>

namespace platform {

// Shows one error (a test's display keeps what would be shown).
class ErrorDisplay {
public:
    virtual ~ErrorDisplay() = default;
    // `title` and `message` are Windows-1251.
    virtual void Show(const std::string& title, const std::string& message) = 0;
};

} // namespace platform
