// The program's strip in a terminal, for a machine without a display: the last 100 characters
// of the stream on one line (as many as fit, in a narrower terminal, following its resizes),
// redrawn in place at most 60 times a second, one character due per `period` days as in the
// window.
#pragma once

class StreamSource;

// Runs until Ctrl+C, SIGTERM or the terminal closing, then gives the terminal back its cursor
// and a clean line; gives the exit code. Standard output must be a terminal.
int show_strip(StreamSource& source, double period);
