// The Qt backend's windows and controls, each widget made and set from the window's layout.
#pragma once

#include "ui/Backend.h"

class QWidget;

namespace platform::qt {

// `fonts`: the program's word on the fonts the layout names.
std::unique_ptr<FormPeer> make_form(const WindowLayout& layout, std::function<void()> close_requested,
    const std::vector<FontStandIn>& fonts = {});
// The window of a form that make_form made, and the widget of one of its controls.
QWidget* window_of(const FormPeer& form);
QWidget* widget_of(const ControlPeer& control);

} // namespace platform::qt
