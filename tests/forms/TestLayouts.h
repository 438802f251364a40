// The layer's own test layout (platform/testing/TTestForm.ui): the layout itself, and a copy
// under another name that binds an event the button does not have.
#pragma once

#include "platform/Layout.h"

#include <vector>

std::vector<platform::WindowLayout> test_window_layouts();
