// The silent abort: an exception that unwinds like any other but that the application's error
// display never shows. The tick raises it to end the worker once the program is closing.
#pragma once

#include <exception>

class EAbort : public std::exception {
public:
    const char* what() const noexcept override { return "Operation aborted"; }
};

[[noreturn]] inline void Abort()
{
    throw EAbort();
}
