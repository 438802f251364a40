// The Qt backend's windows, each built from its layout's description, and a way to their
// widgets and their controls'.
#pragma once

#include "ui/Backend.h"
#include "ui/qt/Controls.h"

class QWidget;

namespace platform::qt {

// `fonts`: the program's word on the fonts the layout names.
std::unique_ptr<FormPeer> make_form(const WindowLayout& layout, std::function<void()> close_requested,
    const std::vector<FontStandIn>& fonts);
// The window of a form that make_form made (and, from Controls.h, widget_of: the widget of one
// of its controls).
QWidget* window_of(const FormPeer& form);

} // namespace platform::qt
