/*
 * Builds a fresh pair of layouts on each call: the plain test layout, and a renamed copy whose
 * Button1 also binds OnChange.
 */
#include "TestLayouts.h"

#include "test_layouts.h"

std::vector<platform::WindowLayout> test_window_layouts()
{
    platform::WindowLayout stray{test_layouts::TTestForm()};
    stray.description.name = "TTestFormStrayEvent";
    for (platform::LayoutControl& control : stray.description.controls) {
        if (control.name == "Button1")
            control.events.push_back({"OnChange", "Button1Click"});
    }
    return {{test_layouts::TTestForm()}, stray};
}
