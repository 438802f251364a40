// The layouts for the Win32 backend, which builds each window from its description.
#include "forms/Layouts.h"

#include "program_layouts.h"

std::vector<platform::WindowLayout> program_window_layouts()
{
    return {{program_layouts::TForm1()}, {program_layouts::TForm3()}, {program_layouts::TForm4()}};
}
