// The layer's own test layout (TTestForm.ui beside it): the layout itself, and a copy
// under another name that binds an event the button does not have.
#pragma once

#include "ui/Layout.h"

#include <vector>

std::vector<platform::WindowLayout> test_window_layouts();
