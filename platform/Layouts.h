// The program's compiled window layouts, looked up by name.
#pragma once

#include <string>

class QWidget;

namespace platform {

// Builds the layout `name` on `form`; throws when there is no layout of that name.
void setup_layout(const std::string& name, QWidget* form);

} // namespace platform
