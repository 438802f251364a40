// The Qt backend's windows and controls: a window built by the layout's uic code, and its
// controls' widgets found by name.
#pragma once

#include "platform/Backend.h"

class QWidget;

namespace platform::qt {

std::unique_ptr<FormPeer> make_form(const WindowLayout& layout, std::function<void()> close_requested);
// The window of a form that make_form made, and the widget of one of its controls.
QWidget* window_of(const FormPeer& form);
QWidget* widget_of(const ControlPeer& control);

} // namespace platform::qt
