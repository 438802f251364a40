// Where an exception that reaches a boundary with Qt (a control's event, a window's destroy
// handler) goes: the application's standard error display. Controls and forms need no more of
// the application than this.
#pragma once

namespace platform {

// Shows the exception being handled as the application's error display does; the silent
// abort shows nothing. Call it from a catch block.
void show_exception();

} // namespace platform
