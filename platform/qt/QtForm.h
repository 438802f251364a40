// The Qt backend's windows and controls: a window built by the layout's uic code, and its
// controls' widgets found by name.
#pragma once

#include "platform/Backend.h"

namespace platform {

class NativeWindow;

namespace qt {

std::unique_ptr<FormPeer> make_form(const WindowLayout& layout, std::function<void()> close_requested);
// The window of a form that make_form made.
NativeWindow* window_of(FormPeer& form);

} // namespace qt

} // namespace platform
