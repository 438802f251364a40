// What each of the backend's top-level windows, the program's and the hidden one, has alike: a
// window class of the product's, and one answer to the session's end.
#pragma once

#include "ui/win32/State.h"

#include <windows.h>

#include <string>

namespace platform::win32 {

// Registers the window class `name`, whose windows `procedure` serves; gives whether the system
// took it.
bool register_window_class(const State& state, const std::u16string& name, WNDPROC procedure);

// WM_QUERYENDSESSION and WM_ENDSESSION, as every top-level window of the program answers them:
// gives whether `message` was one of them, with the answer in `answer`.
bool answer_session_end(State& state, UINT message, WPARAM w, LRESULT& answer);

} // namespace platform::win32
