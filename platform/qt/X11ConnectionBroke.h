// How Qt's X11 platform says that its connection to the server broke. It sends no signal that a
// program could catch: it warns in these words and then calls exit() from inside event
// processing, which would destroy static objects while a worker still runs. So the warning
// itself is the sign, and a test checks that Qt's X11 platform still uses these words.
#pragma once

#include <QString>

namespace platform::qt {

inline constexpr char x11_connection_broke_wording[] = "The X11 connection broke";

inline bool says_x11_connection_broke(const QString& message)
{
    return message.startsWith(QLatin1String(x11_connection_broke_wording));
}

} // namespace platform::qt
