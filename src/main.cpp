// Tramzel: an endless stream of random characters in a strip that moves to the left.
#include "Product.h"
#include "Unit1.h"
#include "Unit3.h"
#include "Unit4.h"
#include "platform/Application.h"

int main()
{
    TApplication application(tramzel_product()); // owns the windows until the end of main
    try {
        Application->Initialize();
        Application->CreateForm(Form1);
        Application->CreateForm(Form3);
        Application->CreateForm(Form4);
        Application->Run();
    } catch (...) {
        Application->HandleException();
    }
    return 0;
}
