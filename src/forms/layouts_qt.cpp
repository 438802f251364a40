// The layouts for the Qt backend: each description, with uic's code that builds the window.
#include "forms/Layouts.h"

#include "platform/qt/NativeWindow.h"
#include "program_layouts.h"
#include "ui_Unit1.h"
#include "ui_Unit3.h"
#include "ui_Unit4.h"

std::vector<platform::WindowLayout> program_window_layouts()
{
    return {
        {program_layouts::TForm1(), [](platform::NativeWindow& window) { Ui::TForm1().setupUi(&window); }},
        {program_layouts::TForm3(), [](platform::NativeWindow& window) { Ui::TForm3().setupUi(&window); }},
        {program_layouts::TForm4(), [](platform::NativeWindow& window) { Ui::TForm4().setupUi(&window); }},
    };
}
