// Requests to end the program from outside it: SIGTERM (a session logging out), SIGINT (Ctrl+C
// in a terminal) and SIGHUP (the terminal closing). Each wakes the UI thread, which then closes
// the program as the main window's close button does.
#pragma once

namespace platform::qt {

class Wakeup;

// From now on a request wakes `wakeup`; the one before stops being woken.
void wake_on_end_requests(const Wakeup& wakeup);
// From now on a request is ignored: the program is ending anyway, and `wakeup` is going.
void ignore_end_requests();

} // namespace platform::qt
