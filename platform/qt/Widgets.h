// The Qt widgets behind the layer's windows and controls, for tests that drive them as Qt does.
#pragma once

#include "platform/Controls.h"
#include "platform/Form.h"

#include <QWidget>

namespace platform::qt {

QWidget* widget_of(const TControl* control);
QWidget* widget_of(const TForm* form);

} // namespace platform::qt
