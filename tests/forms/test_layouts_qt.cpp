#include "forms/TestLayouts.h"

#include "platform/qt/NativeWindow.h"
#include "test_layouts.h"
#include "ui_TTestForm.h"

std::vector<platform::WindowLayout> test_window_layouts()
{
    auto build = [](platform::NativeWindow& window) { Ui::TTestForm().setupUi(&window); };
    platform::WindowLayout stray{test_layouts::TTestForm(), build};
    stray.description.name = "TTestFormStrayEvent";
    for (platform::LayoutControl& control : stray.description.controls) {
        if (control.name == "Button1")
            control.events.push_back({"OnChange", "Button1Click"});
    }
    return {{test_layouts::TTestForm(), build}, stray};
}
