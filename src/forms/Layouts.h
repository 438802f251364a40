// The program's window layouts, as the backend it is built with needs them.
#pragma once

#include "platform/Layout.h"

#include <vector>

std::vector<platform::WindowLayout> program_window_layouts();
