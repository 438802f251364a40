// How Qt's X11 and Wayland platforms say that their connection to the display broke. Neither
// sends a signal that a program could catch: each warns in these words and then calls exit()
// from inside event processing, which would destroy static objects while a worker still runs.
// So the warning itself is the sign, and a test checks that Qt's platform libraries still use
// these words.
#pragma once

#include <QString>

namespace platform::qt {

inline constexpr char x11_connection_broke_wording[] = "The X11 connection broke";
inline constexpr char wayland_connection_broke_wording[] = "The Wayland connection broke";

inline bool says_connection_broke(const QString& message)
{
    return message.startsWith(QLatin1String(x11_connection_broke_wording))
        || message.startsWith(QLatin1String(wayland_connection_broke_wording));
}

} // namespace platform::qt
