// What assistive technology (a screen reader, through AT-SPI) is told of the program: its name,
// its windows as frames, and of an edit box that the program rewrites, the change of its text
// alone.
#pragma once

#include <QString>

class QObject;

namespace platform::qt {

struct State;

// The application is called `name` and each window is a frame. Once the application object
// exists and before any window does: the last description installed is asked first, and Qt's
// own for widgets comes with the application object.
void describe_for_assistive_technology(State& state, const QString& name);

// While one lives, the program's own rewrite of `box` tells assistive technology of no caret or
// selection move: the user's place stays on the characters they put it on, and a screen reader
// that heard of a move would read the character there, a new one with every frame of a strip
// that moves.
class QuietCaret {
public:
    explicit QuietCaret(const QObject* box);
    ~QuietCaret();
    QuietCaret(const QuietCaret&) = delete;
    QuietCaret& operator=(const QuietCaret&) = delete;

private:
    State* state_;
};

} // namespace platform::qt
