// The Qt widgets behind the layer's windows and controls, for tests (and the benchmark) that
// drive them as Qt does.
#pragma once

#include "platform/Controls.h"
#include "platform/Form.h"
#include "ui/qt/QtForm.h"

#include <QWidget>

namespace platform::qt {

inline QWidget* widget_of(const TControl* control)
{
    return widget_of(control->Peer());
}

inline QWidget* widget_of(const TForm* form)
{
    return window_of(form->Peer());
}

} // namespace platform::qt
