// The control peers of the Qt backend: the widget of each kind of control, made bare by its
// window, and the peer that sets it from the control's layout and tells the layer its events.
#pragma once

#include "ui/Backend.h"

#include <memory>

class QWidget;

namespace platform::qt {

// The widget of a control of `kind`, made on `window` with nothing of its layout applied.
QWidget* make_widget(ControlKind kind, QWidget* window);

// The peer of `control` over `widget`, which make_widget made for it; the peer goes before the
// widget does, which its window owns.
std::unique_ptr<EditPeer> make_edit(QWidget* widget, const LayoutControl& control, ControlCallbacks callbacks);
std::unique_ptr<TrackBarPeer> make_track_bar(QWidget* widget, const LayoutControl& control, ControlCallbacks callbacks);
std::unique_ptr<ButtonPeer> make_button(QWidget* widget, const LayoutControl& control, ControlCallbacks callbacks);

// The widget of a peer that one of these made.
QWidget* widget_of(const ControlPeer& control);

} // namespace platform::qt
