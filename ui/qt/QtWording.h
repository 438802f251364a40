// The words Qt says what went wrong with its platform in. Qt sends no signal a program could
// catch for these: its X11 and Wayland platforms warn that the connection to the display broke
// (or, on Wayland, failed: over a protocol error, or another error of the connection) and then
// end the process from inside event processing, which would destroy static objects while a
// worker still runs; and a failed start says only in its warnings whether the platform asked
// for is missing or could not reach its display. So the words themselves are the sign, and a
// test checks that Qt's libraries still use them.
#pragma once

#include <QString>

namespace platform::qt {

inline constexpr char x11_connection_broke_wording[] = "The X11 connection broke";
inline constexpr char wayland_connection_broke_wording[] = "The Wayland connection broke";
inline constexpr char wayland_connection_error_wording[] = "The Wayland connection experienced a fatal error";
// Each followed by the platform's name and a quote.
inline constexpr char platform_missing_wording[] = "Could not find the Qt platform plugin \"";
inline constexpr char platform_failed_wording[] = "Could not load the Qt platform plugin \"";
// Followed by the names, separated by commas, and a full stop.
inline constexpr char platforms_installed_wording[] = "Available platform plugins are: ";

inline bool says_connection_broke(const QString& message)
{
    return message.startsWith(QLatin1String(x11_connection_broke_wording))
        || message.startsWith(QLatin1String(wayland_connection_broke_wording));
}

inline bool says_connection_failed(const QString& message)
{
    return message.startsWith(QLatin1String(wayland_connection_error_wording));
}

} // namespace platform::qt
