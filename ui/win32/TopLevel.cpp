// The window classes and the session's end of the backend's top-level windows.
#include "ui/win32/TopLevel.h"

#include "ui/win32/Text.h"

#include <cstdlib>

namespace platform::win32 {

namespace {

// The session is ending, and the system ends the process as soon as the window told of it
// returns: the program ends here and now, as when its main window is closed, and with the same
// exit code. Any of the program's windows may be the one told first.
void end_with_the_session(State& state)
{
    // The first window told runs the end; one told while it runs leaves it to that.
    if (state.ending)
        return;
    state.ending = true;
    if (state.session_ending)
        state.session_ending();
    std::exit(0);
}

} // namespace

bool register_window_class(const State& state, const std::u16string& name, WNDPROC procedure)
{
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof window_class;
    window_class.lpfnWndProc = procedure;
    window_class.hInstance = state.instance;
    window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    window_class.lpszClassName = wide(name);
    return RegisterClassExW(&window_class) != 0;
}

bool answer_session_end(State& state, UINT message, WPARAM w, LRESULT& answer)
{
    switch (message) {
    case WM_QUERYENDSESSION:
        answer = TRUE;
        return true;
    case WM_ENDSESSION:
        if (w)
            end_with_the_session(state);
        answer = 0;
        return true;
    default:
        return false;
    }
}

} // namespace platform::win32
