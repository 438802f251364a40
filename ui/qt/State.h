// The Qt backend's state: one object, which the application peer owns for its life and hands to
// what it opens; what Qt, libwayland and the C library call without a context of ours (Qt's
// message handler, its accessibility factory and update handler, libwayland's log, exit())
// reaches it through state().
#pragma once

#include <QAccessible>
#include <QString>
#include <QtGlobal>
#include <atomic>
#include <string>
#include <utility>
#include <vector>

class QObject;

namespace platform::qt {

struct State {
    // The state that state() returns until it goes; there is one at a time, as there is one
    // application object of Qt's.
    State();
    ~State();
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    // The display (Display.cpp). The name the program's lines start with, and what to do
    // instead where there is no display.
    std::string program_name;
    std::string without_display_advice;
    // Where the platform was asked for: Qt's -platform option, which comes before QT_QPA_PLATFORM.
    std::string platform_asked;
    // The command line Qt was given, which it keeps for the application's life.
    std::vector<std::string> command_line;
    std::vector<char*> argv;
    int argc = 0;
    // While Qt starts, its messages are held back until it has succeeded, so that a failed start
    // prints one line only; the handler before ours prints them and the later ones.
    bool starting = false;
    std::vector<std::pair<QtMsgType, QString>> held_messages;
    QtMessageHandler default_handler = nullptr;
    // Set while the display is open: an exit() called meanwhile comes from a library, not from
    // the end of main.
    std::atomic<bool> watching{false};
    // Qt's threads may each find the connection broken; the first to say so ends the program.
    std::atomic_flag ending;
    // What libwayland said of the last protocol error: the compositor's words, held for the one
    // line the program ends with (libwayland would print them as a line of their own).
    std::string wayland_error;

    // Assistive technology (Accessibility.cpp): the application's name, and while a QuietCaret
    // lives, its box and the update handler that hears what that box does not keep back.
    QString application_name;
    const QObject* quiet_box = nullptr;
    QAccessible::UpdateHandler outer_handler = nullptr;
};

// The state of the application peer that lives, or null before one is made and once it has gone.
State* state();

} // namespace platform::qt
