// The Qt backend's state, and the one place it is reached from.
#include "ui/qt/State.h"

#include <stdexcept>

namespace platform::qt {

namespace {

State* current = nullptr;

} // namespace

State::State()
{
    if (current)
        throw std::logic_error("the Qt backend has an application already");
    current = this;
}

State::~State()
{
    current = nullptr;
}

State* state()
{
    return current;
}

} // namespace platform::qt
