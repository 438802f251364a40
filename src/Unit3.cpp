/*
 * Binds the window's memo and registers no handlers of its own.
 */
#include "Unit3.h"

TForm3* Form3;

TForm3::TForm3(TComponent* Owner) : TForm(Owner, "TForm3")
{
    Bind(Memo1, "Memo1");
    BindEvents();
}
