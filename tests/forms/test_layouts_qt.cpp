// The Qt backend builds the test window with uic's code.
#include "forms/TestLayouts.h"

#include "platform/qt/NativeWindow.h"
#include "ui_TTestForm.h"

std::vector<platform::WindowLayout> test_window_layouts()
{
    return test_window_layouts_built_by([](platform::NativeWindow& window) { Ui::TTestForm().setupUi(&window); });
}
