// What a window needs of whoever owns it (the application): its layout, the backend's half of
// the application, which makes the window's, and where an error at a boundary of the window or
// of one of its controls is shown. A form and its controls know their owner by this alone.
#pragma once

#include <string>

namespace platform {

class ApplicationPeer;
struct WindowLayout;

class FormOwner {
public:
    // The layout for the form class `name`; throws when there is none.
    virtual const WindowLayout& Layout(const std::string& name) const = 0;
    virtual ApplicationPeer& Peer() const = 0;
    // Shows the exception being handled, as the owner shows errors. Call it from a catch block.
    virtual void HandleException() = 0;

protected:
    ~FormOwner() = default;
};

} // namespace platform
