// The Win32 backend builds the test window from its description.
#include "forms/TestLayouts.h"

std::vector<platform::WindowLayout> test_window_layouts()
{
    return test_window_layouts_built_by(nullptr);
}
