// Tramzel: an endless stream of random characters in a strip that moves to the left.
#include "Product.h"
#include "Unit1.h"
#include "Unit3.h"
#include "Unit4.h"
#include "platform/Application.h"

#include <string>

namespace {

const char usage[] =
    "usage: tramzel [--help | --version]\n"
    "Opens Tramzel's window: a strip of about 100 random characters that moves to the left as\n"
    "new ones arrive at its right end. It reads no file or setting; other arguments are ignored.\n"
    "  --help, -h, /?  show this and end\n"
    "  --version       show the version and end\n";

// What the command line asks to be told instead of the window (the first such argument wins),
// or nothing.
std::string told_instead()
{
    for (int i = 1; i <= ParamCount(); ++i) {
        const std::string argument = ParamStr(i);
        if (argument == "--help" || argument == "-h" || argument == "/?")
            return usage;
        if (argument == "--version")
            return std::string("tramzel ") + TRAMZEL_VERSION + "\n";
    }
    return "";
}

} // namespace

int main(int argc, char* argv[])
{
    TApplication application(tramzel_product(), argc, argv); // owns the windows until the end of main
    try {
        if (const std::string text = told_instead(); !text.empty()) {
            Application->Tell(text);
            return 0;
        }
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
