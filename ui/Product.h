// What a program tells the layer about itself: the layer knows no product of its own.
#pragma once

#include "ui/FontRequest.h"
#include "ui/Layout.h"

#include <string>
#include <vector>

namespace platform {

struct Product {
    // The program's name, for its messages where it cannot tell its own file's name.
    std::string name;
    // What a person calls the program, in UTF-8: assistive technology tells them this name.
    std::string display_name;
    // The name the desktop knows the program's windows by: the application ID (reverse DNS),
    // which is also the name of its desktop file.
    std::string application_id;
    // The program's icon, by the name the backend finds it under among the program's resources.
    std::string icon;
    // The fonts the layouts name, each with what stands in for it where the system lacks it.
    std::vector<FontStandIn> fonts;
    // What to do instead, said after "cannot open a display" when there is none.
    std::string without_display;
    // The windows' layouts, looked up by the form's class name.
    std::vector<WindowLayout> layouts;
};

} // namespace platform
