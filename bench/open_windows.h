// The program's windows, opened offscreen as the program's entry opens them, for the
// benchmark and the soak run. `application` must live until they are done.
#pragma once

#include "src/Product.h"
#include "src/Unit1.h"
#include "src/Unit3.h"
#include "src/Unit4.h"
#include "platform/Application.h"

#include <cstdlib>

inline void open_windows()
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    Application->Initialize();
    Application->CreateForm(Form1);
    Application->CreateForm(Form3);
    Application->CreateForm(Form4);
    Form1->Show();
}
