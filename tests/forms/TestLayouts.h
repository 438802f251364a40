// The layer's own test layout (platform/testing/TTestForm.ui), for the backend the tests are
// built with: the layout itself, and a copy under another name that binds an event the button
// does not have.
#pragma once

#include "platform/Layout.h"

#include <vector>

std::vector<platform::WindowLayout> test_window_layouts();
// The same, each window built by `build` (null: from its description).
std::vector<platform::WindowLayout> test_window_layouts_built_by(void (*build)(platform::NativeWindow&));
