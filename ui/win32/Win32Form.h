// The backend's windows, made from the layouts.
#pragma once

#include "ui/win32/State.h"

#include <functional>
#include <memory>

namespace platform::win32 {

// The window of `layout`, hidden, in the class `state.form_class` of form_procedure.
std::unique_ptr<FormPeer> make_form(State& state, const WindowLayout& layout, std::function<void()> close_requested);

LRESULT CALLBACK form_procedure(HWND window, UINT message, WPARAM w, LPARAM l);

// The window of a form that make_form made (for tests, which drive the windows as a person does).
HWND window_of(const FormPeer& form);

} // namespace platform::win32
