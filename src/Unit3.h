// The About window: who wrote the program and how to reach them. Created hidden at start-up,
// opened from the main window (Unit1), hidden again when closed, alive until the program ends.
#pragma once

#include "platform/Form.h"

class TForm3 : public TForm {
public:
    TMemo* Memo1;

    explicit TForm3(TComponent* Owner);
};

extern TForm3* Form3;
